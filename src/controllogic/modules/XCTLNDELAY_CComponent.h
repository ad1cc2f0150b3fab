#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <deque>
#include <vector>

// NDELAY_C (800303): each accepted input value leaves its channel's output
// "Delay" milliseconds later (wall-clock milliseconds from XClock): at most
// one due entry per channel and step, in arrival order. The lists have no
// limit; the module stays required while any holds an entry. The delay is
// used as set.
class XCTLNDELAY_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNDELAY_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    struct Entry
    {
        juce::int64 due;
        double value;
    };
    std::vector<std::deque<Entry>> xpending;
    std::vector<double> xinValues, xoutValues;
    std::vector<juce::String> xinKeys, xoutKeys;
    int xdelay = 0;
};
