# Sourced by the scenarios on the built application against the simulated
# site (tests/scenarios/*.sh), on top of tests/ui/app/console_binary_common.sh
# (display, window manager, fresh HOME, the application's start and orderly
# end). Two private network namespaces joined by a virtual link: the
# application's (10.77.0.2 on veth0) and the site's (10.77.0.11 to .16 on
# veth1, site_namespace.sh). The older family uses UDP port 10002 on both
# sides, so the two cannot share one namespace. Nothing reaches the real
# network.
#
#     scenario_enter "$@"          # first thing: re-runs the script in the application's namespace; BIN SIM OUT
#     console_start_display        # HOME, WORK, DISPLAY, the window manager
#     scenario_start_site          # SITE (the site's state folder), SITEPID; the devices listening
#     console_start_app "$BIN"; console_wait_main_window
#     step NAME                    # names the step failures report, and takes its screenshot
#     site_command "kill dsp1"     # a command to the site, its answer checked
#     ...
#     console_interrupt_app

SCENARIO_DIR=$(cd "$(dirname "$0")" && pwd)
. "$SCENARIO_DIR/../ui/app/console_binary_common.sh"

STEP="start"
SCENARIO_REAL_HOME=$HOME
SITEPID=""
SCENARIO=$(basename "$0" .sh)

# Re-runs the calling script ("$0" <MorixConsole> <morix_site_sim> <output
# folder>) in a network namespace of its own (inside a user namespace when
# not root), with "--inside" first; inside, sets BIN, SIM and OUT.
scenario_enter() {
    if [ "${1:-}" != "--inside" ]; then
        if unshare -n true 2>/dev/null; then
            exec unshare -n sh "$0" --inside "$@"
        fi
        exec unshare -rn sh "$0" --inside "$@"
    fi
    BIN=$2
    SIM=$3
    OUT=$4
    mkdir -p "$OUT"
    rm -f "$OUT/$SCENARIO"_*.png
    ip link set lo up || { echo "FAIL: ip link set lo up" >&2; exit 1; }
}

# The failure names the step; the screenshots so far stay in OUT, with one
# of the moment of failure, and the site's log goes with the report.
fail() {
    [ -n "${DISPLAY:-}" ] && import -window root "$OUT/${SCENARIO}_FAILED_at_$(echo "$STEP" | tr ' /' '__').png" 2>/dev/null
    if [ -n "$WORK" ]; then
        for f in app xvfb wm site; do
            [ -s "$WORK/$f.log" ] && { echo "--- $f.log (tail)" >&2; tail -n "${SCENARIO_LOG_LINES:-30}" "$WORK/$f.log" >&2; }
        done
        [ -s "$WORK/site/answers" ] && { echo "--- site answers" >&2; tail -n 10 "$WORK/site/answers" >&2; }
        LOG="$HOME/.MorixConsole/MorixConsole/DorvanSystem.log"
        [ -s "$LOG" ] && { echo "--- the application's log (tail)" >&2; tail -n 15 "$LOG" >&2; cp "$LOG" "$OUT/${SCENARIO}_application.log"; }
        [ -s "$WORK/site/frames.log" ] && cp "$WORK/site/frames.log" "$OUT/${SCENARIO}_frames.log"
    fi
    if [ -n "${DISPLAY:-}" ]; then
        echo "--- windows shown" >&2
        for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            xdotool getwindowname "$id" 2>/dev/null
        done | sort | uniq -c | head -n 20 >&2
        # The window manager's stacking order, the top last, and who has the
        # focus: a window shown but covered shows here.
        echo "--- stacking, bottom to top" >&2
        for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*#//; s/,/ /g'); do
            echo "$(xdotool getwindowname "$id" 2>/dev/null) $(xdotool getwindowgeometry "$id" 2>/dev/null | tr -s '\n ' ' ')"
        done >&2
        echo "focused: $(xdotool getwindowfocus getwindowname 2>/dev/null)" >&2
    fi
    echo "FAIL: step '$STEP': $*" >&2
    exit 1
}

# The screen is dumped as the X server holds it (xwd, a few milliseconds)
# and read there by helpers/screen.py; only the screenshots that are kept
# become PNG. ImageMagick reads the dumps too (by their .xwd name) for the
# rarer reads screen.py does not make.
SCENARIO_PYTHON=python3
[ -x /usr/bin/python3 ] && SCENARIO_PYTHON=/usr/bin/python3
screen_read() { "$SCENARIO_PYTHON" -I -S "$SCENARIO_DIR/helpers/screen.py" "$@"; }

# The editors' canvas tile: its dots, one every 10 pixels, on its grey ground.
GRID_DOT="707070"

SHOTS=0
# A new step: its name, and a screenshot of the display as it is now.
step() {
    STEP=$1
    SHOTS=$((SHOTS + 1))
    echo "step $SHOTS: $STEP"
    shot "$(printf '%02d' $SHOTS)_$(echo "$STEP" | tr ' /' '__')"
}
# The whole display into $SHOT (a screen dump); with a name, also kept as
# <scenario>_<name>.png.
SHOT=""
shot() {
    SHOT="$WORK/shot.xwd"
    # xwd reads the windows of each visual apart; a dump can fail while
    # windows come and go (a menu closing): the next one is taken.
    xwd -root -silent -out "$SHOT" 2>"$WORK/xwd.log" || xwd -root -silent -out "$SHOT" 2>>"$WORK/xwd.log" \
        || xwd -root -silent -out "$SHOT" 2>>"$WORK/xwd.log" || fail "no screenshot of the display: $(tail -n 3 "$WORK/xwd.log")"
    [ -z "${1:-}" ] || convert "$SHOT" "$OUT/${SCENARIO}_$1.png" || fail "the screenshot $1 not kept"
}

