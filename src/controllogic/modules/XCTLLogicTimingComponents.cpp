/*
 * Gives logic signals a behaviour in time: delays, periodic pulses, triggered pulses of a set
 * width, filtering of short changes, and a flip-flop driven by edges. The first four note due
 * times from XnowMs and act on them in a later step, so they keep asking for steps while something
 * is pending, even without new input. A due time is therefore the earliest moment, and the real
 * one depends on when the next step runs. Initialization must come first to build keys and load
 * settings; parameter writes change settings or states and mark the module for a step. All of this
 * shares xmoduleLock.
 */
#include "controllogic/modules/XCTLLogicTimingComponents.h"
#include "controllogic/modules/XCTLRuntime.h"
#include "core/object/XObjectFactory.h"

using namespace XCTLRuntime;

namespace
{
    const bool registeredCTLLogicTimingComponents = XObjectFactory::XregisterClass<XCTLLDELAY_CComponent> (XClassKey::XCTLLDELAY_CComponent)
                            && XObjectFactory::XregisterClass<XCTLLTIMER_CComponent> (XClassKey::XCTLLTIMER_CComponent)
                            && XObjectFactory::XregisterClass<XCTLLTRIG__CComponent> (XClassKey::XCTLLTRIG__CComponent)
                            && XObjectFactory::XregisterClass<XCTLLFLICK_CComponent> (XClassKey::XCTLLFLICK_CComponent)
                            && XObjectFactory::XregisterClass<XCTLLFLIPF_CComponent> (XClassKey::XCTLLFLIPF_CComponent);

    constexpr int kValueTypeCTLLogicTimingComponents = 9;     // run-time values
    constexpr int kSettingType = 0;   // settings
    constexpr int kStateType = 5;     // kept in non-volatile memory
    constexpr int kModuleCTLLogicTimingComponents = 255;

    // Removes the entries due at or before now in one pass; calls due(t) for
    // each, in list order.
    template <class Due>
    void takeDue (std::vector<juce::int64>& queue, juce::int64 now, Due&& due)
    {
        // Compacts the list in place: kept never runs ahead of i, so no unread entry is
        // overwritten. With now at 100, the list 90, 120, 100 calls due(90) and due(100) and keeps
        // 120. The callback must not touch the queue while the loop runs.
        size_t kept = 0;
        for (size_t i = 0; i < queue.size(); ++i)
        {
            if (queue[i] <= now)
                due (queue[i]);
            else
                queue[kept++] = queue[i];
        }
        queue.resize (kept);
    }

    // One key and the last reported state a channel, of the per-channel
    // run-time parameter `parameter`.
    void setUpChannelStates (XCTLCompilableComponent& module, int count, int parameter,
                             std::vector<juce::String>& keys, std::vector<juce::uint8>& states)
    {
        // Appends to both vectors, so they have to be empty beforehand for index i to mean channel
        // i; the callers release first.
        for (int i = 0; i < count; ++i)
        {
            keys.push_back (XmakeKey (module, kValueTypeCTLLogicTimingComponents, i, parameter));
            states.push_back (XstoredBool (module, kValueTypeCTLLogicTimingComponents, i, parameter) ? 1 : 0);
        }
    }

    // Brings a channel's remembered state up to v and reports it only if it differed. The return
    // value tells whether it did, which LTRIG uses to find edges.
    bool reportChange (std::vector<juce::uint8>& states, size_t i, bool v, const juce::String& key,
                       XCTLModuleComponent::KeyList& keys, juce::StringArray& texts)
    {
        if (v == (states[i] != 0))
            return false;
        states[i] = v ? 1 : 0;
        XreportBool (keys, texts, key, v);
        return true;
    }
}

// --- LDELAY -------------------------------------------------------------------------------------------

XCTLLDELAY_CComponent::~XCTLLDELAY_CComponent()
{
    XCTLLDELAY_CComponent::XreleaseProcessControl();
}

void XCTLLDELAY_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xoutputKeys.clear();
    xinputStates.clear();
    xoutputStates.clear();
    xonQueues.clear();
    xoffQueues.clear();
    xonTime = xoffTime = 0;
}

