/*
 * Reads datagrams and passes those of the one accepted length to the processor pool without
 * looking at their content.
 */
#include "net/XUDPKovraServer.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"

XUDPKovraServer::XUDPKovraServer (int port, bool& bound, const juce::String& bindAddress)
    : XUDPServer (port, bound, bindAddress)
{
}

XUDPKovraServer::~XUDPKovraServer()
{
    XThreadStop::XstopBounded (*this, XRECEIVE_WAIT_MS * 50);
}

void XUDPKovraServer::run()
{
    if (! xbeginReceiveLoop ("XUDPKovraServer"))
        return;

    juce::uint8 buffer[XMAX_DATAGRAM];

    while (xkeepReceiving())
    {
        try
        {
            if (xwaitReadable (XRECEIVE_WAIT_MS) != 1 || ! xkeepReceiving())
                continue;

            // A datagram over 100 bytes is not cut short but read as -1, so its first bytes can
            // never pass for a message.
            if (xreadDatagram (buffer, XMAX_DATAGRAM) == XMESSAGE_SIZE)
                xdispatchMessage (buffer, XMESSAGE_SIZE);
        }
        catch (...)
        {
            XUtility::XwriteLog (1, "XUDPKovraServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}
