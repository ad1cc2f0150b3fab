#pragma once
#include "core/app/XClock.h"
#include <atomic>

// A clock that tests move by hand: sleeps return at once and advance it.
// Installed for the lifetime of the object.
class FakeClock
{
public:
    explicit FakeClock (juce::Time start = juce::Time (2025, 5, 19, 14, 3, 7, 45, false));
    ~FakeClock();

    void advance (juce::int64 milliseconds);
    void set (juce::Time time);
    juce::Time now() const;
    juce::int64 totalSleptMs() const { return slept.load(); }

private:
    std::atomic<juce::int64> nowMs;
    std::atomic<juce::int64> counterMs { 1000000 };
    std::atomic<juce::int64> slept { 0 };
};
