/*
 * Keeps one entry per device id in a process-wide map, with a single lock held for every access.
 * Queuing replaces the entry, a failed step writes its text into it, and the end sets the outcome.
 * The two getters look an id up without adding it, and return copies made under the lock.
 */
#include "proxies/XPushResults.h"
#include <map>

namespace
{
    struct Entry
    {
        XPushResults::XOutcome outcome = XPushResults::XNONE;
        juce::String reason;
    };

    juce::CriticalSection& tableLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    std::map<juce::uint64, Entry>& table()
    {
        static std::map<juce::uint64, Entry> entries;
        return entries;
    }
}

void XPushResults::XnoteQueued (juce::uint64 deviceId)
{
    const juce::ScopedLock sl (tableLock());
    table()[deviceId] = { XQUEUED, {} };
}

void XPushResults::XnoteFailureReason (juce::uint64 deviceId, const juce::String& reason)
{
    const juce::ScopedLock sl (tableLock());
    // Leaves the outcome as it was; an id without an entry gets one at XNONE.
    table()[deviceId].reason = reason;
}

void XPushResults::XnoteEnded (juce::uint64 deviceId, bool succeeded)
{
    const juce::ScopedLock sl (tableLock());
    auto& entry = table()[deviceId];
    entry.outcome = succeeded ? XSUCCEEDED : XFAILED;
    // A failed end keeps the reason noted last, for XgetFailureReason.
    if (succeeded)
        entry.reason.clear();
}

XPushResults::XOutcome XPushResults::XgetOutcome (juce::uint64 deviceId)
{
    const juce::ScopedLock sl (tableLock());
    const auto it = table().find (deviceId);
    return it != table().end() ? it->second.outcome : XNONE;
}

juce::String XPushResults::XgetFailureReason (juce::uint64 deviceId)
{
    const juce::ScopedLock sl (tableLock());
    const auto it = table().find (deviceId);
    return it != table().end() ? it->second.reason : juce::String();
}

void XPushResults::XclearAll()
{
    const juce::ScopedLock sl (tableLock());
    table().clear();
}
