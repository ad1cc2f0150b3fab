# Sourced by the checks of the built application (check_console_*.sh): the
# private network namespace, a display of its own with a window manager, a
# fresh HOME, the application's start and its window, and the orderly end
# after SIGINT with the application's output searched for sanitizer reports,
# failed assertions and leaked objects.
#
#     console_enter_namespace "$@"             # first thing: re-runs the script inside; BIN, OUT
#     console_start_display                    # HOME, WORK, DISPLAY, the window manager
#     console_start_app "$BIN"                 # APP
#     console_wait_main_window                 # WIN, WIDTH, HEIGHT
#     ...
#     console_interrupt_app                    # SIGINT, then the checks of the output

# Re-runs the calling script ("$0" <MorixConsole> <output folder>) inside a
# plain network namespace where allowed (root), else inside one within a user
# namespace of its own, with "--inside" as its first argument; inside, brings
# up loopback plus 10.99.0.1/24, sets BIN and OUT (made if missing) and returns.
console_enter_namespace() {
    if [ "${1:-}" != "--inside" ]; then
        if unshare -n true 2>/dev/null; then
            exec unshare -n sh "$0" --inside "$@"
        fi
        exec unshare -rn sh "$0" --inside "$@"
    fi
    ip link set lo up || { echo "FAIL: ip link set lo up" >&2; exit 1; }
    ip addr add 10.99.0.1/24 dev lo || { echo "FAIL: ip addr add" >&2; exit 1; }
    BIN=$2
    OUT=$3
    mkdir -p "$OUT"
}

WORK=""
APP=""
WM=""
XVFB=""

# A prefix for a command started in the background that ends with this
# script's shell: it is killed when the shell goes, even when the shell itself
# is killed (a test's time limit) and its exit trap never runs. A simple
# command ("$TIED prog args &"), so that the script's shell is its parent; a
# function or a subshell in between would be the parent instead.
TIED="setpriv --pdeathsig KILL"

# What the application, the X server and the window manager printed goes
# with every failure, the reason last.
fail() {
    if [ -n "$WORK" ]; then
        for f in app xvfb wm; do
            [ -s "$WORK/$f.log" ] && { echo "--- $f.log (tail)" >&2; tail -n 30 "$WORK/$f.log" >&2; }
        done
    fi
    echo "FAIL: $*" >&2
    exit 1
}

# A fresh HOME, a work folder, a 1280 x 800 display of our own (another size
# with CONSOLE_SCREEN_WIDTH and CONSOLE_SCREEN_HEIGHT; Xvfb picks a free
# number and writes it to fd 3) and a window manager, which is what takes
# a window full screen. Everything started goes when the script ends. No key
# repeats: a loaded machine may hold a key sent by xdotool long enough for
# the server to repeat it (Ctrl+Z twice undoes twice).
console_start_display() {
    HOME=$(mktemp -d)
    export HOME
    WORK=$(mktemp -d)
    trap 'kill $APP $WM $XVFB 2>/dev/null || true; rm -rf "$HOME" "$WORK"' EXIT

    # Now and then, with many displays starting at once on the machine, the
    # server ends before it gives its number (its keyboard map could not be
    # compiled) or the window manager cannot open the display just made:
    # what was started goes, and the display is made again (three tries).
    # The server never resets (-noreset): a reset, when the last client left
    # before the window manager came, compiles the keyboard map again, and a
    # server that failed that ended after giving its number, which the next
    # display started on the machine then took, so two scenarios shared one
    # display. A server found gone once the window manager answers is not
    # ours any more either, and the display is made again.
    for try in 1 2 3; do
        rm -f "$WORK/display"
        $TIED Xvfb -displayfd 3 -screen 0 "${CONSOLE_SCREEN_WIDTH:-1280}x${CONSOLE_SCREEN_HEIGHT:-800}x24" -nolisten tcp -noreset -ardelay 60000 3>"$WORK/display" 2>"$WORK/xvfb.log" &
        XVFB=$!
        i=0
        while [ ! -s "$WORK/display" ]; do
            i=$((i + 1))
            if [ $i -gt 300 ] || ! kill -0 "$XVFB" 2>/dev/null; then
                [ "$try" -lt 3 ] || fail "Xvfb did not start"
                echo "Xvfb did not start (try $try): it is started again" >&2
                kill "$XVFB" 2>/dev/null || true
                wait "$XVFB" 2>/dev/null || true
                sleep 1
                continue 2
            fi
            sleep 0.1
        done
        DISPLAY=":$(cat "$WORK/display")"
        export DISPLAY

        $TIED openbox --sm-disable >"$WORK/wm.log" 2>&1 &
        WM=$!
        i=0
        # Bounded: a server that took the connection and never answers would hold xprop for ever.
        while ! timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
            i=$((i + 1))
            if [ $i -gt 300 ] || ! kill -0 "$WM" 2>/dev/null; then
                [ "$try" -lt 3 ] || fail "the window manager did not start"
                echo "the window manager did not start on $DISPLAY (try $try): the display is made again" >&2
                kill "$WM" "$XVFB" 2>/dev/null || true
                wait "$WM" "$XVFB" 2>/dev/null || true
                continue 2
            fi
            sleep 0.1
        done
        if ! kill -0 "$XVFB" 2>/dev/null; then
            [ "$try" -lt 3 ] || fail "the display's server ended as it started"
            echo "the server of $DISPLAY ended (try $try): the display is made again" >&2
            kill "$WM" 2>/dev/null || true
            wait "$WM" 2>/dev/null || true
            continue
        fi
        return 0
    done
}

console_start_app() {
    $TIED "$1" >"$WORK/app.log" 2>&1 &
    APP=$!
}

# The window appears with its title and the window manager takes it to the
# full width of the display (the framework may make the window anew while
# setting it up, so it is looked up again each time). Sets WIN, WIDTH, HEIGHT.
console_wait_main_window() {
    WIN=""
    WIDTH=0
    i=0
    while :; do
        WIN=$(xdotool search --onlyvisible --name '^Morix Console$' 2>/dev/null | tail -n 1 || true)
        if [ -n "$WIN" ] && GEOMETRY=$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null); then
            eval "$GEOMETRY"
            [ "$WIDTH" -eq "${CONSOLE_SCREEN_WIDTH:-1280}" ] && break
        fi
        kill -0 "$APP" 2>/dev/null || fail "the application ended before showing its window"
        i=$((i + 1)); [ $i -le 600 ] || fail "no full-width window titled Morix Console (width $WIDTH)"
        sleep 0.1
    done
}

# SIGINT: the application must end by itself within 60 s, with status 0 and
# no sanitizer report, failed assertion or leaked object in its output.
console_interrupt_app() {
    kill -INT "$APP"
    i=0
    while kill -0 "$APP" 2>/dev/null; do
        i=$((i + 1)); [ $i -le 600 ] || fail "still running 60 s after SIGINT"
        sleep 0.1
    done
    wait "$APP"
    STATUS=$?
    APP=""
    if grep -q "ERROR: AddressSanitizer\|runtime error:" "$WORK/app.log"; then
        fail "a sanitizer report while running or ending"
    fi
    if grep -q "JUCE Assertion failure\|Leaked objects detected" "$WORK/app.log"; then
        fail "an assertion or a leaked object while running or ending"
    fi
    [ "$STATUS" -eq 0 ] || fail "exit status $STATUS after SIGINT"
}
