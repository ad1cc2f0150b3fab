#pragma once
#include "core/Juce.h"

// How a pooled processor hands a message to the server that created it. The
// UDP and TCP servers implement it; the last argument of both handlers is a
// result flag that the servers do not read back.
class XServerProcessListener
{
public:
    virtual ~XServerProcessListener() = default;

    // A message read on a TCP connection; the handler may fill the reply.
    virtual void XincomingTCPMessageHandler (int connectionId, juce::MemoryBlock& data, int length,
                                             juce::MemoryBlock& reply, int& replyLength, bool& handled) = 0;
    // A datagram; it occupies the first length bytes of the block.
    virtual void XincomingUDPMessageHandler (juce::MemoryBlock& data, int length, bool& handled) = 0;
};
