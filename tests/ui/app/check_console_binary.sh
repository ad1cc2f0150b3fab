#!/bin/sh
# The built application on a display of its own, in a private network
# namespace (loopback up plus 10.99.0.1/24) with a fresh HOME and a window
# manager: the window's
# title and size as the X server reports them, the first screen (the network
# view with its header line and no tiles), a root screenshot of the menu
# bar, then SIGINT: the application must end by itself and leave the settings
# (region 6, no start-up dialog) and the device links in its data folder.
#
# usage: check_console_binary.sh <MorixConsole> <output folder>
set -u

if [ "${1:-}" != "--inside" ]; then
    # A plain network namespace where allowed (root), else one inside a user
    # namespace of our own.
    if unshare -n true 2>/dev/null; then
        exec unshare -n sh "$0" --inside "$@"
    fi
    exec unshare -rn sh "$0" --inside "$@"
fi
shift
BIN=$1
OUT=$2
mkdir -p "$OUT"

# What the application, the X server and the window manager printed goes
# with every failure, the reason last.
fail() {
    for f in app xvfb wm; do
        [ -s "$WORK/$f.log" ] && { echo "--- $f.log (tail)" >&2; tail -n 30 "$WORK/$f.log" >&2; }
    done
    echo "FAIL: $*" >&2
    exit 1
}
WORK=""

ip link set lo up || { echo "FAIL: ip link set lo up" >&2; exit 1; }
ip addr add 10.99.0.1/24 dev lo || { echo "FAIL: ip addr add" >&2; exit 1; }

HOME=$(mktemp -d)
export HOME
WORK=$(mktemp -d)
trap 'kill $APP $WM $XVFB 2>/dev/null || true; rm -rf "$HOME" "$WORK"' EXIT
APP=""
WM=""

# A display of our own; Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
i=0
while [ ! -s "$WORK/display" ]; do
    i=$((i + 1)); [ $i -le 300 ] || fail "Xvfb did not start"; sleep 0.1
done
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY

# A window manager, which is what takes a window full screen.
openbox --sm-disable >"$WORK/wm.log" 2>&1 &
WM=$!
i=0
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i + 1)); [ $i -le 300 ] || fail "the window manager did not start"; sleep 0.1
done

"$BIN" >"$WORK/app.log" 2>&1 &
APP=$!

# The window appears with its title and the window manager takes it to the
# full width of the display (the framework may make the window anew while
# setting it up, so it is looked up again each time).
WIN=""
WIDTH=0
i=0
while :; do
    WIN=$(xdotool search --onlyvisible --name '^Morix Console$' 2>/dev/null | tail -n 1 || true)
    if [ -n "$WIN" ] && GEOMETRY=$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null); then
        eval "$GEOMETRY"
        [ "$WIDTH" -eq 1280 ] && break
    fi
    kill -0 "$APP" 2>/dev/null || fail "the application ended before showing its window"
    i=$((i + 1)); [ $i -le 600 ] || fail "no full-width window titled Morix Console (width $WIDTH)"
    sleep 0.1
done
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

# A new user's first screen once start-up is through: the network view,
# its grey header line drawn below the menu bar, and no device tile under it
# (the namespace has no devices).
i=0
while :; do
    import -window root "$OUT/console_network_view.png" || fail "no screenshot of the display"
    HEADER=$(convert "$OUT/console_network_view.png" -crop 460x14+22+46 -format %k info:)
    [ "$HEADER" -gt 1 ] && break
    i=$((i + 1)); [ $i -le 180 ] || fail "no network view header line after 180 s"
    sleep 1
done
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

kill -INT "$APP"
i=0
while kill -0 "$APP" 2>/dev/null; do
    i=$((i + 1)); [ $i -le 600 ] || fail "still running 60 s after SIGINT"
    sleep 0.1
done
wait "$APP"
STATUS=$?
APP=""
# The application must end cleanly, with no sanitizer report on the way out.
if grep -q "ERROR: AddressSanitizer\|runtime error:" "$WORK/app.log"; then
    fail "a sanitizer report while running or ending"
fi
# Nor a failed assertion or an object left behind at exit.
if grep -q "JUCE Assertion failure\|Leaked objects detected" "$WORK/app.log"; then
    fail "an assertion or a leaked object while running or ending"
fi
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after SIGINT"

DATA="$HOME/.MorixConsole/MorixConsole"
[ -f "$DATA/Settings.xml" ] || fail "no Settings.xml"
[ -f "$DATA/DeviceLinks.xml" ] || fail "no DeviceLinks.xml"
REGION=$(xmllint --xpath 'string(//SYSTEM_SETTINGS/@REGION)' "$DATA/Settings.xml") || fail "Settings.xml unreadable"
# DISPLAY_STARTUP is written only when on ("TRUE").
STARTUP=$(xmllint --xpath 'count(//SYSTEM_SETTINGS/@DISPLAY_STARTUP)' "$DATA/Settings.xml") || fail "Settings.xml unreadable"
[ "$REGION" = "6" ] || fail "REGION '$REGION'"
[ "$STARTUP" = "0" ] || fail "DISPLAY_STARTUP '$STARTUP'"
xmllint --noout "$DATA/DeviceLinks.xml" || fail "DeviceLinks.xml is not well-formed"
echo "PASS"
