#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NINSEL_C (800312): passes the input chosen by "Select Input" (truncated,
// 1 for the first channel input) to the output when the selection changed or
// the chosen input was written. Without a valid selection in range the module
// stays required.
class XCTLNINSEL_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNINSEL_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    double xselect = 0.0;
    std::vector<double> xinValues;
    double xoutValue = 0.0;
    juce::String xselectKey, xoutKey;
    std::vector<juce::String> xinKeys;
};
