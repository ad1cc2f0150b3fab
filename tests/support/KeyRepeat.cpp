/*
 * Turns key repeat off over a short-lived X connection, once per process; without a display, it
 * does nothing.
 */
#include "support/KeyRepeat.h"
#include <X11/Xlib.h>
#include <mutex>

void morixtest::switchOffKeyRepeat()
{
    static std::once_flag once;
    std::call_once (once, []
    {
        if (auto* display = XOpenDisplay (nullptr))
        {
            XAutoRepeatOff (display);
            XSync (display, False);
            XCloseDisplay (display);
        }
    });
}
