// The reply buffer of the USB serial upgrade dialogues: random chunks of
// received bytes appended, taken from a stream and drained, random replies
// searched for, each step checked against a plain model of the last 512
// bytes received since the buffer was last emptied.
#include "proxies/XSerialReplyBuffer.h"
#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
    void check (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    // The model: the bytes since the last clear, of which the buffer keeps the last 512.
    struct Model
    {
        std::vector<uint8_t> bytes;
        void append (const uint8_t* data, size_t count)
        {
            bytes.insert (bytes.end(), data, data + count);
            if (bytes.size() > (size_t) XSerialReplyBuffer::XCAPACITY)
                bytes.erase (bytes.begin(), bytes.end() - XSerialReplyBuffer::XCAPACITY);
        }
        bool contains (const uint8_t* pattern, size_t length) const
        {
            return length > 0 && std::search (bytes.begin(), bytes.end(), pattern, pattern + length) != bytes.end();
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XSerialReplyBuffer buffer;
    Model model;
    size_t at = 0;
    const auto take = [&] (size_t wanted) {
        const size_t n = std::min (wanted, size - at);
        const uint8_t* p = data + at;
        at += n;
        return std::pair<const uint8_t*, size_t> (p, n);
    };
    while (at < size)
    {
        const uint8_t op = data[at++];
        const size_t length = at < size ? (size_t) data[at++] * (op & 0x80 ? 8u : 1u) : 0;
        switch (op & 7)
        {
            case 0: case 1:
            {
                const auto [p, n] = take (length);
                buffer.Xappend (p, (int) n);
                model.append (p, n);
                break;
            }
            case 2:
            {
                // What a serial stream has received, taken in one poll.
                const auto [p, n] = take (length);
                juce::MemoryInputStream stream (p, n, false);
                const int moved = buffer.XtakeFrom (stream);
                check (moved == (int) std::min (n, (size_t) XSerialReplyBuffer::XCAPACITY));
                model.append (p, (size_t) moved);
                break;
            }
            case 3:
            {
                const auto [p, n] = take (length);
                juce::MemoryInputStream stream (p, n, false);
                check (XSerialReplyBuffer::Xdrain (stream) == (int) n);
                check (stream.isExhausted());
                break;
            }
            case 4:
                buffer.Xclear();
                model.bytes.clear();
                break;
            default:
            {
                const auto [p, n] = take (length % 9);
                check (buffer.Xcontains (p, (int) n) == model.contains (p, n));
                break;
            }
        }
        check (buffer.XgetSize() == (int) model.bytes.size());
        check (std::equal (model.bytes.begin(), model.bytes.end(), buffer.XgetData()));
    }
    return 0;
}
