/*
 * Delays numeric inputs by queueing each value with the time it falls due. A step first queues new
 * input values, then releases at most one due entry per channel to the output of the same index.
 * While entries wait, the module keeps asking for steps. The queues, the delay and the last-seen
 * values are shared under xmoduleLock.
 */
#include "controllogic/modules/XCTLNDELAY_CComponent.h"
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include <limits>

namespace
{
    const bool registeredCTLNDELAY_CComponent = XObjectFactory::XregisterClass<XCTLNDELAY_CComponent> (XClassKey::XCTLNDELAY_CComponent);
    using V = XCTLRuntimeValues;

    // Adds the delay but stops at the 64-bit limits. With now 1000 and delay 250 the result is
    // 1250; with now 100 below the maximum it is the maximum. Comparing against top - delay keeps
    // the test itself from overflowing.
    juce::int64 dueTimeCTLNDELAY_CComponent (juce::int64 now, int delay)
    {
        constexpr auto top = std::numeric_limits<juce::int64>::max();
        constexpr auto bottom = std::numeric_limits<juce::int64>::min();
        if (delay > 0 && now > top - delay)
            return top;
        if (delay < 0 && now < bottom - delay)
            return bottom;
        return now + delay;
    }
}

XCTLNDELAY_CComponent::~XCTLNDELAY_CComponent()
{
    XreleaseProcessControl();
}

void XCTLNDELAY_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    xdelay = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    // The last-seen values are not loaded: they start at 0.
    xinValues.assign ((size_t) juce::jmax (0, n), 0.0);
    xoutValues.assign ((size_t) juce::jmax (0, n), 0.0);
    xpending.resize ((size_t) juce::jmax (0, n));
    xinKeys = V::XchannelKeys (*this, n, 0);
    xoutKeys = V::XchannelKeys (*this, n, 1);
    xsetProcessRequired (true);
}

void XCTLNDELAY_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    // Values still waiting are dropped here, not delivered.
    xpending.clear();
    xinValues.clear();
    xoutValues.clear();
    xinKeys.clear();
    xoutKeys.clear();
    xdelay = 0;
}

bool XCTLNDELAY_CComponent::XisProcessRequired (const FlagTable& updated)
{
    {
        const juce::ScopedLock lock (xmoduleLock);
        // Waiting entries must keep steps coming, because no input update marks the moment one
        // falls due.
        for (const auto& list : xpending)
            if (! list.empty())
                return true;
    }
    return XCTLCompilableComponent::XisProcessRequired (updated);
}

void XCTLNDELAY_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const bool required = xprocessRequired.load();
    const juce::int64 now = XClock::XgetCurrentTime().toMilliseconds();
    for (size_t i = 0; i < xpending.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        if (step.XisValid (in))
        {
            const double x = step.XnumberAt (in);
            // This test governs the report only: a first input of 0 matches the initial 0 and goes
            // unreported, yet is still queued below.
            if (x != xinValues[i])
            {
                xinValues[i] = x;
                step.Xreport (xinKeys[i], V::XnumberText (x));
            }
            // Queueing follows the update flag, not a change, so the same value written twice is
            // queued twice.
            if (required || step.XisUpdated (in))
                xpending[i].push_back ({ dueTimeCTLNDELAY_CComponent (now, xdelay), x });
        }
        auto& list = xpending[i];
        for (auto entry = list.begin(); entry != list.end(); ++entry)
        {
            // The scan includes the entry just queued, so with a delay of 0 or less and nothing
            // else due, a value leaves in the step that queued it.
            if (entry->due > now)
                continue;
            step.Xwrite (V::XStep::XoutputBuffer (*this, (int) i), entry->value);
            xoutValues[i] = entry->value;
            step.Xreport (xoutKeys[i], V::XnumberText (entry->value));
            list.erase (entry);
            // Erasing invalidates the iterator, so the loop must end here. If two entries are due,
            // the one queued first leaves now and the other in a later step.
            break;
        }
    }
    xsetProcessRequired (false);
}

void XCTLNDELAY_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId != 2 || ! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
        return;
    // Entries already queued keep their due times, so a shorter delay can overtake: a value queued
    // at 1000 with delay 500 is due at 1500, one queued at 1100 with delay 100 at 1200.
    xdelay = V::XreadInt (value);
    xsetProcessRequired (true);
}
