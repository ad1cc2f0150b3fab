/*
 * Owns one bound datagram socket and writes messages to one fixed destination through it. The
 * constructor either completes every set-up step or leaves the object invalid, and a failed send
 * closes the socket for good. The main lock covers a whole send, whereas the use count has its own
 * lock, so a second user can register while a send is running. The client raises the count before
 * XsendMessage and lowers it afterwards; xcheckIdle reports a connection as removable only at
 * count zero.
 */
#include "net/XUDPClientConnection.h"
#include "core/util/XUtility.h"
#include "net/XNetworkInterfaces.h"
#include "net/XSocketWait.h"
#include <arpa/inet.h>
#include <netinet/in.h>

XUDPClientConnection::XUDPClientConnection (const juce::String& remote, const juce::String& iface,
                                            int rPort, int localPort)
    : remoteAddress (remote), localInterface (iface), remotePort (rPort)
{
    // The header declares the address as plain bytes, so its size is checked here, where
    // sockaddr_in is known.
    static_assert (sizeof (remoteSockaddr) >= sizeof (sockaddr_in));

    auto s = std::make_unique<juce::DatagramSocket> (true);
    bool ok = s->getRawSocketHandle() >= 0 && s->setEnablePortReuse (true);

    // An interface text that is no IPv4 address would otherwise bind to
    // 255.255.255.255 (the framework's parse fails into that value).
    in_addr parsed {};
    if (localInterface.isNotEmpty() && inet_pton (AF_INET, localInterface.toRawUTF8(), &parsed) != 1)
        ok = false;

    if (ok)
        ok = localInterface.isEmpty() ? s->bindToPort (localPort) : s->bindToPort (localPort, localInterface);

    if (! ok)
    {
        XUtility::XwriteLogString (1, "XUDPClientConnection::XUDPClientConnection: Error binding to local port : "
                                          + juce::String (localPort));
        // The local socket object is destroyed on this return, which closes it; the member stays
        // null and valid stays false.
        return;
    }

    if (localInterface.isNotEmpty())
        interfaceIndex = XNetworkInterfaces::XgetInterfaceIndexOfAddress (localInterface);
    receiveBufferSize = XSocketWait::XrequestReceiveBuffer (s->getRawSocketHandle());

    // Handed over only after all steps succeeded, so a valid connection starts with a bound
    // socket.
    socket = std::move (s);
    valid = true;
}

XUDPClientConnection::~XUDPClientConnection() = default;

bool XUDPClientConnection::xcheckSize (int length)
{
    // 2048 bytes pass and 2049 are refused. Zero and negative lengths pass too; XsendMessage
    // treats them as nothing to send.
    if (length <= XMAX_MESSAGE_SIZE)
        return true;

    XUtility::XwriteLogString (1, "XUDPClientConnection->XsendMessage: Message size \"" + juce::String (length)
                                      + "\" exceed system maximum of \"" + juce::String (XMAX_MESSAGE_SIZE) + "\"");
    return false;
}

