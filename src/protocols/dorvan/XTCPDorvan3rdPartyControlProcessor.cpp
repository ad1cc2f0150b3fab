#include "protocols/dorvan/XTCPDorvan3rdPartyControlProcessor.h"
#include "net/XTCPServer.h"

namespace
{
    constexpr juce::uint8 kCR = 0x0D;

    const bool registered = XTCPServer::XregisterProcessorType (XTCPServer::XPROCESSOR_3RD_PARTY_CONTROL,
        [] (juce::StreamingSocket* connection, XServerProcessListener* server, int port, XHandlerGatePtr gate) -> XTCPProcessor*
        {
            return new XTCPDorvan3rdPartyControlProcessor (connection, server, port, std::move (gate));
        });
}

XDorvan3rdPartyLineFramer::XDorvan3rdPartyLineFramer()
    : XTCPStreamFramer (XBASE_BUFFER_BYTES, XBASE_BUFFER_BYTES, XMAX_LINE_BYTES)
{
    juce::ignoreUnused (registered);
}

XTCPStreamFramer::Outcome XDorvan3rdPartyLineFramer::XnextMessage()
{
    if (fill == 0)
        return Outcome::needMore;

    int first = 0;
    while (first < fill && xbytes()[first] == kCR)
        ++first;
    if (first == fill)
    {
        XclearInput();
        return Outcome::needMore;
    }
    if (first > 0)
    {
        xdropFront (first);
        scanned = 0;
    }

    const int end = xfind (kCR, juce::jmax (1, scanned));
    if (end >= 0)
    {
        messageLength = end + 1;
        return Outcome::message;
    }

    scanned = fill;
    if (fill >= (int) input.getSize() && ! xdoubleInput())
        return Outcome::tooLong;
    return Outcome::needMore;
}

void XDorvan3rdPartyLineFramer::XmessageDone()
{
    // The CR stays in front; the next round skips it.
    xdropFront (messageLength - 1);
    messageLength = 0;
    scanned = 0;
    xshrinkAfterMessage();
}

void XTCPDorvan3rdPartyControlProcessor::run()
{
    XDorvan3rdPartyLineFramer framer;
    xrunFramedLoop (framer, "XTCPDorvan3rdPartyControlProcessor");
}
