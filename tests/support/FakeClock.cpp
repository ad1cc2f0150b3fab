#include "support/FakeClock.h"

FakeClock::FakeClock (juce::Time start)
    : nowMs (start.toMilliseconds())
{
    XClock::XsetHooks ({ [this] { return now(); },
                         [this] { return counterMs.load(); },
                         [this] (int ms) { slept += ms; advance (ms); } });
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
