#pragma once
#include "core/Juce.h"
#include <functional>

// Runs the framework's message loop on the test thread, for tests that need
// change messages, async updates or timers (no window needed).
namespace morixtest
{
    // Dispatches messages for the given real milliseconds.
    void runMessageLoopFor (int milliseconds);

    // Dispatches messages until the condition holds or the time-out passes;
    // returns whether the condition held.
    bool runMessageLoopUntil (std::function<bool()> condition, int timeoutMs = 5000);
}
