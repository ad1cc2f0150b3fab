/*
 * Wraps poll, recv and the receive buffer option for raw socket handles, with small integer
 * results in place of errno. Both waits end in waitFor, and calls interrupted by a signal are
 * repeated rather than reported. The test hook and the log-once flag are process-wide.
 */
#include "net/XSocketWait.h"
#include "core/util/XUtility.h"
#include <atomic>
#include <cerrno>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>

namespace
{
    std::atomic<bool> grantLogged { false };

    // The test hook; the flag is the cheap path every wait takes without the lock.
    std::atomic<bool> readableHookSet { false };
    std::mutex readableHookLock;
    std::function<void (int)> readableHook;

    int waitFor (int handle, short events, int timeoutMs)
    {
        // poll skips negative handles and would merely time out, so a bad handle is reported here.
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
            // poll can report an error or hang-up that was not asked for. Alone it gives -1;
            // together with the wanted event it gives 1, so data left by a closing peer can still
            // be read.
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
    if (readableHookSet.load (std::memory_order_acquire))
    {
        // Copied under the lock but called outside it, since a test may hold the thread inside the
        // hook.
        std::function<void (int)> hook;
        {
            const std::lock_guard<std::mutex> l (readableHookLock);
            hook = readableHook;
        }
        if (hook)
            hook (handle);
    }
    return waitFor (handle, POLLIN, timeoutMs);
}

void XSocketWait::xsetBeforeReadableWaitForTests (std::function<void (int handle)> hook)
{
    const std::lock_guard<std::mutex> l (readableHookLock);
    // Set before the move below, which leaves the parameter unspecified.
    readableHookSet = static_cast<bool> (hook);
    readableHook = std::move (hook);
}

int XSocketWait::XreadDatagram (int handle, void* buffer, int maxBytes)
{
    // A negative size would turn into a huge one in the cast to size_t.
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
        // A 1500-byte datagram read with maxBytes 1000 gives n = 1500 and is refused.
        if (n > maxBytes)
            return -1;
        return (int) n;
    }
}

int XSocketWait::XrequestReceiveBuffer (int handle, int bytes)
{
    if (handle < 0)
        return -1;

    ::setsockopt (handle, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof (bytes));

    int granted = 0;
    socklen_t size = sizeof (granted);
    if (::getsockopt (handle, SOL_SOCKET, SO_RCVBUF, &granted, &size) != 0)
        return -1;

    // The exchange runs only for a grant that is too small, so a full grant does not use up the
    // single log line, and of several threads just one writes it.
    if (granted < bytes && ! grantLogged.exchange (true))
        XUtility::XwriteLogString (3, "XSocketWait->XrequestReceiveBuffer: Receive buffer of " + juce::String (granted)
                                          + " bytes granted, " + juce::String (bytes) + " asked");
    return granted;
}

void XSocketWait::xforgetGrantLogged()
{
    grantLogged = false;
}
