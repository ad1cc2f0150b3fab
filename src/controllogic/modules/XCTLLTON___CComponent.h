#pragma once
#include "controllogic/modules/XCTLChannelConverterComponent.h"

// LTON___C (800501): logic to number. Each processed channel (valid input,
// updated or the module required) reports its input state when it changed
// and writes and reports the "On Numeric Value" for true, the "Off Numeric
// Value" for false, on every processed step. The input states start from the
// stored values.
class XCTLLTON___CComponent : public XCTLChannelConverterComponent<juce::uint8>
{
public:
    ~XCTLLTON___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    double xonValue = 0.0, xoffValue = 0.0;
};
