#include "net/XUDPDorvanServer.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"
#include "net/XUDPFraming.h"

XUDPDorvanServer::XUDPDorvanServer (int port, bool& bound, const juce::String& bindAddress)
    : XUDPServer (port, bound, bindAddress)
{
}

XUDPDorvanServer::~XUDPDorvanServer()
{
    XThreadStop::XstopBounded (*this, XRECEIVE_WAIT_MS * 50);
}

void XUDPDorvanServer::run()
{
    if (! xbeginReceiveLoop ("XUDPDorvanServer"))
        return;

    XUDPFraming::XDorvanFrameBuffer buffer;

    while (xkeepReceiving())
    {
        try
        {
            const juce::uint8* frame = nullptr;
            int length = 0;

            if (buffer.XfindFrame (frame, length))
            {
                xdispatchMessage (frame, length);
                buffer.XdropFrame();
                continue;
            }

            // No complete frame: more bytes must come in this wait, or the buffered
            // ones are given up; a full buffer without a frame is given up at once.
            if (buffer.XisFull() || xwaitReadable (XRECEIVE_WAIT_MS) != 1)
            {
                buffer.Xclear();
                continue;
            }

            const int n = xreadDatagram (buffer.XfreeSpace(), buffer.XfreeSize());
            if (n <= 0)
                buffer.Xclear();
            else
                buffer.Xcommit (n);
        }
        catch (...)
        {
            XUtility::XwriteLog (1, "XUDPDorvanServer->run: Exception detected! Skipping message...");
            buffer.XdropFrame();
        }
    }

    xendReceiveLoop();
}
