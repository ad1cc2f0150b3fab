#pragma once

// Waits on and reads from a raw socket handle (poll, recv). The framework's own wait refuses
// (returns at once) while another thread waits to read on the same socket,
// which a server's receive loop always does; sends wait here instead.
struct XSocketWait
{
    // 1 when the socket is ready, 0 on time-out, -1 on error or a bad handle.
    static int XwaitUntilWritable (int handle, int timeoutMs);
    static int XwaitUntilReadable (int handle, int timeoutMs);

    // Reads one datagram of at most maxBytes. Returns its length; 0 or less when
    // nothing could be read, and -1 for a datagram longer than maxBytes, which is
    // lost (the system would otherwise cut it silently).
    static int XreadDatagram (int handle, void* buffer, int maxBytes);
};
