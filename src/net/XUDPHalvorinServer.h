#pragma once
#include "net/XUDPServer.h"

// The older family's UDP server (ports 10002, 10003 and 10006 in the product):
// one binary frame per datagram, 0x04 ... 0x05 with its size in the header.
// With filtering enabled (port 10006) the message filters may drop a frame.
class XUDPHalvorinServer : public XUDPServer
{
public:
    static constexpr int XMAX_DATAGRAM = 2048;

    XUDPHalvorinServer (int port, bool& bound, const juce::String& bindAddress = {});
    ~XUDPHalvorinServer() override;

    void run() override;

    // Checks one datagram as the loop does (with its level-4 lines) and returns
    // the frame size to hand on, 0 when the datagram is to be ignored.
    static int xcheckDatagram (const juce::uint8* data, int length);
};
