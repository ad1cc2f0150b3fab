#pragma once
#include "net/XUDPServer.h"

// The serial-to-Ethernet adapter's UDP server (port 1500 in the product): reads
// at most 100 bytes and hands on datagrams of exactly 35 bytes; others are
// ignored without a log line.
class XUDPKovraServer : public XUDPServer
{
public:
    static constexpr int XDEFAULT_PORT = 1500;
    static constexpr int XMAX_DATAGRAM = 100;
    static constexpr int XMESSAGE_SIZE = 35;

    XUDPKovraServer (int port, bool& bound, const juce::String& bindAddress = {});
    ~XUDPKovraServer() override;

    void run() override;
};
