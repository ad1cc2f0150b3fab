/*
 * Receives datagrams on its own thread and hands each one whole to the base class's dispatch, with
 * no framing across datagrams. The loop waits for a bounded time, so it regularly returns to the
 * stop test. Wait errors, read errors and exceptions are logged and the loop goes on.
 */
#include "net/XUDPControllerServer.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"

XUDPControllerServer::XUDPControllerServer (int port, bool& bound, const juce::String& bindAddress)
    : XUDPServer (port, bound, bindAddress)
{
}

XUDPControllerServer::~XUDPControllerServer()
{
    // Stopped here rather than left to the base, because run belongs to this class and must not
    // outlive its part of the object.
    XThreadStop::XstopBounded (*this, XRECEIVE_WAIT_MS * 50);
}

bool XUDPControllerServer::XsendMessage (const juce::String& address, int remotePort, const void* data, int length)
{
    // The base's steps and lines under this server's name, without the closing line.
    return xsendLogged ("XUDPControllerServer", address, remotePort, data, length, false);
}

void XUDPControllerServer::run()
{
    if (! xbeginReceiveLoop ("XUDPControllerServer"))
        return;

    juce::HeapBlock<juce::uint8> buffer ((size_t) XMAX_DATAGRAM, true);

    while (xkeepReceiving())
    {
        try
        {
            const int ready = xwaitReadable (XRECEIVE_WAIT_MS);
            if (ready < 0)
            {
                XUtility::XwriteLog (1, "XUDPControllerServer->run: ***** UDP socket wait error ***** !");
                wait (XERROR_PAUSE_MS);
                continue;
            }
            // A stop may have come during the wait, so the test is repeated before reading.
            if (ready == 0 || ! xkeepReceiving())
                continue;

            // A result of 0 is passed over silently: nothing is dispatched and nothing logged.
            const int n = xreadDatagram (buffer, XMAX_DATAGRAM);
            if (n > 0)
                xdispatchMessage (buffer, n);
            else if (n < 0)
                XUtility::XwriteLog (1, "XUDPControllerServer->run: ***** UDP socket read error ***** !");
        }
        catch (...)
        {
            XUtility::XwriteLog (1, "XUDPControllerServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}
