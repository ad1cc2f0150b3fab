#pragma once
#include "ParameterIDTestSupport.h"
#include <string>
#include <vector>

// Helpers of the compiled-record tests: byte views, big-endian reads, the
// captured log and digests computed by outside tools.
namespace bytestest
{
    inline int word (const juce::uint8* b, size_t at) { return (b[at] << 8) | b[at + 1]; }

    inline juce::uint32 longWord (const juce::uint8* b, size_t at)
    {
        return ((juce::uint32) b[at] << 24) | ((juce::uint32) b[at + 1] << 16) | ((juce::uint32) b[at + 2] << 8) | b[at + 3];
    }

    inline std::vector<juce::uint8> bytes (const juce::uint8* b, size_t from, size_t count)
    {
        return std::vector<juce::uint8> (b + from, b + from + count);
    }

    inline std::vector<juce::uint8> filled (size_t count, juce::uint8 value)
    {
        return std::vector<juce::uint8> (count, value);
    }

    // Offsets in [from, to) whose byte is not 0xFF.
    inline std::vector<size_t> nonFF (const juce::uint8* b, size_t from, size_t to)
    {
        std::vector<size_t> result;
        for (size_t i = from; i < to; ++i)
            if (b[i] != 0xFF)
                result.push_back (i);
        return result;
    }

    inline bool contains (const std::vector<std::string>& lines, const std::string& line)
    {
        for (auto& l : lines)
            if (l == line)
                return true;
        return false;
    }

    // Runs a shell command line and answers its output, trimmed.
    inline std::string shell (const juce::String& commandLine)
    {
        juce::ChildProcess process;
        juce::StringArray args { "/bin/sh", "-c", commandLine };
        if (! process.start (args))
            return {};
        auto out = process.readAllProcessOutput();
        process.waitForProcessToFinish (30000);
        return out.trim().toStdString();
    }

    // The MD5 that md5sum computes over the first count bytes (all when
    // count < 0), through a file in the test's home.
    inline std::string md5sumOf (const void* data, size_t size, long count = -1)
    {
        auto file = morixtest::testHome().getChildFile ("md5input.bin");
        file.replaceWithData (data, size);
        const juce::String head = count >= 0 ? "head -c " + juce::String ((juce::int64) count) + " " : juce::String ("cat ");
        auto out = shell (head + file.getFullPathName().quoted() + " | md5sum");
        return out.substr (0, 32);
    }

    // The MD5 of a file's bytes according to md5sum.
    inline std::string md5sumOfFile (const juce::File& file)
    {
        return shell ("md5sum " + file.getFullPathName().quoted()).substr (0, 32);
    }
}
