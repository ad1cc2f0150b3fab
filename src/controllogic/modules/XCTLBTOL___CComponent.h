#pragma once
#include "controllogic/modules/XCTLChannelConverterComponent.h"

// BTOL___C (800506): byte stream to logic: true when the input has the same
// length and bytes as the "Byte Constant Value" (an empty constant matches
// only an empty stream). A value that holds no byte stream skips the channel.
// The last input streams start from the stored values.
class XCTLBTOL___CComponent : public XCTLChannelConverterComponent<juce::MemoryBlock>
{
public:
    ~XCTLBTOL___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::MemoryBlock xconstant;
};
