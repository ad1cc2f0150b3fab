#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NBUFFERC (800311): holds each channel's input and passes it to its output
// while the enable input is true: in rising-edge mode only in a step in which
// the enable input was written, in level mode on every step.
class XCTLNBUFFERCComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNBUFFERCComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    bool xenable = false;
    std::vector<double> xinValues, xoutValues;
    bool xlevel = false;
    juce::String xenableKey;
    std::vector<juce::String> xinKeys, xoutKeys;
};
