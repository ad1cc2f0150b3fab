#include "net/XSocketWait.h"
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace
{
    int waitFor (int handle, short events, int timeoutMs)
    {
        if (handle < 0)
            return -1;

        pollfd p { handle, events, 0 };
        for (;;)
        {
            const int r = ::poll (&p, 1, timeoutMs);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return -1;
            if (r == 0)
                return 0;
            return (p.revents & events) != 0 ? 1 : -1;
        }
    }
}

int XSocketWait::XwaitUntilWritable (int handle, int timeoutMs)
{
    return waitFor (handle, POLLOUT, timeoutMs);
}

int XSocketWait::XwaitUntilReadable (int handle, int timeoutMs)
{
    return waitFor (handle, POLLIN, timeoutMs);
}

int XSocketWait::XreadDatagram (int handle, void* buffer, int maxBytes)
{
    if (handle < 0 || maxBytes < 0)
        return -1;

    for (;;)
    {
        // MSG_TRUNC: the result is the datagram's real length, so a cut one shows.
        const auto n = ::recv (handle, buffer, (size_t) maxBytes, MSG_TRUNC | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
        if (n > maxBytes)
            return -1;
        return (int) n;
    }
}
