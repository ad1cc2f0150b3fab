#include "ui/kit/XQueuedDisplayEvents.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>
 #undef KeyPress
 // The framework's X window system (its display connection) and its run
 // loop's entry for a connection's handler.
 #include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

int XdispatchQueuedDisplayEvents()
{
   #if JUCE_LINUX
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system == nullptr)
        return 0;
    ::Display* display = system->getDisplay();
    if (display == nullptr)
        return 0;

    int waiting = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // A paint's last image request may still sit in the output buffer
        // (nothing else sends it until the next input): sent now.
        XFlush (display);
        // Only what Xlib holds already: no read from the socket.
        waiting = XEventsQueued (display, QueuedAlready);
    }
    if (waiting > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
    return waiting;
   #else
    return 0;
   #endif
}
