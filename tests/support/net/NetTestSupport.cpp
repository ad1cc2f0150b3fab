/*
 * Counts captured log lines and polls for conditions that other threads bring about. The waits for
 * a log text and for a thread count both go through waitUntil, which re-evaluates its condition
 * from scratch on each round.
 */
#include "support/net/NetTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <thread>

int nettest::LogCapture::count (const std::string& text) const
{
    int n = 0;
    // Compares what follows the first bar, so a text may contain bars itself: "ERROR|a|b" is
    // matched by "a|b".
    for (auto& l : lines())
        n += l.substr (l.find ('|') + 1) == text ? 1 : 0;
    return n;
}

int nettest::LogCapture::count (int level, const std::string& text) const
{
    // Trimmed because the lines carry trimmed level names.
    const auto name = XUtility::XgetLogLevelName (level).trim().toStdString();
    int n = 0;
    for (auto& l : lines())
        n += l == name + "|" + text ? 1 : 0;
    return n;
}

int nettest::LogCapture::countStartingWith (const std::string& prefix) const
{
    int n = 0;
    for (auto& l : lines())
        n += l.compare (l.find ('|') + 1, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

bool nettest::LogCapture::waitFor (const std::string& text, int timeoutMs) const
{
    return waitUntil ([&] { return count (text) > 0; }, timeoutMs);
}

int nettest::threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

bool nettest::waitForThreadCount (int expected, int timeoutMs)
{
    return waitUntil ([expected] { return threadCount() == expected; }, timeoutMs);
}

bool nettest::waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    // Tested before the clock, so a condition that already holds succeeds even with a timeout of
    // 0.
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}

juce::MemoryBlock nettest::bytes (const std::string& text)
{
    return juce::MemoryBlock (text.data(), text.size());
}

juce::MemoryBlock nettest::patternBlock (int size, int seed)
{
    juce::MemoryBlock b ((size_t) size);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: with seed 0, byte 0 is 0
    // but byte 256 is 1.
    for (int i = 0; i < size; ++i)
        b[i] = (char) ((i * 7 + seed * 13 + i / 251) & 0xFF);
    return b;
}
