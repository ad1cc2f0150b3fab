#pragma once
#include "controllogic/modules/XCTLChannelConverterComponent.h"

// NTOB___C (800504): number to a fixed-width byte layout by the data type:
// 0 one byte, 1 two, 2 four (the value truncated toward zero to 32 bits, two's
// complement), 3 a single-precision float, 4 a double; least significant
// byte first unless the swap flag asks for the other order (ignored for one
// byte); any other type gives the empty stream. The last inputs start at 0.
class XCTLNTOB___CComponent : public XCTLChannelConverterComponent<double>
{
public:
    ~XCTLNTOB___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    int xdataType = 0;
    bool xswap = false;
};
