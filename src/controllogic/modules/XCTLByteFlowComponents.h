#pragma once
#include "controllogic/modules/XCTLByteInputsComponent.h"
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <deque>
#include <vector>

// The byte-stream blocks that move streams through time and between wires
// without changing their bytes: a delay, a holder with an enable input, a
// queue that merges its inputs one stream per step, and an input and an
// output selector driven by a numeric selection. Streams are owned copies;
// none of them logs.
//
// The selection of the two selectors is the number x as an unsigned 32-bit
// integer: its whole part for 0 <= x < 2^32, 0 for -1 < x < 0, and 4294967295
// for x <= -1, larger x and NaN; 1 names the first channel, 0 and anything
// above the channel count select nothing (and leave the module required).

// BDELAY_C (800404): each accepted input stream leaves its channel's output
// "Delay" milliseconds later (wall clock through XClock), at most one due
// entry per channel and step, in arrival order. The lists have no bound; the
// module stays required while any holds an entry.
class XCTLBDELAY_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBDELAY_CComponent() override;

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
        juce::MemoryBlock bytes;
    };
    std::vector<juce::String> xinKeys, xoutKeys;
    std::vector<juce::MemoryBlock> xlastInputs;
    int xdelay = 0;
    std::vector<std::deque<Entry>> xpending;
};

// BBUFFERC (800405): passes the byte inputs to the outputs while the enable
// input is valid and true: in a step in which it arrives updated ("Rising
// Edge Trigger") or in every such step ("Level Trigger").
class XCTLBBUFFERCComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBBUFFERCComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::String xenableKey;
    std::vector<juce::String> xinKeys, xoutKeys;
    bool xenable = false;
    std::vector<juce::MemoryBlock> xlastInputs;
    bool xlevel = false;
};

// BQUEUE_C (800409): every new input stream joins the queue in input order;
// each step the oldest leaves on the output. The queue has no bound; release
// (and so re-initialisation) empties it.
class XCTLBQUEUE_CComponent : public XCTLByteInputsComponent
{
public:
    ~XCTLBQUEUE_CComponent() override;

    void XreleaseProcessControl() override;
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    std::deque<juce::MemoryBlock> xqueue;
};

// BINSEL_C (800406): passes the selected byte input to the output when the
// selection changed or the selected input was written. The selection
// survives re-initialisation.
class XCTLBINSEL_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBINSEL_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

    // The selection's unsigned 32-bit form (see above).
    static juce::uint32 XselectionOf (double x);

private:
    juce::String xselectKey;
    std::vector<juce::String> xinKeys;
    juce::String xoutKey;
    double xselect = 0.0;
    std::vector<juce::MemoryBlock> xlastInputs;
};

// BOUTSELC (800407): writes the byte input to the selected output when the
// selection changed or the input was written; the other outputs keep their
// values. The selection survives re-initialisation.
class XCTLBOUTSELCComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBOUTSELCComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::String xselectKey, xinKey;
    std::vector<juce::String> xoutKeys;
    double xselect = 0.0;
    juce::MemoryBlock xlastInput;
};
