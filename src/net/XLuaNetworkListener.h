#pragma once
#include "core/Juce.h"

// Receives what the Lua driver host's TCP client reads for a script: the
// client's connection events and its messages (client id, bytes, length).
// The driver processor implements it.
class XLuaNetworkListener
{
public:
    virtual ~XLuaNetworkListener() = default;

    virtual void XluaConnectionCreated (int clientID, const juce::String& host, int port) = 0;
    virtual void XluaConnectionRemoved (int clientID, const juce::String& host, int port) = 0;
    virtual void XluaConnectionFailed (int clientID, const juce::String& host, int port) = 0;
    virtual void XluaMessageReceived (int clientID, const juce::uint8* data, int length) = 0;
    virtual void XluaSendFailed (int clientID, const juce::String& host, int port) = 0;
};