void XCTLLDELAY_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int count = XgetNumberOfInputs();
    setUpChannelStates (*this, count, 0, xinputKeys, xinputStates);
    setUpChannelStates (*this, count, 1, xoutputKeys, xoutputStates);
    // One queue per channel and direction, so the channels are delayed independently of each
    // other.
    xonQueues.resize ((size_t) count);
    xoffQueues.resize ((size_t) count);
    xonTime = XstoredInt (*this, kSettingType, kModuleCTLLogicTimingComponents, 2);
    xoffTime = XstoredInt (*this, kSettingType, kModuleCTLLogicTimingComponents, 3);
    xprocessRequired = true;
}

// A queued entry is noticed only by a step, so the module asks for steps until its queues are
// empty, whatever the inputs do.
bool XCTLLDELAY_CComponent::XisProcessRequired (const FlagTable& updated)
{
    {
        // The inner scope gives up the lock before the base class is asked.
        const juce::ScopedLock lock (xmoduleLock);
        for (size_t i = 0; i < xonQueues.size(); ++i)
            if (! xonQueues[i].empty() || ! xoffQueues[i].empty())
                return true;
    }
    return XCTLCompilableComponent::XisProcessRequired (updated);
}

void XCTLLDELAY_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    const auto now = XnowMs();
    // Read once before the loop, since the flag is cleared at the end; it makes the channels queue
    // their present value even when no input was updated.
    const bool required = xprocessRequired.load();
    for (size_t i = 0; i < xinputKeys.size(); ++i)
    {
        const int in = XgetInputBuffer ((int) i);
        if (XisSet (valid, in))
        {
            const bool v = (bool) XvalueAt (values, in);
            reportChange (xinputStates, i, v, xinputKeys[i], changedKeys, changedValues);
            // Queues on an update, not on a change, so a repeated true adds another entry with its
            // own due time. With an on time of 100 and an off time of 300, true at 1000 and false
            // at 1200 switch the output on at 1100 and off at 1500.
            if (XisSet (updated, in) || required)
            {
                if (v)
                    xonQueues[i].push_back (now + xonTime);
                else
                    xoffQueues[i].push_back (now + xoffTime);
            }
        }
        // When several entries fall due in one step, the one with the latest due time decides,
        // whichever queue it is in. If on was due at 1100 and off at 1070, a step at 1110 ends
        // with on. The comparison is strict and the on queue goes first, so on wins a tie.
        juce::int64 latest = 0;
        bool applied = false;
        takeDue (xonQueues[i], now, [&] (juce::int64 due)
        {
            if (due > latest)
            {
                latest = due;
                xoutputStates[i] = 1;
                applied = true;
            }
        });
        takeDue (xoffQueues[i], now, [&] (juce::int64 due)
        {
            if (due > latest)
            {
                latest = due;
                xoutputStates[i] = 0;
                applied = true;
            }
        });
        // One write for the whole step: intermediate states that came due together do not reach
        // the output. The final state is written and reported even if it equals the previous one.
        if (applied)
        {
            const bool state = xoutputStates[i] != 0;
            XwriteOutput (values, valid, updated, XgetOutputBuffer ((int) i), state);
            XreportBool (changedKeys, changedValues, xoutputKeys[i], state);
        }
    }
    xprocessRequired = false;
}

void XCTLLDELAY_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    switch (parameterId)
    {
        case 0:
        case 1:
        {
            // Also covers a module that is not initialized, whose state vectors are empty.
            if (channel >= xinputStates.size())
                return;
            auto& states = parameterId == 0 ? xinputStates : xoutputStates;
            // Only the remembered state changes, not the value table. If a valid input's value
            // differs from it, the next step reports that as a change.
            states[channel] = XtextIsTrue (value) ? 1 : 0;
            break;
        }
        case 2:
        case 3:
            // The times belong to the module as a whole. Entries already queued keep their due
            // times; a new time counts for later ones.
            if (channel != kModuleCTLLogicTimingComponents)
                return;
            (parameterId == 2 ? xonTime : xoffTime) = XtextToInt (value);
            break;
        default:
            return;
    }
    // This makes the next step queue the present value of each valid input, as if it had been
    // updated.
    xprocessRequired = true;
}

// --- LTIMER -------------------------------------------------------------------------------------------

XCTLLTIMER_CComponent::~XCTLLTIMER_CComponent()
{
    XCTLLTIMER_CComponent::XreleaseProcessControl();
}

void XCTLLTIMER_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xoutputKey.clear();
    xtriggerTime = 0;
    xdeadline = 0;
    xfired = false;
    xrunning = false;
    xoutputState = false;
}

