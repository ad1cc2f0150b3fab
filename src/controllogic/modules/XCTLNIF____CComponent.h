#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NIF____C (800302): compares the input with each channel's constant in
// thousandths (both times 1000, truncated toward zero to 32 bits) by the
// channel's operator; the first channel that matches is true, every other
// false, and "Condition #" carries the matched channel's number from 1 (0
// when none matched). Channel c's settings live in entry c of arrays one
// longer than the channel count (the last entry is not used).
class XCTLNIF____CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNIF____CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    double xinValue = 0.0, xmatched = 0.0;
    std::vector<juce::uint8> xstates;
    std::vector<int> xoperators;
    std::vector<double> xconstants;
    juce::String xinKey, xmatchedKey;
    std::vector<juce::String> xstateKeys;
};
