#pragma once

// Waits on a raw socket handle with poll(). The framework's own wait refuses
// (returns at once) while another thread waits to read on the same socket,
// which a server's receive loop always does; sends wait here instead.
struct XSocketWait
{
    // 1 when the socket is ready, 0 on time-out, -1 on error or a bad handle.
    static int XwaitUntilWritable (int handle, int timeoutMs);
    static int XwaitUntilReadable (int handle, int timeoutMs);
};
