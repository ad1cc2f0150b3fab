#include "proxies/XSerialReplyBuffer.h"
#include <algorithm>
#include <cstring>

void XSerialReplyBuffer::Xappend (const void* data, int count) noexcept
{
    if (data == nullptr || count <= 0)
        return;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (count > XCAPACITY)
    {
        bytes += count - XCAPACITY;
        count = XCAPACITY;
    }
    const int overflow = xsize + count - XCAPACITY;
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
    std::array<juce::uint8, XCAPACITY> chunk;
    const int n = input.read (chunk.data(), XCAPACITY);
    if (n > 0)
        Xappend (chunk.data(), juce::jmin (n, XCAPACITY));
    return juce::jmax (0, n);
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