# The site in its own namespace, the virtual link between the two, the
# application's end of it (10.77.0.2) and a route for its broadcasts; waits
# (20 s at most) until every device listens. SITE_OPTIONS: more options of
# the simulator ("--with ostra" adds the front-panel processor at 10.77.0.17).
scenario_start_site() {
    SITE="$WORK/site"
    mkdir -p "$SITE"
    # The same end as console_start_display's, with the site; only the
    # folders that function made are removed.
    [ -n "$WORK" ] && [ "$HOME" != "${SCENARIO_REAL_HOME:-}" ] || { echo "FAIL: scenario_start_site before console_start_display" >&2; exit 1; }
    trap 'kill $APP $WM $XVFB $SITEPID 2>/dev/null || true; rm -rf "$HOME" "$WORK"' EXIT
    # shellcheck disable=SC2086
    $TIED unshare -n sh "$SCENARIO_DIR/site_namespace.sh" "$SIM" "$SITE" ${SITE_OPTIONS:-} >"$WORK/site.log" 2>&1 &
    SITEPID=$!
    # The link's far end goes once the site's process has its own namespace.
    i=0
    while [ "$(readlink /proc/$SITEPID/ns/net 2>/dev/null)" = "$(readlink /proc/self/ns/net)" ]; do
        i=$((i + 1)); [ $i -le 200 ] || fail "the site's namespace was not made within 10 s"
        sleep 0.05
    done
    ip link add veth0 type veth peer name veth1 || fail "ip link add veth0"
    ip link set veth1 netns "$SITEPID" || fail "veth1 not moved into the site's namespace"
    ip addr add 10.77.0.2/24 dev veth0 && ip link set veth0 up && ip route add default dev veth0 \
        || fail "the application's end of the link"
    i=0
    while [ ! -s "$SITE/ready" ]; do
        kill -0 "$SITEPID" 2>/dev/null || fail "the simulated site ended"
        i=$((i + 1)); [ $i -le 200 ] || fail "the simulated site not ready within 20 s"
        sleep 0.1
    done
}

# A command to the site; fails the step unless answered "ok" within 10 s.
# SITE_COMMANDS, the command's line in the commands file, is counted from the
# file, so that a command given in a subshell ("$(...)") is counted too.
SITE_COMMANDS=0
site_command() {
    SITE_COMMANDS=$(($(cat "$SITE/commands" 2>/dev/null | wc -l) + 1))
    echo "$1" >>"$SITE/commands"
    i=0
    while [ "$(cat "$SITE/answers" 2>/dev/null | wc -l)" -lt "$SITE_COMMANDS" ]; do
        i=$((i + 1)); [ $i -le 100 ] || fail "no answer of the site to '$1'"
        sleep 0.1
    done
    answer=$(sed -n "${SITE_COMMANDS}p" "$SITE/answers")
    case "$answer" in
        *" -> ok"*) ;;
        *) fail "the site answered '$answer'" ;;
    esac
}

# Waits for a condition (a command line) for $1 tenths of a second of real
# time, trying it a tenth of a second apart, as long as the application runs.
# The bound is the clock's, not a count of tries: on a loaded machine a
# condition that takes a screenshot costs more than the pause between tries.
# A short wait still tries three times (or 1 + $1 when that is fewer).
wait_for() {
    n=$1; shift
    deadline=$(($(date +%s%N) / 1000000 + n * 100))
    tries=1
    while ! "$@"; do
        if [ "$tries" -gt 2 ] || [ "$tries" -gt "$n" ]; then
            [ "$(($(date +%s%N) / 1000000))" -lt "$deadline" ] || return 1
        fi
        tries=$((tries + 1))
        [ -z "$APP" ] || kill -0 "$APP" 2>/dev/null || fail "the application ended"
        sleep 0.1
    done
}

# The settings file of a user, with the attributes of its system settings
# given (LOG_TO_FILE="TRUE" keeps the application's log for a failure's report).
scenario_write_settings() {
    mkdir -p "$HOME/.MorixConsole/MorixConsole"
    cat >"$HOME/.MorixConsole/MorixConsole/Settings.xml" <<EOF
<?xml version="1.0" encoding="utf-8" ?>
<BERNOW>
  <BERNOW_HEADER XML_TYPE="4" XML_CONSOLE_APP="DorvanConsole" XML_APP_VERSION="4.6.3 Beta2" XML_OEM_ID="8"></BERNOW_HEADER>
<SYSTEM_SETTINGS LANGUAGE="0" REGION="6" $1>
</SYSTEM_SETTINGS>
</BERNOW>
EOF
}

# The site's frame log kept beside the screenshots (also when the scenario passes).
scenario_keep_frames() { cp "$SITE/frames.log" "$OUT/${SCENARIO}_frames.log" 2>/dev/null || true; }

# Lines of the site's frame log of a device and channel whose bytes hold the text.
frames_of() { grep -F " $1 $2 " "$SITE/frames.log" 2>/dev/null | grep -cF -- "$3"; }
