#pragma once
#include "net/XTCPControllerClientConnection.h"
#include "net/XTCPFramedClient.h"

// The byte streams of the control-logic TCP outputs to outside controllers:
// one XTCPControllerClientConnection thread per host and port, whatever one
// read delivers going to the listeners as one message. No request waits for a
// reply.
class XTCPControllerClient : public XTCPFramedClient
{
public:
    XTCPControllerClient();
    ~XTCPControllerClient() override;

    // A connection with its use count raised (hand it back with
    // xreleaseConnection) and its thread started, or null.
    XTCPControllerClientConnection* xgetConnection (const juce::String& host, int port, bool closeWhenIdle,
                                                    bool create, bool* created = nullptr);

    // Opens the connection when needed; created tells whether this send did.
    bool XsendMessage (const juce::String& host, int port, bool closeWhenIdle, const void* data, int length,
                       bool* created = nullptr);

    // Whether a connection for the host and port stands; never opens one.
    bool XisConnected (const juce::String& host, int port, bool closeWhenIdle);
};
