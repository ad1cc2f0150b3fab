#!/bin/sh
# The built application on a display of its own, in a private network
# namespace (loopback up plus 10.99.0.1/24) with a fresh HOME and a window
# manager: the window's
# title and size as the X server reports them, the first run's start-up
# dialog and its "Network View" choice, the network view with its header line
# and no tiles, a root screenshot of the menu bar, then SIGINT: the
# application must end by itself and leave the settings (region 6, the
# start-up dialog still on for the next start) and the device links in its
# data folder.
#
# usage: check_console_binary.sh <MorixConsole> <output folder>
set -u
. "$(dirname "$0")/console_binary_common.sh"

console_enter_namespace "$@"

console_start_display
console_start_app "$BIN"
console_wait_main_window
sleep 1

# Looked up once more: the window may have been made anew meanwhile.
WIN=$(xdotool search --onlyvisible --name '^Morix Console$' 2>/dev/null | tail -n 1 || true)
[ -n "$WIN" ] || fail "the window titled Morix Console went away"
TITLE=$(xdotool getwindowname "$WIN") || fail "no title for window $WIN"
[ "$TITLE" = "Morix Console" ] || fail "title '$TITLE'"
GEOMETRY=$(xdotool getwindowgeometry --shell "$WIN") || fail "no geometry for window $WIN"
eval "$GEOMETRY"
echo "window $WIN: ${WIDTH}x${HEIGHT} at $X,$Y"
# Full screen on the 1280 x 800 display.
[ "$WIDTH" -eq 1280 ] || fail "width $WIDTH"
# The native title bar of the window manager takes the rest of the height.
[ "$HEIGHT" -ge 740 ] && [ "$HEIGHT" -le 800 ] || fail "height $HEIGHT"

# The first run on a computer shows the start-up dialog over the window; its
# third choice, Start "Network View" (a 150 x 30 button at 50, 245 in the
# dialog), closes it.
STARTUP=""
i=0
while [ -z "$STARTUP" ]; do
    STARTUP=$(xdotool search --onlyvisible --name 'Application Startup$' 2>/dev/null | head -n 1 || true)
    [ -n "$STARTUP" ] && break
    i=$((i + 1)); [ $i -le 1200 ] || fail "no start-up dialog within 120 s of the first start"
    sleep 0.1
done
sleep 0.5
import -window root "$OUT/console_start_up.png" || fail "no screenshot of the display"
attempt=0
while xdotool search --onlyvisible --name 'Application Startup$' >/dev/null 2>&1; do
    attempt=$((attempt + 1)); [ $attempt -le 10 ] || fail "Start \"Network View\" did not close the start-up dialog"
    STARTUP=$(xdotool search --onlyvisible --name 'Application Startup$' 2>/dev/null | head -n 1 || true)
    [ -n "$STARTUP" ] && xdotool mousemove --window "$STARTUP" 125 260 sleep 0.3 click 1 2>/dev/null || true
    i=0
    while [ $i -lt 30 ] && xdotool search --onlyvisible --name 'Application Startup$' >/dev/null 2>&1; do
        i=$((i + 1)); sleep 0.1
    done
done

# A new user's first screen once start-up is through: the network view,
# its grey header line drawn below the menu bar, and no device tile under it
# (the namespace has no devices). On a loaded machine the window may still
# be drawn anew at its full size when the header shows: the view is judged
# once the window covers the display's lower right corner (the display's own
# background is black).
i=0
while :; do
    import -window root "$OUT/console_network_view.png" || fail "no screenshot of the display"
    HEADER=$(convert "$OUT/console_network_view.png" -crop 460x14+22+46 -format %k info:)
    CORNER=$(convert "$OUT/console_network_view.png" -crop 1x1+1275+795 -format "%[hex:p{0,0}]" info:)
    [ "$HEADER" -gt 1 ] && [ "$CORNER" != "000000" ] && break
    i=$((i + 1)); [ $i -le 180 ] || fail "no network view header line on a full window after 180 s"
    sleep 1
done
sleep 0.5
import -window root "$OUT/console_network_view.png" || fail "no screenshot of the display"
BELOW=$(convert "$OUT/console_network_view.png" -crop 1200x600+20+80 -format %k info:)
[ "$BELOW" -eq 1 ] || fail "the network view of a new user shows something below its header ($BELOW colours)"

import -window root "$OUT/console_root.png" || fail "no screenshot of the display"
convert "$OUT/console_root.png" -crop 1280x40+0+0 "$OUT/console_menu_bar.png" || fail "cannot crop the menu bar"
# The menu bar is not one flat colour: the "About" menu is drawn on it.
COLOURS=$(convert "$OUT/console_menu_bar.png" -format %k info:)
[ "$COLOURS" -gt 1 ] || fail "menu bar shows nothing"

# The one menu, its one item, and the About dialog it opens.
ABOUT=""
attempt=0
while [ -z "$ABOUT" ]; do
    if [ $attempt -ge 5 ]; then
        for w in $(xdotool search --name '.' 2>/dev/null); do echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null)"; done >&2
        fail "the About item opened no window titled About"
    fi
    attempt=$((attempt + 1))
    # The menu follows the pointer on its own timer: let it see each move.
    xdotool mousemove 33 30 sleep 0.3 click 1
    sleep 1
    import -window root "$OUT/console_about_menu.png" || true
    xdotool mousemove 45 50 sleep 0.3 mousemove 50 53 sleep 0.5 click 1
    i=0
    while [ -z "$ABOUT" ] && [ $i -lt 50 ]; do
        i=$((i + 1))
        ABOUT=$(xdotool search --onlyvisible --name '^About$' 2>/dev/null | head -n 1 || true)
        [ -n "$ABOUT" ] || sleep 0.1
    done
done
sleep 0.5
import -window root "$OUT/console_about.png" || fail "no screenshot of the About window"
# The framework may make the About window anew while showing it: the window
# is looked up again before each Escape, which goes to the window that has the
# keyboard focus when the one found has gone meanwhile.
closed=""
for attempt in 1 2 3 4 5; do
    ABOUT=$(xdotool search --onlyvisible --name '^About$' 2>/dev/null | head -n 1 || true)
    [ -n "$ABOUT" ] || { closed=yes; break; }
    xdotool key --window "$ABOUT" Escape 2>/dev/null || xdotool key Escape 2>/dev/null || true
    i=0
    while [ $i -lt 20 ] && xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1; do
        i=$((i + 1)); sleep 0.1
    done
    [ $i -lt 20 ] && { closed=yes; break; }
done
[ -n "$closed" ] || fail "Escape left the About window open"

console_interrupt_app

DATA="$HOME/.MorixConsole/MorixConsole"
[ -f "$DATA/Settings.xml" ] || fail "no Settings.xml"
[ -f "$DATA/DeviceLinks.xml" ] || fail "no DeviceLinks.xml"
REGION=$(xmllint --xpath 'string(//SYSTEM_SETTINGS/@REGION)' "$DATA/Settings.xml") || fail "Settings.xml unreadable"
# The first run leaves the start-up dialog on: a newcomer sees it again.
STARTUP=$(xmllint --xpath 'string(//SYSTEM_SETTINGS/@DISPLAY_STARTUP)' "$DATA/Settings.xml") || fail "Settings.xml unreadable"
[ "$REGION" = "6" ] || fail "REGION '$REGION'"
[ "$STARTUP" = "TRUE" ] || fail "DISPLAY_STARTUP '$STARTUP'"
xmllint --noout "$DATA/DeviceLinks.xml" || fail "DeviceLinks.xml is not well-formed"
echo "PASS"
