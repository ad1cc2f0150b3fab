// Feeds arbitrary bytes to the segment reader and the fixed-length field
// reader, and round-trips segments through the writers. Every read must stay
// inside the buffer (AddressSanitizer checks the bytes; the checks below the
// returned pointers and lengths).
#include "core/util/XUtilitySegments.h"
#include "core/app/XLog.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>


namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    bool inside (const char* p, int length, const char* buffer, size_t size)
    {
        if (p == nullptr)
            return length == 0;
        return length > 0 && p >= buffer && (size_t) (p - buffer) + (size_t) length <= size;
    }

    void readAll (const char* buffer, size_t size, juce::uint32 start)
    {
        juce::uint32 position = start;
        for (int guard = 0; guard <= (int) size + 1; ++guard)
        {
            const juce::uint32 before = position;
            const char* name = nullptr;
            const char* value = nullptr;
            int nameLength = 0, valueLength = 0;
            if (! XUtilitySegments::XreadNextSegmentFromBuffer (buffer, (juce::uint32) size, position,
                                                                name, nameLength, value, valueLength))
            {
                require (position == before);
                return;
            }
            require (position > before && position <= size);
            require (inside (name, nameLength, buffer, size) && nameLength >= 1 && name[0] == '/');
            require (inside (value, valueLength, buffer, size));
        }
        require (false);   // the reader made no progress
    }
}

// The readers' log lines are dropped.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XUtilityLog::XsetLogThreshold (5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // An exact-size copy, so that any read past the end is caught.
    std::vector<char> bytes (data, data + size);
    const char* buffer = size > 0 ? bytes.data() : nullptr;

    readAll (buffer, size, 0);
    if (size >= 2)
        readAll (buffer, size, (juce::uint32) (data[0] % size));

    // Fixed-length fields: the whole input and every prefix length up to 16.
    for (size_t n = 0; n <= size && n <= 16; ++n)
    {
        const auto* field = reinterpret_cast<const juce::uint8*> (buffer);
        const int length = XUtilitySegments::XgetFixedFieldTextLength (field, (int) n);
        require (length >= 0 && (size_t) length <= n);
        const juce::String text = XUtilitySegments::XgetTextFromFixedField (field, (int) n);
        // Device bytes become at most one character each (a byte outside
        // ASCII may take more than one byte in UTF-8).
        require ((size_t) text.length() <= (size_t) length);
        (void) text.length();
    }
    const juce::String whole = XUtilitySegments::XgetTextFromFixedField (reinterpret_cast<const juce::uint8*> (buffer),
                                                                        (int) size);
    (void) whole.toUTF8().sizeInBytes();

    // Writers: the input split into name and value, into a small buffer, then read back.
    if (size > 0)
    {
        const size_t split = data[0] % size;
        const juce::uint32 capacity = (juce::uint32) (size / 2 + 4);
        std::vector<char> out (capacity);
        juce::uint32 position = 0;
        const bool asString = (data[0] & 0x80) != 0;
        const bool written = asString
            ? XUtilitySegments::XaddNextStringSegmentToBuffer (out.data(), capacity, position, buffer, split,
                                                              buffer + split, size - split)
            : XUtilitySegments::XaddNextNumericSegmentToBuffer (out.data(), capacity, position, buffer, split,
                                                               buffer + split, size - split);
        require (position <= capacity);
        require (written == (position > 0));
        if (written)
            readAll (out.data(), position, 0);
    }

    (void) XUtilitySegments::XbufferToHexString (buffer, (int) size);
    (void) XUtilitySegments::XbytesToHexString (buffer, (int) size);
    return 0;
}
