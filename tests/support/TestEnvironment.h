#pragma once
#include "core/Juce.h"
#include <gtest/gtest.h>

// Every test runs with HOME pointing at a fresh temporary folder and TZ pinned
// to UTC; both are restored after the test. The framework's message manager
// exists for the whole run (no window is needed for it).
namespace morixtest
{
    // The temporary HOME of the running test.
    juce::File testHome();

    // Pins TZ for the rest of the test (restored at its end).
    void setTimeZone (const char* tz);
}
