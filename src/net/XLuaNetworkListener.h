#pragma once
#include "core/Juce.h"

// What the network objects a Lua driver opens report to their owner: TCP
// server connections created and closed, messages of a TCP server, data of a
// TCP client and of a UDP server.
class XLuaNetworkListener
{
public:
    virtual ~XLuaNetworkListener() = default;
    virtual void XTCPServerConnectionCreated (int serverId, int connectionId, int value1, int value2) = 0;
    virtual void XTCPServerConnectionClosed (int serverId, int connectionId, int value1, int value2) = 0;
    virtual void XTCPServerMessageReceived (int serverId, int connectionId, const void* data, int length) = 0;
    virtual void XTCPClientDataReceived (int clientId, const void* data, int length) = 0;
    virtual void XUDPServerDataReceived (int serverId, const void* data, int length) = 0;
};
