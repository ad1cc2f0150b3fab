#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// LTOB___C (800502): logic to byte stream. As the logic-to-number kind, with
// a copy of the "On Byte Data" or "Off Byte Data" written and reported as
// hexadecimal text. The input states start false.
class XCTLLTOB___CComponent : public XCTLCompilableComponent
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
    std::vector<juce::String> xinputKeys, xoutputKeys;
    std::vector<juce::uint8> xinputStates;
    juce::MemoryBlock xonBytes, xoffBytes;
};