void XCTLLTIMER_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    xoutputKey = XmakeKey (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 0);
    xoutputState = XstoredIsOne (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 0);
    xrunning = XstoredIsOne (*this, kSettingType, kModuleCTLLogicTimingComponents, 1);
    xtriggerTime = XstoredInt (*this, kSettingType, kModuleCTLLogicTimingComponents, 2);
    xprocessRequired = true;
}

bool XCTLLTIMER_CComponent::XisProcessRequired (const FlagTable& updated)
{
    {
        const juce::ScopedLock lock (xmoduleLock);
        // While running, the timer asks for every step, since only a step can find that the
        // deadline has passed. A fired pulse asks for one more step to end it, even if the timer
        // was stopped in between.
        if (xrunning || xfired || xdeadline != 0)
            return true;
    }
    return XCTLCompilableComponent::XisProcessRequired (updated);
}

void XCTLLTIMER_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    const auto now = XnowMs();
    const int out = XgetOutputBuffer (0);
    // Ends the pulse begun by an earlier step, so a pulse lasts from one step to the next. With a
    // trigger time of 500, a step at 1000 sets the deadline 1500, a step at 1510 raises the
    // output, and a step at 1520 drops it and arms 2020. The next period thus counts from the step
    // that ended the pulse.
    if (xfired)
    {
        xfired = false;
        xdeadline = 0;
        xoutputState = false;
        XwriteOutput (values, valid, updated, out, false);
        XreportBool (changedKeys, changedValues, xoutputKey, false);
    }
    if (xrunning)
    {
        if (xdeadline == 0)
        {
            // With a time of 0 or less no deadline is set, so the timer runs without firing.
            if (xtriggerTime > 0)
                xdeadline = now + xtriggerTime;
        }
        else if (xdeadline < now)
        {
            // Reached only when the deadline is strictly past; a step exactly at the deadline
            // still waits. The flag hands the end of the pulse to the following step.
            xfired = true;
            xdeadline = 0;
            xoutputState = true;
            XwriteOutput (values, valid, updated, out, true);
            XreportBool (changedKeys, changedValues, xoutputKey, true);
        }
    }
    else
    {
        // Stopping drops the deadline, so a later start counts a full period again.
        xdeadline = 0;
    }
    xprocessRequired = false;
}

void XCTLLTIMER_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    if (channel != kModuleCTLLogicTimingComponents)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    switch (parameterId)
    {
        case 0: xoutputState = XtextIsTrue (value); break;
        case 1: xrunning = XtextIsTrue (value); break;
        // A period already under way keeps its deadline; the new time is used when the next one is
        // armed.
        case 2: xtriggerTime = XtextToInt (value); break;
        default: return;
    }
    xprocessRequired = true;
}

// --- LTRIG --------------------------------------------------------------------------------------------

XCTLLTRIG__CComponent::~XCTLLTRIG__CComponent()
{
    XCTLLTRIG__CComponent::XreleaseProcessControl();
}

void XCTLLTRIG__CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xinputStates.clear();
    xoutputKey.clear();
    xoutputState = false;
    xstartQueue.clear();
    xendQueue.clear();
    xlastEnd = 0;
}

void XCTLLTRIG__CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int count = XgetNumberOfInputs();
    setUpChannelStates (*this, count, 0, xinputKeys, xinputStates);
    xoutputKey = XmakeKey (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 1);
    xoutputState = XstoredBool (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 1);
    xpulseWidth = XstoredInt (*this, kSettingType, kModuleCTLLogicTimingComponents, 2);
    xprocessRequired = true;
}

bool XCTLLTRIG__CComponent::XisProcessRequired (const FlagTable& updated)
{
    {
        const juce::ScopedLock lock (xmoduleLock);
        // Both queues matter: a pulse may still be waiting to start, or be on and waiting for its
        // end.
        if (! xstartQueue.empty() || ! xendQueue.empty())
            return true;
    }
    return XCTLCompilableComponent::XisProcessRequired (updated);
}

