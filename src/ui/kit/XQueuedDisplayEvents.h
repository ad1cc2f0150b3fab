#pragma once
#include "core/Juce.h"

// Hands the framework the X events that wait in Xlib's own queue.
//
// On X11 the framework's run loop takes events from the display connection
// only when the connection's socket has data. Many of its calls outside that
// step wait for the server (a window's state asked for by isShowing(), a
// focus request, a paint, a window destroyed) and read, on the way, every
// event that has arrived meanwhile into Xlib's queue. The socket is then
// empty, and those events wait until something else writes to it: a window
// manager's frame, configure and focus events for a window just shown can
// wait there for good, the window's place and focus never learnt.
//
// Sends what waits in the output buffer, looks at Xlib's queue (without
// reading the socket) and, when events wait there, runs the framework's own
// handler of the connection, which takes and dispatches them all. Returns how
// many were waiting (0 without an X display). Message thread only; the events
// are dispatched before it returns, so a component may be gone after it.
int XdispatchQueuedDisplayEvents();
