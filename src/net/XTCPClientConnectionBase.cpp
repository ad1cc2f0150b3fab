/*
 * Keeps one stream socket to a fixed host and port and sends whole messages over it, reconnecting
 * and retrying when the peer is lost. xconnect opens the socket and sets active; a send that runs
 * out of attempts, an idle time-out or xcloseConnection clears it, and a send does not raise it
 * again. The socket and idle time are worked on under connectionLock. The use count has its own
 * lock, so it can change while a long send holds the other one.
 */
#include "net/XTCPClientConnectionBase.h"
#include "core/util/XUtility.h"
#include "net/XSocketWait.h"
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

// Does not connect by itself: a failed xconnect logs through xclassName, which is pure virtual
// here and can only be called once the derived constructor is running.
XTCPClientConnectionBase::XTCPClientConnectionBase (const juce::String& h, int p)
    : host (h), port (p)
{
}

XTCPClientConnectionBase::~XTCPClientConnectionBase()
{
    const juce::ScopedLock sl (connectionLock);
    if (socket != nullptr)
        socket->close();
}

void XTCPClientConnectionBase::xconnect()
{
    const juce::ScopedLock sl (connectionLock);
    idle = 0;
    useCount = 0;
    closeWhenIdle = true;

    socket = std::make_unique<juce::StreamingSocket>();
    if (! socket->connect (host, port, XCONNECT_TIMEOUT_MS))
    {
        XUtility::XwriteLogString (1, xconnectFailureLine() + host + ":" + juce::String (port));
        socket.reset();
    }
    // Taken from the socket as the last step, so a failed connect, which has reset the socket,
    // gives false.
    active = socket != nullptr && socket->isConnected();
}

juce::String XTCPClientConnectionBase::xlogTarget() const
{
    return host + ":" + juce::String (port);
}

juce::String XTCPClientConnectionBase::xconnectFailureLine() const
{
    return xclassName() + "->" + xclassName() + ": Cannot form connection to remore host ";
}

// Takes no lock, although other methods can reset the socket, so the caller must hold
// connectionLock as XsendMessage does.
int XTCPClientConnectionBase::xhandle() const
{
    return socket != nullptr ? socket->getRawSocketHandle() : -1;
}

