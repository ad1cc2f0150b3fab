#pragma once

// May veto a datagram before a server dispatches it (the server asks its filters
// only when filtering is enabled). Source is 0 for datagrams.
class XMessageFilterListener
{
public:
    virtual ~XMessageFilterListener() = default;

    // Sets drop to true to discard the message.
    virtual void XfilterMessage (int source, const void* data, int length, bool& drop) = 0;
};
