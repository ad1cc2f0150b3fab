/*
 * Takes one binary frame per datagram, checks it, lets the filters judge it and hands it to the
 * base class's processor pool. A datagram that fails a step is skipped and the loop waits for the
 * next one. The check keeps no state and needs no server object.
 */
#include "net/XUDPHalvorinServer.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"
#include "net/XUDPFraming.h"

XUDPHalvorinServer::XUDPHalvorinServer (int port, bool& bound, const juce::String& bindAddress)
    : XUDPServer (port, bound, bindAddress)
{
}

XUDPHalvorinServer::~XUDPHalvorinServer()
{
    // The base destructor expects a stopped thread, so run() must have ended before this
    // destructor returns.
    XThreadStop::XstopBounded (*this, XRECEIVE_WAIT_MS * 50);
}

int XUDPHalvorinServer::xcheckDatagram (const juce::uint8* data, int length)
{
    int frameSize = 0;
    switch (XUDPFraming::XcheckHalvorinDatagram (data, length, frameSize))
    {
        case XUDPFraming::XHalvorinCheck::ok:
            return frameSize;

        case XUDPFraming::XHalvorinCheck::badStartByte:
            // The byte is shown as a signed number, so 0xFF is logged as -1.
            XUtility::XwriteLogString (4, "XUDPHalvorinServer->run: Invalid Start Byte Read \""
                                              + juce::String ((int) (juce::int8) data[0]) + "\". Ignore message.");
            return 0;

        case XUDPFraming::XHalvorinCheck::tooShort:
            XUtility::XwriteLogString (4, "XUDPHalvorinServer->run: Message buffer \"" + juce::String (length)
                                              + "\" shorter than expected message size \"" + juce::String (frameSize)
                                              + "\". Ignore message.");
            return 0;
    }
    return 0;
}

void XUDPHalvorinServer::run()
{
    if (! xbeginReceiveLoop ("XUDPHalvorinServer"))
        return;

    juce::HeapBlock<juce::uint8> buffer ((size_t) XMAX_DATAGRAM, true);

    while (xkeepReceiving())
    {
        try
        {
            // The second test keeps a datagram that arrives during a stop from being dispatched.
            if (xwaitReadable (XRECEIVE_WAIT_MS) != 1 || ! xkeepReceiving())
                continue;

            const int n = xreadDatagram (buffer, XMAX_DATAGRAM);
            if (n <= 0)
                continue;

            // From here on only frameSize counts: bytes behind the frame are neither filtered nor
            // dispatched.
            const int frameSize = xcheckDatagram (buffer, n);
            if (frameSize <= 0 || xisFilteredOut (buffer, frameSize))
                continue;

            // The processor copies the frame before this returns, so the buffer is free for the
            // next read.
            xdispatchMessage (buffer, frameSize);
        }
        catch (...)
        {
            XUtility::XwriteLog (1, "XUDPHalvorinServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}
