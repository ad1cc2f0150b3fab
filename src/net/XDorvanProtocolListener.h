#pragma once
#include "core/Juce.h"

// Receives the current family's frames that a TCP connection delivers: every
// frame of an asynchronous (update) connection, and the replies to the
// keep-alives of a request connection. Called on the connection's thread,
// last registered listener first; the frame lies at the start of the block.
class XDorvanProtocolListener
{
public:
    virtual ~XDorvanProtocolListener() = default;

    virtual void XdorvanMessageHandler (juce::int64 deviceID, const juce::String& host, int port,
                                        juce::MemoryBlock& frame, int length) = 0;
};
