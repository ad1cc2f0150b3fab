#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// What the byte-stream blocks share that take their streams from every
// input and write one output: a key and the last stream kept per input, the
// key of the output, and parameter writes that only mark the module (at
// channel 255 or a channel below the input count).
class XCTLByteInputsComponent : public XCTLCompilableComponent
{
public:
    // Releases first (the block's own release), then sets up the inputs'
    // keys, their empty last streams and the output key.
    void XinitializeProcessControl() override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

protected:
    // Under the module lock.
    void XclearInputs();

    std::vector<juce::String> xinKeys;
    juce::String xoutKey;
    std::vector<juce::MemoryBlock> xlastInputs;
};
