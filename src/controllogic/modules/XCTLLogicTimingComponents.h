#pragma once
#include "controllogic/XCTLCompilableComponent.h"
#include <vector>

// The timing and memory blocks of the control logic. Time is the wall clock
// in milliseconds since 1970, read once at the start of a step (XClock, so
// tests move it by hand). While work is pending (queued events, an armed
// deadline, a running timer) a timing block asks for a step at every cycle.
//
// Parameter writes take channel 255 for the module-wide settings and, for
// LDELAY's "In State" and "Out State" only, a channel below the input count;
// any other channel or parameter id changes nothing and marks nothing.

// Every input edge reappears at the channel's output after the On Time
// (rising) or the Off Time (falling).
class XCTLLDELAY_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLDELAY_CComponent() override;
    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    std::vector<juce::String> xinputKeys, xoutputKeys;
    std::vector<juce::uint8> xinputStates, xoutputStates;
    int xonTime = 0, xoffTime = 0;
    std::vector<std::vector<juce::int64>> xonQueues, xoffQueues;
};

// A one-step pulse every trigger time (plus the engine's step spacing)
// while "Start Timer" is on.
class XCTLLTIMER_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLTIMER_CComponent() override;
    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::String xoutputKey;
    bool xoutputState = false, xrunning = false;
    int xtriggerTime = 0;
    bool xfired = false;
    juce::int64 xdeadline = 0;
};

// Queues the rising edges of any input and replays them as pulses of the
// pulse width W, with gaps of at least W.
class XCTLLTRIG__CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLTRIG__CComponent() override;
    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    std::vector<juce::String> xinputKeys;
    std::vector<juce::uint8> xinputStates;
    juce::String xoutputKey;
    bool xoutputState = false;
    int xpulseWidth = 200;
    std::vector<juce::int64> xstartQueue, xendQueue;
    juce::int64 xlastEnd = 0;
};

// An input level must stay for the filter delay before it reaches the output.
class XCTLLFLICK_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLFLICK_CComponent() override;
    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    std::vector<juce::String> xinputKeys, xoutputKeys;
    std::vector<juce::uint8> xinputStates, xoutputStates;
    int xfilterDelay = 0;
    std::vector<juce::int64> xdeadlines;
    std::vector<juce::uint8> xpendingStates;
};

// The persistent SR flip-flop: Set, Reset and Trigger in that order, each
// acting on its edges; the state Q is kept as a MODTYPE 5 value.
class XCTLLFLIPF_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLFLIPF_CComponent() override;
    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

    bool XgetState() const { return xstate; }

private:
    juce::String xsetKey, xresetKey, xtriggerKey, xstateKey;
    bool xsetLevel = false, xresetLevel = false, xtriggerLevel = false, xstate = false;
};
