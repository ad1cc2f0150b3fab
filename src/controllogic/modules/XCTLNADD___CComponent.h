#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NADD___C (800304): the sum of the inputs, written and reported when every
// input is valid and at least one was updated; each input is reported on
// change.
class XCTLNADD___CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNADD___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    std::vector<double> xinValues;
    std::vector<juce::String> xinKeys;
    double xresult = 0.0;
    juce::String xresultKey;
};
