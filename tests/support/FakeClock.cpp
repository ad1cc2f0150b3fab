#include "support/FakeClock.h"

FakeClock::FakeClock (juce::Time start)
    : nowMs (start.toMilliseconds())
{
    XClock::XsetHooks ({ [this] { return now(); },
                         [this] { return counterMs.load(); },
                         [this] (int ms) { sleepFor (ms); } });
}

FakeClock::~FakeClock()
{
    XClock::XresetHooks();
}

void FakeClock::advance (juce::int64 ms)
{
    nowMs += ms;
    counterMs += ms;
}

void FakeClock::set (juce::Time t)
{
    nowMs = t.toMilliseconds();
}

juce::Time FakeClock::now() const
{
    return juce::Time (nowMs.load());
}

void FakeClock::setOnSleep (std::function<void (int)> action)
{
    const std::lock_guard<std::mutex> l (onSleepLock);
    onSleep = std::move (action);
}

void FakeClock::sleepFor (int ms)
{
    slept += ms;
    advance (ms);
    std::function<void (int)> action;
    {
        const std::lock_guard<std::mutex> l (onSleepLock);
        action = onSleep;
    }
    if (action)
        action (ms);
}
