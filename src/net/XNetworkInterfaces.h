#pragma once
#include "core/Juce.h"

// The local network interfaces, as the per-interface UDP sends need them. On
// Linux, binding a socket to an interface's address does not choose the
// interface a datagram to 255.255.255.255 leaves by; the send names it
// (IP_PKTINFO) instead.
struct XNetworkInterfaces
{
    // The index of the interface that owns the IPv4 address (dotted text), and
    // its name; 0 when no interface has it.
    static int XgetInterfaceIndexOfAddress (const juce::String& address, juce::String* name = nullptr);

    // Resolves a host name or IPv4 text to a socket address (IPv4); false when
    // it cannot be resolved. Out is a sockaddr_in.
    static bool XresolveIPv4 (const juce::String& host, int port, void* sockaddrInOut);

    // Sends one datagram from the socket to the resolved address, through the
    // interface of that index with that source address when the index is above
    // 0. Returns the bytes written or -1. Asked not to wait, a socket without
    // room for the datagram sends nothing and gives XWOULD_BLOCK.
    static constexpr int XWOULD_BLOCK = -2;
    static int XsendDatagram (int handle, const void* sockaddrIn, const void* data, int length,
                              int interfaceIndex, const juce::String& sourceAddress, bool withoutWaiting = false);
};