bool XUDPClientConnection::XsendMessage (const void* data, int length)
{
    if (! xcheckSize (length))
        return false;

    // Held through the wait for a writable socket as well, so xcheckIdle and XisValid on this
    // connection wait for a running send.
    const juce::ScopedLock sl (lock);

    if (! valid)
    {
        XUtility::XwriteLog (1, "XUDPClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    // Reset before the write, so ageing counts from the start of the last attempted send.
    idle = 0;
    int lastResult = 0;
    bool ok = true;
    const char* opening = "XUDPClientConnection->XsendMessage: Error writing UDP message to ";

    try
    {
        // With a length of 0 or less the loop is skipped and the call returns true without a
        // datagram.
        int remaining = juce::jmax (0, length);
        while (remaining > 0)
        {
            if (socket == nullptr)
            {
                ok = false;
                break;
            }
            const int handle = socket->getRawSocketHandle();
            const char* part = static_cast<const char*> (data) + (length - remaining);
            // Once the address is known the datagram is offered at once: a
            // socket with room takes it without a wait beforehand (a system
            // call per datagram); only a full one is waited for, as the first
            // send to a destination always is.
            lastResult = resolved && handle >= 0
                           ? XNetworkInterfaces::XsendDatagram (handle, remoteSockaddr, part, remaining,
                                                                interfaceIndex, localInterface, true)
                           : XNetworkInterfaces::XWOULD_BLOCK;
            if (lastResult == XNetworkInterfaces::XWOULD_BLOCK)
            {
                lastResult = 0;
                // A result other than 1 ends the send. lastResult was cleared just before, so the
                // log then shows error=0.
                if (handle >= 0 && XSocketWait::XwaitUntilWritable (handle, XSEND_WAIT_MS) != 1)
                {
                    ok = false;
                    break;
                }
                // Resolved once and kept: later sends reuse the stored address for the life of
                // this connection. A failed resolution becomes -1 below and inactivates the
                // connection.
                if (! resolved)
                    resolved = XNetworkInterfaces::XresolveIPv4 (remoteAddress, remotePort, remoteSockaddr);
                lastResult = resolved ? XNetworkInterfaces::XsendDatagram (handle, remoteSockaddr, part, remaining,
                                                                           interfaceIndex, localInterface)
                                      : -1;
            }
            if (lastResult <= 0)     // -1 failed; a datagram write never takes 0 of a non-empty message
            {
                ok = false;
                break;
            }
            // A 300-byte message taken whole leaves 0 and ends the loop; after a smaller result
            // the next pass starts at data + (length - remaining).
            remaining -= lastResult;
        }
    }
    catch (...)
    {
        ok = false;
        opening = "XUDPClientConnection->XsendMessage: Exception writing UDP message to ";
    }

    if (ok)
        return true;

    const auto target = remoteAddress + ":" + juce::String (remotePort);
    XUtility::XwriteLogString (1, juce::String (opening) + target + " to interface : " + localInterface
                                      + " : error=" + juce::String (lastResult));
    // Only the socket goes here. The object stays in the client's map until its users have
    // released it and xcheckIdle reports it.
    socket.reset();
    valid = false;
    XUtility::XwriteLogString (1, "XUDPClientConnection->XsendMessage: Error sending to UDP port " + target
                                      + " to interface : " + localInterface + "!! Inactivating the connection.");
    return false;
}

void XUDPClientConnection::xinactivate()
{
    const juce::ScopedLock sl (lock);
    socket.reset();
    valid = false;
}

bool XUDPClientConnection::xcheckIdle (int maxIdle)
{
    // Both locks are needed for one consistent decision. Where both are taken, lock comes before
    // useLock; keep that order to avoid a deadlock.
    const juce::ScopedLock sl (lock);
    const juce::ScopedLock ul (useLock);

    // Tested before valid, so a connection that failed is still not reported while a sender holds
    // it.
    if (useCount > 0)
        return false;
    if (! valid)
        return true;

    idle += XIDLE_STEP_MS;
    // With a limit of 2000, idle reads 1000 and 2000 on the first two ticks and the connection
    // stays; 3000 on the third closes it.
    if (idle > maxIdle)
    {
        socket.reset();
        valid = false;
        return true;
    }
    return false;
}

void XUDPClientConnection::xaddUse()
{
    const juce::ScopedLock ul (useLock);
    ++useCount;
}

void XUDPClientConnection::xreleaseUse()
{
    const juce::ScopedLock ul (useLock);
    // Must pair with exactly one xaddUse. A missing release keeps the count above zero, and
    // XstopClient would then wait without end.
    --useCount;
}

int XUDPClientConnection::XgetUseCount() const
{
    const juce::ScopedLock ul (useLock);
    return useCount;
}

bool XUDPClientConnection::XisValid() const
{
    const juce::ScopedLock sl (lock);
    return valid;
}

int XUDPClientConnection::XgetIdleMs() const
{
    const juce::ScopedLock sl (lock);
    return idle;
}

int XUDPClientConnection::XgetLocalPort() const
{
    const juce::ScopedLock sl (lock);
    // -1 stands for no socket: the bind failed, or the connection has since been inactivated.
    return socket != nullptr ? socket->getBoundPort() : -1;
}

int XUDPClientConnection::XgetReceiveBufferSize() const
{
    const juce::ScopedLock sl (lock);
    return receiveBufferSize;
}