void XCTLLTRIG__CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    const auto now = XnowMs();
    const juce::int64 width = xpulseWidth;
    for (size_t i = 0; i < xinputKeys.size(); ++i)
    {
        const int in = XgetInputBuffer ((int) i);
        if (! XisSet (valid, in))
            continue;
        const bool v = (bool) XvalueAt (values, in);
        // reportChange has to run for falling edges too, because it records the low level that
        // makes the next true a rising edge. Only then are they dropped by the second test, as
        // rising edges alone start pulses.
        if (! reportChange (xinputStates, i, v, xinputKeys[i], changedKeys, changedValues) || ! v)
            continue;
        // Pulses do not overlap and are at least one width apart. With a width of 100, an edge at
        // 1000 gives a pulse from 1000 to 1100; an edge at 1030 finds that end still queued and
        // gets 1200 to 1300. An edge at 1350, with the queue empty and the last end at 1300,
        // starts at 1400.
        juce::int64 start = now;
        if (! xendQueue.empty())
            start = xendQueue.back() + width;
        else if (now < xlastEnd + width)
            start = xlastEnd + width;
        // Start and end are queued as a pair, so each start has its end scheduled from the
        // beginning.
        xstartQueue.push_back (start);
        xendQueue.push_back (start + width);
    }

    juce::int64 latest = 0;
    bool changed = false, newState = xoutputState;
    // Starts are taken first, which leaves latest at the last start that is due.
    takeDue (xstartQueue, now, [&] (juce::int64 due)
    {
        latest = due;
        newState = true;
        changed = true;
    });
    takeDue (xendQueue, now, [&] (juce::int64 due)
    {
        // An end counts only if it is later than that start. A step at 1250 that finds starts 1000
        // and 1200 and the end 1100 stays on, because the second pulse has already begun.
        if (due > latest)
        {
            latest = due;
            newState = false;
            changed = true;
        }
    });
    if (changed)
    {
        // Keeps the scheduled end and not the time of this step, so a late step does not push back
        // the gap before the next pulse.
        if (! newState)
            xlastEnd = latest;
        // A pulse whose start and end come due in the same step leaves an output that was off as
        // it was, so nothing is written or reported.
        if (newState != xoutputState)
        {
            xoutputState = newState;
            XwriteOutput (values, valid, updated, XgetOutputBuffer (0), newState);
            XreportBool (changedKeys, changedValues, xoutputKey, newState);
        }
    }
    xprocessRequired = false;
}

void XCTLLTRIG__CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    if (channel != kModuleCTLLogicTimingComponents || parameterId != 2)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    // Pulses already queued keep their times; the new width applies to edges found from now on.
    xpulseWidth = XtextToInt (value);
    xprocessRequired = true;
}

// --- LFLICK -------------------------------------------------------------------------------------------

XCTLLFLICK_CComponent::~XCTLLFLICK_CComponent()
{
    XCTLLFLICK_CComponent::XreleaseProcessControl();
}

void XCTLLFLICK_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xoutputKeys.clear();
    xinputStates.clear();
    xoutputStates.clear();
    xdeadlines.clear();
    xpendingStates.clear();
    xfilterDelay = 0;
}

void XCTLLFLICK_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int count = XgetNumberOfInputs();
    setUpChannelStates (*this, count, 0, xinputKeys, xinputStates);
    setUpChannelStates (*this, count, 1, xoutputKeys, xoutputStates);
    // A deadline of 0 means that no change is pending, and only with another value does the
    // pending state of the channel count.
    xdeadlines.assign ((size_t) count, 0);
    xpendingStates.assign ((size_t) count, 0);
    xfilterDelay = XstoredInt (*this, kSettingType, kModuleCTLLogicTimingComponents, 2);
    xprocessRequired = true;
}

bool XCTLLFLICK_CComponent::XisProcessRequired (const FlagTable& updated)
{
    {
        const juce::ScopedLock lock (xmoduleLock);
        // A pending change has to be completed by a step even if the input stays quiet.
        for (auto deadline : xdeadlines)
            if (deadline != 0)
                return true;
    }
    return XCTLCompilableComponent::XisProcessRequired (updated);
}

