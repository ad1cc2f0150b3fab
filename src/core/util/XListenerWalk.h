#pragma once
// The one walk over a listener list (a juce::Array of plain, not owned
// pointers without duplicates): from the last entry to the first, each entry
// that is in the list when the walk starts called once at most.
//
// A call may add or remove listeners, itself or others, above or below it:
//   - a listener removed before its turn is not called (one that freed itself
//     or another is never reached again);
//   - every listener in the list from the start of the walk to its turn is
//     called exactly once, in the list's order from the end;
//   - a listener added during the walk is not called by it.
// The walk keeps a copy of the list as it started and, before each call, asks
// the list whether the entry is still in it; a listener removed and added
// again before its turn is called once, at its first place.
//
//     XcallLastToFirst (statusListeners, [this] (Listener* l) { l->deviceDeleted (this); });
//
// The second form is for a list that other threads change under a lock: the
// copy and each check are made under the lock, the calls outside it.
#include "core/Juce.h"

template <class Listener, class Call>
void XcallLastToFirst (const juce::Array<Listener*>& list, Call&& call)
{
    const juce::Array<Listener*> atStart (list);
    for (int i = atStart.size(); --i >= 0;)
    {
        auto* listener = atStart.getUnchecked (i);
        if (list.contains (listener))
            call (listener);
    }
}

template <class Listener, class Call>
void XcallLastToFirst (const juce::Array<Listener*>& list, const juce::CriticalSection& lock, Call&& call)
{
    juce::Array<Listener*> atStart;
    {
        const juce::ScopedLock sl (lock);
        atStart = list;
    }
    for (int i = atStart.size(); --i >= 0;)
    {
        auto* listener = atStart.getUnchecked (i);
        {
            const juce::ScopedLock sl (lock);
            if (! list.contains (listener))
                continue;
        }
        call (listener);
    }
}
