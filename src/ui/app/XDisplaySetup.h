#pragma once

// On an X display without a window manager (a bare virtual display), the
// window-manager atoms the framework sets on its windows do not exist yet and
// setting them fails with an X error. This interns them once; with a window
// manager running it changes nothing. Call before the first window is made.
void XensureWindowManagerAtoms();
