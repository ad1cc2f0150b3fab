#pragma once
#include "core/app/XClock.h"
#include <atomic>
#include <functional>
#include <mutex>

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
    // Runs after every sleep, once the clock has moved, on the sleeping
    // thread (a fake peer can catch up with the new time there). Null: none.
    void setOnSleep (std::function<void (int milliseconds)> action);

private:
    void sleepFor (int milliseconds);

    std::mutex onSleepLock;   // the action below
    std::function<void (int)> onSleep;
    std::atomic<juce::int64> nowMs;
    std::atomic<juce::int64> counterMs { 1000000 };
    std::atomic<juce::int64> slept { 0 };
};
