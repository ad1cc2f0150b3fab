#pragma once
#include "net/XUDPServer.h"

// The current family's UDP server (port 19153 in the product): text frames from
// ESC to CR, several per datagram allowed, a frame may span datagrams that
// follow each other within one 20 ms wait. Bytes outside frames are dropped.
class XUDPDorvanServer : public XUDPServer
{
public:
    static constexpr int XDEFAULT_PORT = 19153;

    XUDPDorvanServer (int port, bool& bound, const juce::String& bindAddress = {});
    ~XUDPDorvanServer() override;

    void run() override;
};
