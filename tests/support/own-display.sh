#!/bin/sh
# Runs a command on a virtual display of its own and closes the display after
# it: own-display.sh <program> [arguments...]; the command's status is the
# script's. Widget tests type and click through real windows, and windows of
# tests running beside each other on one display would take each other's
# keyboard focus and lie under each other's pointer; a display per test
# process lets them run side by side. Xvfb picks a free display number itself
# and writes it to fd 3, so processes started together never meet.
# MORIX_XVFB_OPTIONS adds options of the display server (word-split).
# MORIX_OWN_DISPLAY_WM=openbox runs a window manager on the display first, as
# every user has one: it maps, frames and focuses windows late, which a bare
# display never does.
set -u
dir=$(mktemp -d) || exit 1
# shellcheck disable=SC2086
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset ${MORIX_XVFB_OPTIONS:-} 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$dir/display" ]; do
    i=$((i + 1))
    if [ $i -gt 600 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "own-display.sh: no virtual display started" >&2
        cat "$dir/xvfb.log" >&2
        kill "$xvfb" 2>/dev/null
        rm -rf "$dir"
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
wm=
if [ -n "${MORIX_OWN_DISPLAY_WM:-}" ]; then
    "$MORIX_OWN_DISPLAY_WM" --sm-disable >"$dir/wm.log" 2>&1 &
    wm=$!
    i=0
    # Bounded: a server that took the connection and never answers would hold xprop for ever.
    while ! timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        i=$((i + 1))
        if [ $i -gt 300 ] || ! kill -0 "$wm" 2>/dev/null; then
            echo "own-display.sh: the window manager did not start" >&2
            cat "$dir/wm.log" >&2
            kill "$wm" "$xvfb" 2>/dev/null
            wait "$wm" "$xvfb" 2>/dev/null
            rm -rf "$dir"
            exit 1
        fi
        sleep 0.1
    done
fi
"$@"
status=$?
if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
fi
# The server ends on SIGTERM at once as a rule; one that is still there ten
# seconds later is killed, and said so, rather than holding the test's entry.
# (Until it is waited for, an ended server is a zombie, which kill -0 still finds.)
running() { [ -r "/proc/$xvfb/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$xvfb/status" 2>/dev/null; }
kill "$xvfb" 2>/dev/null
i=0
while running && [ $i -lt 200 ]; do
    i=$((i + 1))
    sleep 0.05
done
if running; then
    echo "own-display.sh: the display server did not end 10 s after SIGTERM; killed" >&2
    kill -9 "$xvfb" 2>/dev/null
fi
wait "$xvfb" 2>/dev/null
rm -rf "$dir"
exit $status
