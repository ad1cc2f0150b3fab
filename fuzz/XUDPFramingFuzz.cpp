// Feeds arbitrary byte chunks to the framing of the protocol UDP servers: the
// current family's ESC...CR reframer, the older family's datagram check and
// the generic stop and start/stop framers. Every frame must lie inside what was
// fed and have the shape its framer promises (checked below; AddressSanitizer
// checks the reads).
#include "net/XUDPFraming.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace XUDPFraming;

namespace
{
    // Unlike assert, this stays active in builds with NDEBUG, and the abort makes the fuzzer keep
    // the failing input.
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    // Splits the input into chunks: each chunk is a length byte and that many bytes.
    template <typename F>
    void forEachChunk (const uint8_t* data, size_t size, F&& f)
    {
        size_t i = 0;
        while (i < size)
        {
            size_t n = data[i++];
            // The two bytes are big-endian: FF 01 2C announces 300 bytes. A chunk of exactly 255
            // needs this form too, as FF 00 FF. If fewer than two bytes follow, the walk ends.
            if (n == 0xFF)             // long chunk: two more length bytes
            {
                if (i + 2 > size)
                    return;
                n = (size_t) data[i] << 8 | data[i + 1];
                i += 2;
            }
            // A length beyond the input is cut to what remains. A zero length still calls f, with
            // an empty chunk.
            n = n < size - i ? n : size - i;
            f (data + i, (int) n);
            i += n;
        }
    }

    void dorvan (const uint8_t* data, size_t size)
    {
        // One buffer serves all chunks, so a frame split over several of them can still be
        // completed.
        XDorvanFrameBuffer buffer;
        forEachChunk (data, size, [&] (const uint8_t* chunk, int n) {
            // The input bytes 01 FE come here and drop any partial frame.
            if (n == 1 && chunk[0] == 0xFE)      // a wait that brought nothing
            {
                buffer.Xclear();
                return;
            }
            // The loop below has already taken out every complete frame, so a full buffer here
            // holds only an unfinished one, which would leave no room for this chunk.
            if (buffer.XisFull())
                buffer.Xclear();
            buffer.Xappend (chunk, n);
            require (buffer.Xsize() <= XDorvanFrameBuffer::XCAPACITY);

            const juce::uint8* frame = nullptr;
            int length = 0;
            while (buffer.XfindFrame (frame, length))
            {
                require (length >= 2 && length <= XDorvanFrameBuffer::XCAPACITY);
                require (frame[0] == XDorvanFrameBuffer::XESC && frame[length - 1] == XDorvanFrameBuffer::XCR);
                // No CR before the last byte: two frames must not be handed on as one.
                require (std::memchr (frame, XDorvanFrameBuffer::XCR, (size_t) length - 1) == nullptr);
                // Each drop must shrink the buffer, or this loop would not end.
                const int before = buffer.Xsize();
                buffer.XdropFrame();
                require (buffer.Xsize() < before);
            }
        });
    }

    void halvorin (const uint8_t* data, size_t size)
    {
        // Each chunk stands for one whole datagram; nothing carries over to the next.
        forEachChunk (data, size, [] (const uint8_t* chunk, int n) {
            int frameSize = 0;
            if (XcheckHalvorinDatagram (chunk, n, frameSize) == XHalvorinCheck::ok)
            {
                // The frame may be shorter than the datagram, so the end byte is looked for at
                // frameSize, not at n.
                require (frameSize >= 2 && frameSize <= n);
                require (chunk[0] == 0x04 && chunk[frameSize - 1] == 0x05);
            }
        });
    }

    void generic (const uint8_t* data, size_t size, bool startStop)
    {
        if (size < 2)
            return;
        // Lengths run from 1 to 3: bytes 04 02 give a start of 2 and a stop of 3, a header of 7
        // bytes in all. The start bytes are present even when only the stop is used.
        const int startLength = 1 + data[0] % 3, stopLength = 1 + data[1] % 3;
        if (size < 2 + (size_t) (startLength + stopLength))
            return;
        const auto* start = data + 2;
        const auto* stop = start + startLength;
        data += 2 + startLength + stopLength;
        size -= 2 + (size_t) (startLength + stopLength);

        XGenericFrameBuffer buffer;
        juce::uint8 out[XGenericFrameBuffer::XCAPACITY];
        forEachChunk (data, size, [&] (const uint8_t* chunk, int n) {
            buffer.Xappend (chunk, n);
            require (buffer.Xsize() <= XGenericFrameBuffer::XCAPACITY);
            int length = 0;
            using Outcome = XGenericFrameBuffer::Outcome;
            for (;;)
            {
                const auto outcome = startStop ? buffer.XtakeStartStopMessage (start, startLength, stop, stopLength, out, length)
                                               : buffer.XtakeStopMessage (stop, stopLength, out, length);
                if (outcome != Outcome::message)
                    break;
                require (length >= 1 && length <= XGenericFrameBuffer::XCAPACITY);
                // The message ends with the first stop byte, even when the stop sequence is
                // longer.
                require (out[length - 1] == stop[0]);
                if (startStop)
                    require (length >= startLength + 1 && std::memcmp (out, start, (size_t) startLength) == 0);
            }
        });
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The remainder picks the framer: a first byte of 6 gives 2, the stop-only one.
    switch (data[0] % 4)
    {
        case 0: dorvan (data + 1, size - 1); break;
        case 1: halvorin (data + 1, size - 1); break;
        case 2: generic (data + 1, size - 1, false); break;
        default: generic (data + 1, size - 1, true); break;
    }
    return 0;
}
