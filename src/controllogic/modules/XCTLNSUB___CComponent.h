#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NSUB___C (800305): the first input minus every other, in input order,
// written and reported when every input is valid and at least one was
// updated; each input is reported on change.
class XCTLNSUB___CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNSUB___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    double xminuend = 0.0;
    std::vector<double> xsubtrahends;
    double xresult = 0.0;
    juce::String xminuendKey, xresultKey;
    std::vector<juce::String> xsubtrahendKeys;
};
