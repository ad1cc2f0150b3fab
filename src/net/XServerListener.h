#pragma once
#include "core/Juce.h"

class XTCPProcessor;

// How a UDP or TCP server reports to its owner (a device service, the
// generic-protocol engine, a control-logic input module). The handlers run on
// the servers' processor threads, several at once; owners guard their own
// state. Owners implement what they need and leave the rest empty.
class XServerListener
{
public:
    virtual ~XServerListener() = default;

    // A TCP processor was made for an accepted connection, before it starts.
    virtual void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int serverPort) = 0;
    // The processor was taken out of its server, before it goes to clean-up.
    virtual void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int serverPort) = 0;
    // A message read on a TCP connection; the handler may fill the reply.
    virtual void XtcpMessageHandler (int connectionId, juce::MemoryBlock& data, int length,
                                     juce::MemoryBlock& reply, int& replyLength, bool& handled) = 0;
    // A datagram; it occupies the first length bytes of the block.
    virtual void XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled) = 0;
};
