#pragma once
#include "net/XUDPServer.h"

// The UDP server of the control-logic UDP input modules: whole datagrams of up
// to 1024 bytes. Its own XsendMessage answers from the server's socket.
class XUDPControllerServer : public XUDPServer
{
public:
    static constexpr int XMAX_DATAGRAM = 1024;
    // Pause after a failed wait, so that a broken socket does not spin the loop.
    static constexpr int XERROR_PAUSE_MS = 20;

    XUDPControllerServer (int port, bool& bound, const juce::String& bindAddress = {});
    ~XUDPControllerServer() override;

    // As XUDPServer::XsendMessage, with this server's own log texts.
    bool XsendMessage (const juce::String& address, int remotePort, const void* data, int length);

    void run() override;
};
