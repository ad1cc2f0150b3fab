#pragma once
#include "controllogic/modules/XCTLChannelConverterComponent.h"

// LTOB___C (800502): logic to byte stream. As the logic-to-number kind, with
// a copy of the "On Byte Data" or "Off Byte Data" written and reported as
// hexadecimal text. The input states start false.
class XCTLLTOB___CComponent : public XCTLChannelConverterComponent<juce::uint8>
{
public:
    ~XCTLLTOB___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::MemoryBlock xonBytes, xoffBytes;
};
