/*
 * Registers a factory with the TCP server that creates this processor for a 3rd-party control
 * connection. Its run loop cuts the incoming stream into CR-terminated messages with a framer that
 * lives as long as the run.
 */
#include "protocols/dorvan/XTCPDorvan3rdPartyControlProcessor.h"
#include "net/XTCPServer.h"

namespace
{
    const bool registeredTCPDorvan3rdPartyControlProcessor = XTCPServer::XregisterProcessorType (XTCPServer::XPROCESSOR_3RD_PARTY_CONTROL,
        [] (juce::StreamingSocket* connection, XServerProcessListener* server, int port, XHandlerGatePtr gate) -> XTCPProcessor*
        {
            return new XTCPDorvan3rdPartyControlProcessor (connection, server, port, std::move (gate));
        });
}

XDorvan3rdPartyLineFramer::XDorvan3rdPartyLineFramer()
    : XTCPCRTerminatedFramer (XBASE_BUFFER_BYTES, XBASE_BUFFER_BYTES, XMAX_LINE_BYTES)
{
    juce::ignoreUnused (registeredTCPDorvan3rdPartyControlProcessor);
}

int XDorvan3rdPartyLineFramer::xfindMessageStart() const
{
    // Only the first fill bytes are input; -1 means there are none or all are CR.
    for (int i = 0; i < fill; ++i)
        if (xbytes()[i] != kCR)
            return i;
    return -1;
}

void XTCPDorvan3rdPartyControlProcessor::run()
{
    XDorvan3rdPartyLineFramer framer;
    xrunFramedLoop (framer, "XTCPDorvan3rdPartyControlProcessor");
}
