/*
 * Pumps the message loop on the calling thread, either for a fixed time or in 5 ms slices between
 * checks of a condition.
 */
#include "support/TestMessageLoop.h"

void morixtest::runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool morixtest::runMessageLoopUntil (std::function<bool()> condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        // Checked once more, so a condition that came true right at the deadline still counts.
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
