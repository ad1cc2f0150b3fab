/*
 * Receives datagrams for one device and cuts them into messages as its description says. The two
 * marker framings collect bytes in the frame buffer over several passes, while whole-datagram
 * framing reads straight into the message and leaves that buffer alone. Each message goes to the
 * listeners on the server thread itself, so a slow listener delays the next read while the reader
 * thread keeps queueing.
 */
#include "net/XUDPGenericServer.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"
#include "net/XUDPFraming.h"

struct XUDPGenericServer::FrameBuffer : XUDPFraming::XGenericFrameBuffer
{
};

XUDPGenericServer::XUDPGenericServer (const juce::String& remote, int port, const XGenericFraming* d,
                                      bool& bound, const juce::String& bindAddress)
    : XUDPServer (port, bound, bindAddress),
      buffer (std::make_unique<FrameBuffer>()),
      remoteAddress (remote),
      description (d)
{
}

XUDPGenericServer::~XUDPGenericServer()
{
    // run() uses members of this class, which are gone once the base destructor starts, so the
    // thread has to end here. The bound is 50 receive waits, 1000 ms at 20 ms each.
    XThreadStop::XstopBounded (*this, XRECEIVE_WAIT_MS * 50);
}

void XUDPGenericServer::XaddGenericProtocolListener (XGenericProtocolListener* listener)
{
    if (listener != nullptr)
        genericListeners.addIfNotAlreadyThere (listener);
}

void XUDPGenericServer::run()
{
    // false keeps this server off the network timer, whose callback only looks after the processor
    // pool and its drop log.
    if (! xbeginReceiveLoop ("XUDPGenericServer", false))
        return;

    juce::HeapBlock<juce::uint8> message ((size_t) XBUFFER_SIZE, true);
    const int frameType = description != nullptr ? description->frameType : 0;

    while (xkeepReceiving())
    {
        try
        {
            int length = 0;
            switch (frameType)
            {
                case XGenericFraming::XFRAME_WHOLE:      length = xreadNextIPFramingMessage (message); break;
                case XGenericFraming::XFRAME_STOP:       length = xreadNextStopFramingMessage (message); break;
                case XGenericFraming::XFRAME_START_STOP: length = xreadNextStartStopFramingMessage (message); break;
                // The wait keeps the loop from spinning; the queue is left unread.
                default:                                             wait (XRECEIVE_WAIT_MS); break;
            }

            // The listeners share one block of memory that the next message overwrites, so a
            // listener that needs the bytes later must copy them.
            if (length > 0)
                for (int i = genericListeners.size(); --i >= 0;)
                    genericListeners.getUnchecked (i)->XgenericMessageHandler (1, remoteAddress, XgetPort(), message, length);
        }
        catch (...)
        {
            // An exception from one listener also ends the round for those not yet called; the
            // loop then goes on with the next message.
            XUtility::XwriteLog (1, "XUDPGenericServer->run: Exception detected! Skipping message...");
        }
    }

    buffer->Xclear();
    xendReceiveLoop();
}

// One wait (20 ms); when readable, one datagram into the free space.
bool XUDPGenericServer::xwaitAndAppend()
{
    if (xwaitReadable (XRECEIVE_WAIT_MS) != 1)
        return false;
    // A datagram longer than the free space is lost whole and leaves the held bytes unchanged:
    // with 100 bytes free, one of 150 bytes gives -1.
    const int n = xreadDatagram (buffer->XfreeSpace(), buffer->XfreeSize());
    if (n <= 0)
        return false;
    buffer->Xcommit (n);
    return true;
}

int XUDPGenericServer::xreadNextIPFramingMessage (juce::uint8* out)
{
    try
    {
        if (! xkeepReceiving())
        {
            buffer->Xclear();
            return 0;
        }
        if (xwaitReadable (XRECEIVE_WAIT_MS) != 1)
            return 0;
        // Turns the -1 of a failed read, or of a datagram over 1024 bytes, into 0, which run()
        // takes as no message.
        return juce::jmax (0, xreadDatagram (out, XBUFFER_SIZE));
    }
    catch (...)
    {
        XUtility::XwriteLog (1, "XUDPGenericServer::xreadNextIPFramingMessage: Exception detected! Skipping message...");
        return 0;
    }
}

int XUDPGenericServer::xreadNextStopFramingMessage (juce::uint8* out)
{
    try
    {
        if (! xkeepReceiving())
        {
            buffer->Xclear();
            return 0;
        }
        // The result does not matter: the take below also works on bytes kept from earlier passes.
        xwaitAndAppend();
        int length = 0;
        buffer->XtakeStopMessage (description->stopBytes, description->stopLength, out, length);
        return length;
    }
    catch (...)
    {
        XUtility::XwriteLog (1, "XUDPGenericServer::xreadNextStopFramingMessage: Exception detected! Skipping message...");
        return 0;
    }
}

int XUDPGenericServer::xreadNextStartStopFramingMessage (juce::uint8* out)
{
    try
    {
        if (! xkeepReceiving())
        {
            buffer->Xclear();
            return 0;
        }
        xwaitAndAppend();

        using Outcome = XUDPFraming::XGenericFrameBuffer::Outcome;
        int length = 0;
        auto outcome = buffer->XtakeStartStopMessage (description->startBytes, description->startLength,
                                                      description->stopBytes, description->stopLength, out, length);
        if (outcome == Outcome::needMore)
        {
            // Gives a split frame one more wait. Starting from an empty buffer, a frame in two
            // datagrams is completed if the second comes within 20 ms; one in three is thrown away
            // below.
            xwaitAndAppend();
            outcome = buffer->XtakeStartStopMessage (description->startBytes, description->startLength,
                                                     description->stopBytes, description->stopLength, out, length);
            if (outcome == Outcome::needMore)
            {
                buffer->Xclear();
                return 0;
            }
        }
        return outcome == Outcome::message ? length : 0;
    }
    catch (...)
    {
        XUtility::XwriteLog (1, "XUDPGenericServer::xreadNextStartStopFramingMessage: Exception detected! Skipping message...");
        return 0;
    }
}
