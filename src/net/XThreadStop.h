#pragma once
#include "core/Juce.h"

// The bounded stop of every network thread: asks the thread to exit, wakes its
// wait and waits up to the time-out for it to end. Unlike the framework's
// stopThread it never ends a thread by force (that leaves locks held and
// objects half-changed); a thread that is still running afterwards is reported
// by the result and must not be deleted.
struct XThreadStop
{
    // True when the thread is not running on return.
    static bool XstopBounded (juce::Thread& thread, int timeoutMs);
};
