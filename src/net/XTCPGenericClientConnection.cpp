/*
 * Adds a protocol's framing to the pooled connection: the frame type picks the reader in
 * xreadNextMessage, which serves both the reader thread and a request waiting for its reply.
 * connectionLock keeps those two from reading at the same time.
 */
#include "net/XTCPGenericClientConnection.h"
#include "core/util/XUtility.h"

XTCPGenericClientConnection::XTCPGenericClientConnection (const juce::String& h, int p, const XGenericFraming* f,
                                                          std::atomic<int>* live)
    : XTCPFramedClientConnection ("TCP_Generic_", h, p, live),
      framing (f)
{
    xconnect();

    const juce::ScopedLock sl (connectionLock);
    // Checked after connecting, so the socket is already open and has to be closed and dropped
    // here.
    if (active && framing == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPGenericClientConnection->XTCPClientConnection: Null framing type! Abort!");
        active = false;
        socket->close();
        socket.reset();
    }
    // The base class starts with stop true; it is lowered only for an active connection, so
    // XisStopped holds for one that failed to connect.
    stop = ! active;
}

int XTCPGenericClientConnection::xreadNextMessage (juce::uint8* out, int timeoutMs)
{
    if (framing == nullptr)
        return -1;
    switch (framing->frameType)
    {
        case XGenericFraming::XFRAME_START_STOP:
            return xreadNextStartStopFramingMessage (out, timeoutMs, framing->startBytes.get(), framing->startLength,
                                                     framing->stopBytes.get(), framing->stopLength);
        case XGenericFraming::XFRAME_STOP:
            return xreadNextStopFramingMessage (out, timeoutMs, framing->stopBytes.get(), framing->stopLength);
        case XGenericFraming::XFRAME_WHOLE:
            return xreadNextIPFramingMessage (out, timeoutMs);
        default:
            return -1;
    }
}

int XTCPGenericClientConnection::XsendMessageAndGetReply (const void* data, int length, juce::uint8* reply, int timeoutMs)
{
    // Held from the send to the end of the read, so the reader thread cannot take the reply first.
    const juce::ScopedLock sl (connectionLock);
    if (! active)
    {
        XUtility::XwriteLog (1, "XTCPGenericClientConnection->XsendMessageAndGetReply: Connective already inactive. Waiting for cleanup");
        return -1;
    }

    try
    {
        if (! XsendMessage (data, length))
        {
            xcloseConnection();
            XUtility::XwriteLog (1, "XTCPGenericClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
            return -1;
        }

        const int n = xreadNextMessage (reply, timeoutMs);
        if (n <= 0)
        {
            // After a timeout the reply may still be on its way; closing keeps it from being taken
            // as the answer to the next request.
            xcloseConnection();
            XUtility::XwriteLog (1, "XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");
            return -1;
        }
        return n;
    }
    catch (...)
    {
        xcloseConnection();
        XUtility::XwriteLog (1, "XTCPGenericClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
        return -1;
    }
}
