#pragma once

// Receives the network tick: one call every 1000 ms on the message thread from
// XNetworkTimerManager. A listener is removed from the manager before it is
// destroyed; the manager holds plain pointers.
class XNetworkTimerListener
{
public:
    virtual ~XNetworkTimerListener() = default;

    // The tick. Runs with the timer manager's lock held: it must not wait for a
    // thread that may at that moment be registering or unregistering a listener.
    virtual void timerCallback() = 0;
};
