#pragma once
#include "core/Juce.h"
#include <vector>

// The central directory of a zip archive read the way the framework's ZipFile
// reads it (same search for the end record, same entries in the same order),
// but with each entry's stored name kept as raw bytes. The framework turns a
// name into a string without checking it, and a name that is not valid UTF-8
// corrupts memory there or later; the zip helpers look at the raw names first.
struct XZipDirectory
{
    struct Entry
    {
        juce::int64 nameOffset = 0;     // of the name bytes, from the start of the archive
        juce::MemoryBlock name;         // raw stored name
        bool acceptable = false;        // valid UTF-8 without control characters or NUL
    };

    std::vector<Entry> entries;

    // Reads the directory of the archive in the stream.
    static XZipDirectory read (juce::InputStream& archive);

    bool allAcceptable() const;

    // Whether raw name bytes are acceptable as an entry name: valid UTF-8 and no
    // control character (C0, DEL, C1) nor NUL.
    static bool isAcceptableName (const void* bytes, size_t size);
};
