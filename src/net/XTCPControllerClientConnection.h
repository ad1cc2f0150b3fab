#pragma once
#include "net/XTCPFramedClientConnection.h"

// A connection of the controller client: whatever one read delivers is one
// message.
class XTCPControllerClientConnection : public XTCPFramedClientConnection
{
public:
    // Connects (3000 ms); XisActive tells whether that worked.
    XTCPControllerClientConnection (const juce::String& host, int port, std::atomic<int>* liveCount = nullptr);

    int xreadNextMessage (juce::uint8* out, int timeoutMs) override { return xreadNextIPFramingMessage (out, timeoutMs); }

protected:
    juce::String xclassName() const override { return "XTCPControllerClientConnection"; }
};
