// Feeds arbitrary byte chunks to the four stream framers of the TCP server's
// processors (current-family frames, controller reads, older-family frames,
// 3rd-party control lines), as their socket loops would: each read bounded by
// the framer's read limit, every message handed on and dropped. Every message
// must lie inside the buffered bytes and have the shape its framer promises.
#include "net/XTCPStreamFramer.h"
#include "protocols/dorvan/XTCPDorvan3rdPartyControlProcessor.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    void run (XTCPStreamFramer& framer, const uint8_t* data, size_t size, int kind)
    {
        size_t i = 0;
        for (int guard = 0; guard < 100000; ++guard)
        {
            const auto outcome = framer.XnextMessage();
            if (outcome == XTCPStreamFramer::Outcome::tooLong)
                return;
            if (outcome == XTCPStreamFramer::Outcome::message)
            {
                const auto* m = static_cast<const uint8_t*> (framer.XgetInput().getData());
                const int n = framer.XgetMessageLength();
                require (n >= 0 && n <= framer.XgetBuffered());
                if (kind == 1)
                    require (n >= 2 && m[0] == 0x1B && m[n - 1] == 0x0D);
                if (kind == 4)
                    require (n >= 1 && n <= 1024);
                if (kind == 5)
                    require (n >= 2 && m[0] != 0x0D && m[n - 1] == 0x0D);
                if (kind == 2)
                    require (m[0] == 0x04 && m[n + 1] == 0x05);
                // The handler may enlarge the reply buffer.
                if (n > 0 && (m[0] & 1) != 0)
                    framer.XgetReply().setSize (framer.XgetReply().getSize() + (size_t) n, true);
                framer.XmessageDone();
                continue;
            }

            if (i >= size)
                return;
            // A chunk: a length byte and that many bytes, bounded by the read limit.
            size_t n = data[i++];
            n = std::min ({ n, size - i, (size_t) framer.XreadLimit() });
            require (framer.XreadLimit() > 0);
            std::memcpy (framer.XreadSpace(), data + i, n);
            framer.XcommitRead ((int) n);
            i += n;
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    {
        XTCPDorvanFramer framer (16 * 1024);
        run (framer, data, size, 1);
    }
    {
        XTCPControllerFramer framer;
        run (framer, data, size, 4);
    }
    {
        XTCPHalvorinFramer framer;
        run (framer, data, size, 2);
    }
    {
        XDorvan3rdPartyLineFramer framer;
        run (framer, data, size, 5);
    }
    return 0;
}
