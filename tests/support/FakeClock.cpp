/*
 * Replaces the process's clock hooks with a shared state, in which a sleep just moves the time on
 * and then runs the test's action.
 */
#include "support/FakeClock.h"

FakeClock::FakeClock (juce::Time start)
    : state (std::make_shared<State> (start.toMilliseconds()))
{
    // The hooks hold their own reference to the state instead of this object.
    auto s = state;
    XClock::XsetHooks ({ [s] { return juce::Time (s->nowMs.load()); },
                         [s] { return s->counterMs.load(); },
                         [s] (int ms) { s->sleepFor (ms); } });
}

FakeClock::~FakeClock()
{
    // The test's action goes first: a late sleep must not call into a test
    // that has ended.
    setOnSleep (nullptr);
    XClock::XresetHooks();
}

void FakeClock::advance (juce::int64 ms)
{
    state->advance (ms);
}

void FakeClock::set (juce::Time t)
{
    // Moves the wall time only; the counter and the slept total stay.
    state->nowMs = t.toMilliseconds();
}

juce::Time FakeClock::now() const
{
    return juce::Time (state->nowMs.load());
}

void FakeClock::setOnSleep (std::function<void (int)> action)
{
    const std::lock_guard<std::mutex> l (state->onSleepLock);
    state->onSleep = std::move (action);
}

void FakeClock::State::advance (juce::int64 ms)
{
    nowMs += ms;
    counterMs += ms;
}

void FakeClock::State::sleepFor (int ms)
{
    slept += ms;
    advance (ms);
    std::function<void (int)> action;
    {
        const std::lock_guard<std::mutex> l (onSleepLock);
        // Copied and run outside the lock, so the action may itself call setOnSleep().
        action = onSleep;
    }
    if (action)
        action (ms);
}