void XCTLLFLICK_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    const auto now = XnowMs();
    for (size_t i = 0; i < xinputKeys.size(); ++i)
    {
        const int in = XgetInputBuffer ((int) i);
        if (XisSet (valid, in))
        {
            const bool v = (bool) XvalueAt (values, in);
            reportChange (xinputStates, i, v, xinputKeys[i], changedKeys, changedValues);
            const bool running = xdeadlines[i] != 0;
            // When idle, the input is compared with the output, and a difference starts the wait.
            // While waiting, it is compared with the pending state, and a flip restarts the full
            // delay. With a delay of 50 and the output off, true at 1000 sets the deadline 1050,
            // and false at 1020 makes off pending until 1070, so the short pulse does not reach
            // the output.
            if ((running && v != (xpendingStates[i] != 0)) || (! running && v != (xoutputStates[i] != 0)))
            {
                xpendingStates[i] = v ? 1 : 0;
                xdeadlines[i] = now + xfilterDelay;
            }
        }
        // Placed after the input part, so a delay of 0 lets a change through in the same step. It
        // stands outside the validity test, so a pending change is completed even if the input has
        // become invalid. A return to the old state is written and reported as well.
        if (xdeadlines[i] != 0 && xdeadlines[i] <= now)
        {
            xoutputStates[i] = xpendingStates[i];
            const bool state = xoutputStates[i] != 0;
            XwriteOutput (values, valid, updated, XgetOutputBuffer ((int) i), state);
            XreportBool (changedKeys, changedValues, xoutputKeys[i], state);
            xdeadlines[i] = 0;
        }
    }
    xprocessRequired = false;
}

void XCTLLFLICK_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    if (channel != kModuleCTLLogicTimingComponents || parameterId != 2)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    // A wait already running keeps its deadline; the new delay counts from the next start or
    // restart.
    xfilterDelay = XtextToInt (value);
    xprocessRequired = true;
}

// --- LFLIPF -------------------------------------------------------------------------------------------

XCTLLFLIPF_CComponent::~XCTLLFLIPF_CComponent()
{
    XCTLLFLIPF_CComponent::XreleaseProcessControl();
}

void XCTLLFLIPF_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xsetLevel = xresetLevel = xtriggerLevel = xstate = false;
}

void XCTLLFLIPF_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    xsetKey = XmakeKey (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 0);
    xresetKey = XmakeKey (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 1);
    xtriggerKey = XmakeKey (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 2);
    // The latched state has its key under the type kept in non-volatile memory, while the three
    // input levels are run-time values.
    xstateKey = XmakeKey (*this, kStateType, kModuleCTLLogicTimingComponents, 4);
    xsetLevel = XstoredBool (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 0);
    xresetLevel = XstoredBool (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 1);
    xtriggerLevel = XstoredBool (*this, kValueTypeCTLLogicTimingComponents, kModuleCTLLogicTimingComponents, 2);
    // Restores the latched state into the module only; a step writes it to the output when the
    // next rising edge arrives.
    xstate = XstoredBool (*this, kStateType, kModuleCTLLogicTimingComponents, 4);
    xprocessRequired = true;
}

void XCTLLFLIPF_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int out = XgetOutputBuffer (0);
    // Set, Reset, Trigger: what a rising edge makes of Q.
    struct Input
    {
        // A reference, so setting the level through the table below changes the module's own
        // field, which the next step compares with.
        bool& level;
        const juce::String& key;
        int mode;   // 0 set, 1 reset, 2 toggle
    };
    Input inputs[] = { { xsetLevel, xsetKey, 0 }, { xresetLevel, xresetKey, 1 }, { xtriggerLevel, xtriggerKey, 2 } };
    // Inputs are handled in the order set, reset, trigger, and each edge acts on what the one
    // before left. If all three rise in one step with the state off, it goes on, off and on again,
    // with a report for each. A module with fewer inputs stops early.
    for (int i = 0; i < 3 && i < XgetNumberOfInputs(); ++i)
    {
        const int in = XgetInputBuffer (i);
        if (! XisSet (valid, in) || ! XisSet (updated, in))
            continue;
        const bool v = (bool) XvalueAt (values, in);
        auto& input = inputs[i];
        // Only a change from low to high acts, so an input held high does not set, reset or toggle
        // again with each update.
        if (v && ! input.level)
        {
            xstate = input.mode == 0 ? true : input.mode == 1 ? false : ! xstate;
            XreportBool (changedKeys, changedValues, xstateKey, xstate);
            XwriteOutput (values, valid, updated, out, xstate);
            input.level = true;
            XreportBool (changedKeys, changedValues, input.key, true);
        }
        else if (! v && input.level)
        {
            // A falling edge leaves the latched state alone and only readies the input for its
            // next rising edge.
            input.level = false;
            XreportBool (changedKeys, changedValues, input.key, false);
        }
    }
    xprocessRequired = false;
}

void XCTLLFLIPF_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    if (channel != kModuleCTLLogicTimingComponents || parameterId != 4)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    // Only the number 1 sets the state, any other number clears it. The output is not written here
    // or by the step this asks for, unless that step finds a rising edge.
    xstate = XtextToInt (value) == 1;
    xprocessRequired = true;
}
