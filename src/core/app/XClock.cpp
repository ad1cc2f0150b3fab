/*
 * Answers each time request from a test hook if one is installed, else from the framework. Each
 * call copies its hook under the lock and runs it after release, so a slow or blocking hook holds
 * up no other thread and may itself call XsetHooks.
 */
#include "core/app/XClock.h"
#include <mutex>

namespace
{
    std::mutex& hooksLock()
    {
        static std::mutex m;
        return m;
    }

    XClock::Hooks& hooks()
    {
        static XClock::Hooks h;
        return h;
    }
}

juce::Time XClock::XgetCurrentTime()
{
    std::function<juce::Time()> f;
    {
        std::lock_guard<std::mutex> l (hooksLock());
        f = hooks().currentTime;
    }
    return f ? f() : juce::Time::getCurrentTime();
}

juce::int64 XClock::XgetMillisecondCounter()
{
    std::function<juce::int64()> f;
    {
        std::lock_guard<std::mutex> l (hooksLock());
        f = hooks().millisecondCounter;
    }
    return f ? f() : (juce::int64) juce::Time::getMillisecondCounterHiRes();
}

void XClock::XsleepMs (int milliseconds)
{
    std::function<void (int)> f;
    {
        std::lock_guard<std::mutex> l (hooksLock());
        f = hooks().sleep;
    }
    // A hook receives zero and negative times too; the real sleep is skipped for them.
    if (f)
        f (milliseconds);
    else if (milliseconds > 0)
        juce::Thread::sleep (milliseconds);
}

void XClock::XsetHooks (Hooks h)
{
    std::lock_guard<std::mutex> l (hooksLock());
    hooks() = std::move (h);
}

void XClock::XresetHooks()
{
    XsetHooks ({});
}
