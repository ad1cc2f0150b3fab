/*
 * Holds received bytes at the front of a fixed-size array, where xsize says how many are valid.
 * XtakeFrom reads the stream in chunks and passes them to Xappend, which shifts out the oldest
 * bytes on overflow. Xcontains and XtakeThrough search only the valid part, and Xdrain discards
 * bytes without touching the array.
 */
#include "proxies/XSerialReplyBuffer.h"
#include <algorithm>
#include <array>
#include <cstring>

// A capacity of 0 or less becomes 1, so the array is never empty.
XSerialReplyBuffer::XSerialReplyBuffer (int capacity) : xbytes ((size_t) juce::jmax (1, capacity), 0)
{
}

void XSerialReplyBuffer::Xappend (const void* data, int count) noexcept
{
    if (data == nullptr || count <= 0)
        return;
    const int capacity = XgetCapacity();
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (count > capacity)
    {
        // With a capacity of 512 and 600 bytes given, the first 88 are skipped.
        bytes += count - capacity;
        count = capacity;
    }
    // With 500 held, 20 arriving and a capacity of 512, the overflow is 8: the oldest 8 go, 492
    // stay and the size ends at 512. As count is at most the capacity here, the overflow never
    // exceeds xsize.
    const int overflow = xsize + count - capacity;
    if (overflow > 0)
    {
        std::memmove (xbytes.data(), xbytes.data() + overflow, (size_t) (xsize - overflow));
        xsize -= overflow;
    }
    std::memcpy (xbytes.data() + xsize, bytes, (size_t) count);
    xsize += count;
}

int XSerialReplyBuffer::XtakeFrom (juce::InputStream& input)
{
    const int capacity = XgetCapacity();
    std::array<juce::uint8, XCAPACITY> chunk;
    int moved = 0;
    while (moved < capacity)
    {
        const int wanted = juce::jmin (XCAPACITY, capacity - moved);
        const int n = input.read (chunk.data(), wanted);
        if (n <= 0)
            break;
        Xappend (chunk.data(), juce::jmin (n, wanted));
        moved += juce::jmin (n, wanted);
        // A short read is taken as the end of what has arrived.
        if (n < wanted)
            break;
    }
    return moved;
}

bool XSerialReplyBuffer::XtakeThrough (const juce::uint8* pattern, int length) noexcept
{
    if (pattern == nullptr || length <= 0 || length > xsize)
        return false;
    const auto* begin = xbytes.data();
    const auto* end = begin + xsize;
    const auto* at = std::search (begin, end, pattern, pattern + length);
    if (at == end)
        return false;
    // A two-byte reply found at offset 5 gives 7, so the byte after it moves to the front.
    const int through = (int) (at - begin) + length;
    std::memmove (xbytes.data(), xbytes.data() + through, (size_t) (xsize - through));
    xsize -= through;
    return true;
}

bool XSerialReplyBuffer::Xcontains (const juce::uint8* pattern, int length) const noexcept
{
    if (pattern == nullptr || length <= 0 || length > xsize)
        return false;
    const auto* end = xbytes.data() + xsize;
    return std::search (xbytes.data(), end, pattern, pattern + length) != end;
}

int XSerialReplyBuffer::Xdrain (juce::InputStream& input, int maxRounds)
{
    std::array<juce::uint8, XCAPACITY> chunk;
    int dropped = 0;
    for (int round = 0; round < maxRounds; ++round)
    {
        const int n = input.read (chunk.data(), XCAPACITY);
        if (n <= 0)
            break;
        dropped += n;
    }
    return dropped;
}
