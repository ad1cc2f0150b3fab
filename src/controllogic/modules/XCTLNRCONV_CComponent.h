#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NRCONV_C (800301): maps each valid input from the input range (parameters
// 2 and 3) to the output range (4 and 5): at or below the first bound the
// output's first value, at or above the second its second, linear in between
// (only when the first bound is below the second). The input is reported on
// change, the output on every conversion.
class XCTLNRCONV_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNRCONV_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    std::vector<double> xinValues, xoutValues;
    std::vector<juce::String> xinKeys, xoutKeys;
    double xinFrom = 0.0, xinTo = 0.0, xoutFrom = 0.0, xoutTo = 0.0;
};
