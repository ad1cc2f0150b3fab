// Generic-protocol framing over a TCP byte stream: the start and stop
// sequences and the stream come from the input; the stream is fed in chunks
// into a 1024-byte buffer the way a connection reads it, and every message
// found is checked against the sequences.
#include "net/XTCPFraming.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    constexpr int kBuffer = 1024;

    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    int naiveFind (const unsigned char* bytes, int held, int from, const unsigned char* p, int n)
    {
        if (n <= 0 || from < 0)
            return -1;
        for (int i = from; i + n <= held; ++i)
        {
            int k = 0;
            while (k < n && bytes[i + k] == p[k])
                ++k;
            if (k == n)
                return i;
        }
        return -1;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int startLength = data[0] % 5;
    const int stopLength = data[1] % 5;
    const int chunk = 1 + data[2] % 64;
    size_t at = 3;
    if (size < at + (size_t) (startLength + stopLength))
        return 0;
    const std::vector<unsigned char> start (data + at, data + at + startLength);
    at += (size_t) startLength;
    const std::vector<unsigned char> stop (data + at, data + at + stopLength);
    at += (size_t) stopLength;

    const bool startStop = (data[2] & 0x80) != 0;
    unsigned char buffer[kBuffer];
    int held = 0;

    while (at < size || held > 0)
    {
        // A read step into the free rest of the buffer.
        const int n = (int) std::min<size_t> ((size_t) std::min (chunk, kBuffer - held), size - at);
        if (n > 0)
        {
            std::memcpy (buffer + held, data + at, (size_t) n);
            held += n;
            at += (size_t) n;
        }

        // The fast search agrees with the plain one (checked on short buffers
        // so that a run stays quick).
        if (held <= 128)
            require (XTCPFraming::XfindSequence (buffer, held, 0, stop.data(), stopLength)
                     == naiveFind (buffer, held, 0, stop.data(), stopLength));

        int drop = 0, length = -1;
        if (startStop)
        {
            int s = -1;
            const int e = XTCPFraming::XfindStartStopMessage (buffer, held, kBuffer, start.data(), startLength,
                                                              stop.data(), stopLength, s);
            if (e >= 0)
            {
                require (s >= 0 && s + startLength <= e && e + stopLength <= held && e < kBuffer);
                require (std::memcmp (buffer + s, start.data(), (size_t) startLength) == 0);
                require (std::memcmp (buffer + e, stop.data(), (size_t) stopLength) == 0);
                drop = s;
                length = e - s + 1;
            }
        }
        else
        {
            length = XTCPFraming::XfindStopMessage (buffer, held, stop.data(), stopLength);
            if (length > 0)
            {
                require (length - 1 + stopLength <= held);
                require (std::memcmp (buffer + length - 1, stop.data(), (size_t) stopLength) == 0);
            }
        }

        if (length > 0)
        {
            require (drop + length <= held && length <= kBuffer);
            held -= drop + length;
            std::memmove (buffer, buffer + drop + length, (size_t) held);
        }
        else if (held == kBuffer || (n == 0 && at >= size))
        {
            // A full buffer, or nothing more to come: the reader gives up.
            held = 0;
        }
    }
    return 0;
}
