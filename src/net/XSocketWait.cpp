#include "net/XSocketWait.h"
#include <cerrno>
#include <poll.h>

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
