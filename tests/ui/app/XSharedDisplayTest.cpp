#include "support/TestEnvironment.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>

// Test processes share one display: asking the server about a window another
// process has just closed must fail quietly, not end the process.
TEST (SharedDisplay, aQueryAboutAWindowThatIsGoneFailsWithoutEndingTheProcess)
{
    ::Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);

    const auto root = DefaultRootWindow (display);
    const auto window = XCreateSimpleWindow (display, root, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (display, window);
    XSync (display, False);

    ::Window rootOut = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    const auto status = XQueryTree (display, window, &rootOut, &parent, &children, &count);
    XSync (display, False);

    EXPECT_EQ (status, 0);
    if (children != nullptr)
        XFree (children);
    XCloseDisplay (display);
}
#endif
