#pragma once
#include "core/Juce.h"

// Receives generic-protocol messages: from the generic UDP server (context 1,
// on the server's thread) and from the generic TCP clients (context 0).
class XGenericProtocolListener
{
public:
    virtual ~XGenericProtocolListener() = default;

    virtual void XgenericMessageHandler (int context, const juce::String& remoteAddress, int port,
                                         const juce::uint8* data, int length) = 0;
};