bool XTCPClientConnectionBase::xisSocketConnected() const
{
    if (socket == nullptr || ! socket->isConnected() || socket->getRawSocketHandle() < 0)
        return false;

    // The framework's flag does not see a peer that went away.
    pollfd p { socket->getRawSocketHandle(), (short) (POLLRDHUP), 0 };
    // Time-out 0 makes poll return at once. POLLHUP, POLLERR and POLLNVAL are reported without
    // being asked for, while input is not asked for, so unread replies do not look like a lost
    // peer. If poll itself fails with -1, the connection still counts as connected.
    if (::poll (&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0)
        return false;
    return true;
}

// Holds connectionLock through every wait and retry, so messages from different threads cannot mix
// on the stream; another sender may wait several seconds here.
bool XTCPClientConnectionBase::XsendMessage (const void* data, int length)
{
    const juce::ScopedLock sl (connectionLock);
    const auto name = xclassName();

    if (! active)
    {
        XUtility::XwriteLogString (1, name + "->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    idle = 0;
    int lastResult = 0;

    for (int attempt = 1; attempt <= XSEND_ATTEMPTS; ++attempt)
    {
        bool failed = false;
        bool exception = false;
        try
        {
            // A zero or negative length skips the loop and returns true without touching the
            // socket.
            int remaining = juce::jmax (0, length);
            while (remaining > 0)
            {
                if (! xisSocketConnected())
                {
                    failed = true;
                    break;
                }
                // A wait that reports an error still goes on to the send.
                if (XSocketWait::XwaitUntilWritable (xhandle(), XSEND_WAIT_MS) == 0)
                {
                    failed = true;
                    break;
                }
                // send may take only part of the data: with length 10 and 6 bytes taken, remaining
                // becomes 4 and the next call starts at offset 6. MSG_NOSIGNAL turns a write to a
                // closed peer into an error result instead of a SIGPIPE that would end the
                // process.
                const auto n = ::send (xhandle(), static_cast<const char*> (data) + (length - remaining),
                                       (size_t) remaining, MSG_NOSIGNAL);
                if (n < 0)
                {
                    failed = true;
                    break;
                }
                lastResult = (int) n;
                remaining -= (int) n;
            }
        }
        catch (...)
        {
            failed = true;
            exception = true;
        }

        if (! failed)
            return true;

        XUtility::XwriteLogString (1, name + (exception ? "->XsendMessage: Exception writing TCP message to "
                                                        : "->XsendMessage: Error writing TCP message to ")
                                          + xlogTarget() + " : error =" + juce::String (lastResult)
                                          + ". Retry " + juce::String (XSEND_ATTEMPTS - attempt) + "...");

        // Only a lost connection is opened again; after a mere wait time-out the next attempt uses
        // the same socket. A failed reconnect drops the socket, so the attempts left fail at their
        // first check.
        if (socket != nullptr && ! xisSocketConnected())
        {
            if (! socket->connect (host, port, XCONNECT_TIMEOUT_MS))
            {
                XUtility::XwriteLogString (1, name + "->XsendMessage: Cannot form connection to remote host "
                                                  + xlogTarget() + ". Abort message sent");
                active = false;
                socket->close();
                socket.reset();
            }
        }
    }

    active = false;
    if (socket != nullptr)
        socket->close();
    socket.reset();
    XUtility::XwriteLogString (1, name + "->XsendMessage: All retry failed writing TCP message to " + host + ":"
                                      + juce::String (port) + ". Inactivating the connection.");
    return false;
}

bool XTCPClientConnectionBase::xcanBeRemoved (int idleTimeoutMs)
{
    {
        const juce::ScopedLock ul (useLock);
        // A connection in use stays even when inactive, because its holder still has the pointer.
        if (useCount >= 1)
            return false;
    }

    const juce::ScopedLock sl (connectionLock);
    if (! active || idleTimeoutMs == -1)
        return ! active;              // -1 keeps idle connections: only inactive ones go
    if (! closeWhenIdle)
        return false;

    // Each call counts as one step of 1000 ms, and XsendMessage sets idle back to 0. With a
    // time-out of 2000 the calls reach 1000 and 2000, which are kept, and the third reaches 3000
    // and closes the connection.
    idle += XIDLE_STEP_MS;
    if (idle <= idleTimeoutMs)
        return false;

    active = false;
    if (socket != nullptr)
        socket->close();
    socket.reset();
    return true;
}

void XTCPClientConnectionBase::xcloseConnection()
{
    const juce::ScopedLock sl (connectionLock);
    active = false;
    if (socket != nullptr)
        socket->close();
    socket.reset();
}

bool XTCPClientConnectionBase::XisActive() const
{
    return active.load();
}

void XTCPClientConnectionBase::XsetCloseWhenIdle (bool close)
{
    closeWhenIdle = close;
}

// Takes no lock, so it returns at once even during a send, which runs on to its end. The socket
// stays open until the connection is disposed of or closed.
void XTCPClientConnectionBase::XclearActive()
{
    active = false;
}

void XTCPClientConnectionBase::xaddUse()
{
    const juce::ScopedLock ul (useLock);
    ++useCount;
}

void XTCPClientConnectionBase::xreleaseUse()
{
    const juce::ScopedLock ul (useLock);
    --useCount;
}

int XTCPClientConnectionBase::XgetUseCount() const
{
    const juce::ScopedLock ul (useLock);
    return useCount;
}

int XTCPClientConnectionBase::XgetIdleMs() const
{
    const juce::ScopedLock sl (connectionLock);
    return idle;
}
