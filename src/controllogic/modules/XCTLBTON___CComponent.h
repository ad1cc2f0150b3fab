#pragma once
#include "controllogic/modules/XCTLChannelConverterComponent.h"

// BTON___C (800507): byte layout to number, read from the stream's first
// bytes by the data type: 0 a signed byte, 1 a signed 16-bit, 2 a signed
// 32-bit integer, 3 a single-precision and 4 a double-precision float; least
// significant byte first unless swapped; any other type gives 0. A stream
// shorter than the type needs reads as if the missing bytes were 0, never
// past its end. An empty stream ends the step at its channel.
class XCTLBTON___CComponent : public XCTLChannelConverterComponent<juce::MemoryBlock>
{
public:
    ~XCTLBTON___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    bool xswap = false;
    int xdataType = 0;
};
