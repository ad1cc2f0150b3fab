#pragma once
#include <functional>

// Waits on, reads from and sizes a raw socket handle (poll, recv, the receive
// buffer option). The framework's own wait refuses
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

    // The receive buffer every UDP socket asks for, so that a burst of
    // datagrams waits in the socket until its reader takes it.
    static constexpr int XRECEIVE_BUFFER_BYTES = 4 << 20;

    // Asks for a receive buffer of the size (the system caps it), reads back
    // what was granted and returns that (-1 on a bad handle). The first grant
    // smaller than asked in the process is logged at level 3.
    static int XrequestReceiveBuffer (int handle, int bytes = XRECEIVE_BUFFER_BYTES);
    // Internal, public for tests: the next smaller grant is logged again.
    static void xforgetGrantLogged();

    // Tests: called on the waiting thread before every wait for a readable
    // socket (empty: none), so that a test can hold a reader inside its wait
    // for the peer and see what the wait holds up.
    static void xsetBeforeReadableWaitForTests (std::function<void (int handle)> hook);
};
