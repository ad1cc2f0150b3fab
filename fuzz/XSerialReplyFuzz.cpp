// The reply buffer of the USB serial upgrade dialogues: random chunks of
// received bytes appended, taken from a stream and drained, replies searched
// for and taken through, on the older family's buffer (512 bytes) and the
// current family's (32768 bytes) at once, each step checked against a plain
// model of the last bytes received. The replies taken through include every
// answer, error answer and prompt of the current family's dialogues.
#include "proxies/XDorvanUSBReplies.h"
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

    // The model: the bytes since the last clear, of which the buffer keeps the last `capacity`.
    struct Model
    {
        size_t capacity = 0;
        std::vector<uint8_t> bytes;
        void append (const uint8_t* data, size_t count)
        {
            bytes.insert (bytes.end(), data, data + count);
            if (bytes.size() > capacity)
                bytes.erase (bytes.begin(), bytes.end() - (long) capacity);
        }
        bool contains (const uint8_t* pattern, size_t length) const
        {
            return length > 0 && std::search (bytes.begin(), bytes.end(), pattern, pattern + length) != bytes.end();
        }
        bool takeThrough (const uint8_t* pattern, size_t length)
        {
            if (length == 0)
                return false;
            const auto at = std::search (bytes.begin(), bytes.end(), pattern, pattern + length);
            if (at == bytes.end())
                return false;
            bytes.erase (bytes.begin(), at + (long) length);
            return true;
        }
    };

    struct Pair
    {
        explicit Pair (int capacity) : buffer (capacity) { model.capacity = (size_t) capacity; }
        void same() const
        {
            check (buffer.XgetSize() == (int) model.bytes.size());
            check (std::equal (model.bytes.begin(), model.bytes.end(), buffer.XgetData()));
        }
        XSerialReplyBuffer buffer;
        Model model;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto replies = XDorvanUSBReplies::XeveryReply();
    Pair pairs[] { Pair (XSerialReplyBuffer::XCAPACITY), Pair (32768) };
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
                for (auto& pair : pairs)
                {
                    pair.buffer.Xappend (p, (int) n);
                    pair.model.append (p, n);
                }
                break;
            }
            case 2:
            {
                // What a serial stream has received, taken in one poll.
                const auto [p, n] = take (length);
                for (auto& pair : pairs)
                {
                    juce::MemoryInputStream stream (p, n, false);
                    const int moved = pair.buffer.XtakeFrom (stream);
                    check (moved == (int) std::min (n, pair.model.capacity));
                    pair.model.append (p, (size_t) moved);
                }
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
                for (auto& pair : pairs)
                {
                    pair.buffer.Xclear();
                    pair.model.bytes.clear();
                }
                break;
            case 5:
            {
                // One of the dialogues' replies, taken through where it stands.
                const auto& reply = replies[length % replies.size()];
                for (auto& pair : pairs)
                    check (pair.buffer.XtakeThrough (reply.data(), (int) reply.size()) == pair.model.takeThrough (reply.data(), reply.size()));
                break;
            }
            case 6:
            {
                const auto [p, n] = take (length % 9);
                for (auto& pair : pairs)
                    check (pair.buffer.XtakeThrough (p, (int) n) == pair.model.takeThrough (p, n));
                break;
            }
            default:
            {
                const auto [p, n] = take (length % 9);
                for (auto& pair : pairs)
                    check (pair.buffer.Xcontains (p, (int) n) == pair.model.contains (p, n));
                break;
            }
        }
        for (const auto& pair : pairs)
            pair.same();
    }
    return 0;
}
