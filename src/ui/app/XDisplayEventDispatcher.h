#pragma once
#include "core/Juce.h"

// Hands the framework the X events that wait in Xlib's own queue.
//
// On X11 the framework's run loop takes events from the display connection
// only when the connection's socket has data. Some of its calls outside that
// step wait for the server and read, on the way, every event that has arrived
// meanwhile into Xlib's queue: destroying a window (a dialog, a pop-up menu or
// a drag image closed from a posted message) syncs with the server, and the
// expose events of the windows it uncovered land in the queue. The socket is
// then empty, so the loop sleeps until some other event arrives (the pointer
// moves, a key is pressed): until then what the closed window covered stays
// on the screen, although the message thread is idle.
//
// While a dispatcher lives, a short timer sends what waits in the output
// buffer (a paint's last image request, which nothing else would send before
// the next input), looks at Xlib's queue (without reading the socket) and,
// when events wait there, runs the framework's own handler of the
// connection, which takes and dispatches them all (XdispatchQueuedDisplayEvents).
// Without an X display it does nothing. Message thread only.
//
// The first dispatcher also keeps a window manager's repeated configure
// replies from closing a pop-up menu as it opens (see the .cpp).
class XDisplayEventDispatcher : private juce::Timer
{
public:
    static constexpr int XCHECK_PERIOD_MS = 20;

    XDisplayEventDispatcher();
    ~XDisplayEventDispatcher() override;

    // Dispatches the events already read from the connection; returns how
    // many were waiting (0 without a display).
    int XdispatchQueuedEvents();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (XDisplayEventDispatcher)
};
