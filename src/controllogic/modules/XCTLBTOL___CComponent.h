#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// BTOL___C (800506): byte stream to logic: true when the input has the same
// length and bytes as the "Byte Constant Value" (an empty constant matches
// only an empty stream). A value that holds no byte stream skips the channel.
// The last input streams start from the stored values.
class XCTLBTOL___CComponent : public XCTLCompilableComponent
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
    std::vector<juce::MemoryBlock> xlastInputs;
    std::vector<juce::String> xinputKeys, xoutputKeys;
    juce::MemoryBlock xconstant;
};
