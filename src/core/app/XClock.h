#pragma once
#include "core/Juce.h"
#include <functional>

// The system's view of time. Production code asks this clock instead of the
// framework directly, so that tests can set the time and make sleeps instant.
class XClock
{
public:
    // Current local time (the framework's time value).
    static juce::Time XgetCurrentTime();
    // Milliseconds since an arbitrary start, monotonic.
    static juce::int64 XgetMillisecondCounter();
    // Blocks the calling thread for the given milliseconds.
    static void XsleepMs (int milliseconds);

    // --- seam for tests -----------------------------------------------------
    struct Hooks
    {
        std::function<juce::Time()> currentTime;
        std::function<juce::int64()> millisecondCounter;
        std::function<void (int)> sleep;
    };
    // Installs replacement hooks; an empty function keeps the real behaviour.
    static void XsetHooks (Hooks hooks);
    static void XresetHooks();
};
