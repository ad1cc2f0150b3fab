#include "ui/app/XDisplaySetup.h"
#include "core/Juce.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>
#endif

void XensureWindowManagerAtoms()
{
   #if JUCE_LINUX
    static bool done = false;
    if (done)
        return;
    done = true;

    if (::getenv ("DISPLAY") == nullptr)
        return;

    // The connection stays open for the life of the process, so that the
    // server keeps the atoms even when it resets after its last client.
    // A virtual display that has just lost its last client resets itself and
    // refuses connections for a moment; try again briefly before giving up.
    static ::Display* display = nullptr;
    for (int attempt = 0; attempt < 50 && display == nullptr; ++attempt)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            juce::Thread::sleep (20);
    }
    if (display == nullptr)
        return;

    const char* names[] = {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
        "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION",
        "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE",
        "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE",
        "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
        "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT",
    };
    for (auto* n : names)
        XInternAtom (display, n, False);
    XFlush (display);
   #endif
}
