#pragma once

namespace morixtest
{
    // Switches the automatic key repeat of the test's X display off (once per
    // process; a display keeps the setting). A key that xdotool presses and
    // releases must count once even when a loaded machine delays the release
    // past the repeat delay.
    void switchOffKeyRepeat();
}
