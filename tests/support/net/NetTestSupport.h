#pragma once
#include "support/LogFileCapture.h"
#include "core/Juce.h"
#include <functional>
#include <string>
#include <vector>

// Shared helpers of the network tests: log capture, thread counting, bounded
// polling. Everything binds 127.0.0.1 only, on ports the system picks.
namespace nettest
{
    constexpr const char* kLoopback = "127.0.0.1";

    // Sends the log to DorvanSystem.log in the test's HOME at the given
    // threshold for the life of the object and reads back the lines' texts.
    class LogCapture : public morixtest::LogFileCapture
    {
    public:
        using LogFileCapture::LogFileCapture;

        // "LEVEL|text" per line, the level name trimmed ("ERROR", "DEBUG").
        std::vector<std::string> lines() const { return levelAndTextLines (true); }
        // How many lines have exactly this text (any level).
        int count (const std::string& text) const;
        // How many lines have this text at the level.
        int count (int level, const std::string& text) const;
        // How many lines begin with the text.
        int countStartingWith (const std::string& prefix) const;
        // Waits (bounded) until a line with the text is there.
        bool waitFor (const std::string& text, int timeoutMs = 5000) const;
    };

    // Threads of this process, from /proc/self/task.
    int threadCount();
    // Polls (every few ms, bounded) until the count is the expected one; the OS
    // thread of a finished framework thread ends a moment after its run().
    bool waitForThreadCount (int expected, int timeoutMs = 5000);

    // Polls (bounded) until the condition holds.
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

    // Bytes of a text, and a block filled with a pattern.
    juce::MemoryBlock bytes (const std::string& text);
    juce::MemoryBlock patternBlock (int size, int seed = 0);
}

// The network singletons (timer manager, clean-up manager) are ended once,
// after the last test of a binary, by a global test environment in the
// support library.
