/*
 * Runs a request and its reply on the calling thread, holding the connection's lock throughout so
 * that two exchanges cannot mix. Old input is discarded if asked, the message is sent, and the
 * reply is gathered in short passes. A failed send, a short reply or an exception closes the
 * connection.
 */
#include "net/XTCPClientConnection.h"
#include "core/util/XUtility.h"
#include "net/XSocketWait.h"
#include <cerrno>
#include <sys/socket.h>

XTCPClientConnection::XTCPClientConnection (const juce::String& h, int p)
    : XTCPClientConnectionBase (h, p)
{
    xconnect();
}

void XTCPClientConnection::xflushPending()
{
    char discard[XFLUSH_CHUNK];
    while (XSocketWait::XwaitUntilReadable (xhandle(), 0) == 1)
    {
        const auto n = ::recv (xhandle(), discard, sizeof (discard), MSG_DONTWAIT);
        // A short read means the input is drained. The cast keeps the comparison signed, so that
        // an error result of -1 also ends the loop.
        if (n < (ssize_t) sizeof (discard))
            break;
    }
}

int XTCPClientConnection::XsendMessageAndGetReply (const void* message, int messageLength, void* reply, int replyCapacity,
                                                   bool flushFirst, bool stopAtTerminator, juce::uint8 terminator,
                                                   int replyTimeoutMs)
{
    const juce::ScopedLock sl (connectionLock);

    if (! active)
    {
        XUtility::XwriteLog (1, "XTCPClientConnection->XsendMessageAndGetReply: Connective already inactive. Waiting for cleanup");
        return 0;
    }

    try
    {
        if (flushFirst && xisSocketConnected())
            xflushPending();

        if (! XsendMessage (message, messageLength))
        {
            xcloseConnection();
            XUtility::XwriteLog (1, "XTCPClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
            return -1;
        }

        auto* bytes = static_cast<juce::uint8*> (reply);
        // With no capacity the loop is skipped and 0 is returned right after the send.
        const int capacity = juce::jmax (0, replyCapacity);
        int received = 0;
        int elapsed = 0;
        int lastRead = 0;
        // Looks only at the last byte received so far; the received > 0 test guards the index.
        const auto terminated = [&] { return stopAtTerminator && received > 0 && bytes[received - 1] == terminator; };

        while (received < capacity && lastRead >= 0 && ! terminated() && elapsed < replyTimeoutMs)
        {
            if (socket != nullptr && socket->isConnected()
                && XSocketWait::XwaitUntilReadable (xhandle(), XREPLY_PASS_MS) == 1)
            {
                // Appends behind the earlier bytes and asks for no more than the space left, so
                // received cannot pass capacity.
                const auto n = ::recv (xhandle(), bytes + received, (size_t) (capacity - received), MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                    lastRead = -1;                 // the peer closed or the socket failed
                else if (n > 0)
                    received += (int) n;
            }
            // Each pass costs 20 ms of the limit however long it took, so 55000 ms allows 2750
            // passes.
            elapsed += XREPLY_PASS_MS;
            idle = 0;
        }

        // Tested before the time-out is reported, so a reply completed in the last pass still
        // counts.
        if (received == capacity || terminated())
            return received;

        XUtility::XwriteLogString (1, "XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only "
                                          + juce::String (received) + " bytes read");
        xcloseConnection();
        return received;
    }
    catch (...)
    {
        xcloseConnection();
        XUtility::XwriteLog (1, "XTCPClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
        return -1;
    }
}
