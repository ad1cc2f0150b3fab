#pragma once
#include "core/app/XClock.h"
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// A clock that tests move by hand: sleeps return at once and advance it.
// Installed for the lifetime of the object.
//
// Threads that outlive a test (the process's clean-up manager, a connection
// thread being stopped) may have taken the hooks just before the clock goes:
// the clock's state is shared with the hooks, so such a late call still reads
// live state (and runs no sleep action) instead of a deleted clock.
class FakeClock
{
public:
    explicit FakeClock (juce::Time start = juce::Time (2025, 5, 19, 14, 3, 7, 45, false));
    ~FakeClock();
    FakeClock (const FakeClock&) = delete;
    FakeClock& operator= (const FakeClock&) = delete;

    void advance (juce::int64 milliseconds);
    void set (juce::Time time);
    juce::Time now() const;
    juce::int64 totalSleptMs() const { return state->slept.load(); }
    // Runs after every sleep, once the clock has moved, on the sleeping
    // thread (a fake peer can catch up with the new time there). Null: none.
    void setOnSleep (std::function<void (int milliseconds)> action);

private:
    struct State
    {
        explicit State (juce::int64 startMs) : nowMs (startMs) {}
        void advance (juce::int64 ms);
        void sleepFor (int ms);

        std::mutex onSleepLock;   // the action below
        std::function<void (int)> onSleep;
        std::atomic<juce::int64> nowMs;
        std::atomic<juce::int64> counterMs { 1000000 };
        std::atomic<juce::int64> slept { 0 };
    };
    std::shared_ptr<State> state;
};
