#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NINC___C (800309): a counter moved on falling edges of its logic inputs,
// read without their flags: Reset sets the init value (not limited), Inc adds
// the step up to the upper limit, Dec subtracts it down to the lower limit.
// Its output starts at the init value while it is not valid.
class XCTLNINC___CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNINC___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    bool xstates[3] = { false, false, false };
    double xresult = 0.0;
    double xstep = 0.0, xlower = 0.0, xupper = 0.0, xinit = 0.0;
    juce::String xstateKeys[3];
    juce::String xresultKey;
};
