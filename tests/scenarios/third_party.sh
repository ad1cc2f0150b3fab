#!/bin/sh
# ctest-timeout: 400
# Another maker's processor driven through the built-in YV protocol, on the
# built application against the simulated site (scenario_common.sh), with
# the site's other maker's device [third] listening on the protocol's port
# (TCP 10001 at 10.77.0.18) and the maker's own devices killed:
#
#  1. The application starts on projects/yv_processor.pjxml (a "YV 4"
#     without control address, its device values never saved). Through the
#     tile's popup the user gives it the site device's address and the
#     device id 3 in the "Device Control IP Setup" dialog (which shows the
#     protocol's default id first). Nothing reaches the device in design
#     mode.
#  2. Online through the project panel's button and the go-online dialog's
#     Ok: the device receives the protocol's connection-start message first
#     and once, then its status request about every second, and nothing
#     else: the bytes it received are exactly those frames, each worked out
#     by helpers/generic_frame.py from the shipped protocol library (start
#     byte, device id 3 sent as 2 + 32, command byte, YV checksum, stop byte).
#  3. A device that falls silent, one that sends garbage unasked (bytes that
#     are no frame of the protocol), one that answers every message with
#     garbage and one that closes the connection at every message: the
#     application keeps answering (a click selects the tile, another takes
#     the selection away) and keeps its status requests going as exact
#     frames; the closed connection is said in the application's log, and
#     the requests reach the device again on new connections once it takes
#     them. (The protocol expects no answer to its requests and drops bytes
#     that make no frame without a word: silence and garbage leave no line.)
#  4. SIGINT: an orderly end.
#
# usage: third_party.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
LOG="$DATA/DorvanSystem.log"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
SITE_OPTIONS="--with third --third-ports 10001,10001"
scenario_start_site
for key in dsp1 dsp2 amp wallio hv panel; do
    site_command "kill $key"
done
grep -q '^third other - 10.77.0.18 ' "$SITE/ready" || fail "no other maker's device at 10.77.0.18: $(cat "$SITE/ready")"

FRAMES="python3 $SCENARIO_DIR/helpers/generic_frame.py"
LIBRARY="$SCENARIO_DIR/../../resources/BernowGenericProtocolConf.xml"
# The YV protocol's connection start (message 5) and status request (6), for
# the device id 3 the user gives the device.
CONNECT=$($FRAMES "$LIBRARY" 2000000 5 3) || fail "no connection-start frame worked out"
STATUS=$($FRAMES "$LIBRARY" 2000000 6 3) || fail "no status-request frame worked out"
echo "connection start: $CONNECT; status request: $STATUS"
# Every byte the device received over TCP, as hex pairs on one line.
received() { $FRAMES received "$SITE/frames.log" third tcp | sed 's/^[0-9]*: //' | tr '\n' ' ' | sed 's/ *$//'; }
# The status requests in what the device received.
requests() { received | grep -o "$STATUS" | wc -l; }
# What the device received is the connection start, then status requests only.
exact_since() {
    got=$(received | cut -c "$(($1 + 1))"- | sed 's/^ *//')
    rest=$(printf '%s' "$got" | sed "s/^$CONNECT *//; s/\\($STATUS *\\)*//g")
    [ -z "$rest" ] || { echo "the device received bytes that are no frame of the protocol: '$rest' in '$got'"; return 1; }
}

# --- 1. design mode -----------------------------------------------------------------------------

PROJECT="$HOME/OtherMakers.pjxml"
cp "$SCENARIO_DIR/projects/yv_processor.pjxml" "$PROJECT"
live_start_app
# The tile's name bar (black) at the canvas's top left.
tile() { shoot; [ "$(pixel "$SHOT" $((CX + 300)) $((CY + 38)))" = "000000" ]; }
wait_secs 60 tile || fail "no device tile within 60 s of the start"
sleep 1
park
step "design mode"
[ -z "$(received)" ] || fail "the device received bytes in design mode: $(received)"

# A click on the tile selects it and one on the canvas takes the selection
# away (the tile's border and handles change, and change back): the message
# thread answers.
responds() {
    xdotool mousemove $((CX + 700)) $((CY + 400)) sleep 0.2 click 1
    park
    sleep 1
    shoot
    cp "$SHOT" "$WORK/plain_tile.xwd"
    # The right edge of the tile: its border and handles, not the points it shows.
    TILE=$(region 20 130 488 30)
    xdotool mousemove $((CX + 375)) $((CY + 120)) sleep 0.2 click 1
    park
    selected() { shoot; ! same "$SHOT" "$WORK/plain_tile.xwd" "$TILE"; }
    wait_secs 10 selected || fail "the tile not selected within 10 s of a click: the application does not answer ($1)"
    step "$1: the application answers"
    xdotool mousemove $((CX + 700)) $((CY + 400)) sleep 0.2 click 1
    park
    plain() { shoot; same "$SHOT" "$WORK/plain_tile.xwd" "$TILE"; }
    wait_secs 10 plain || fail "the tile still selected 10 s after a click beside it ($1)"
}

# The device's control address and its device id (3), as a user gives them:
# the tile's popup, "Map Physical Device ...", "Universal Control IP setting",
# "Setup IP Address ..." (each the first item of its menu), the address and
# the id typed into the dialog, Ok.
IPDIALOG='^Device Control IP Setup$'
for attempt in 1 2 3; do
    xdotool mousemove $((CX + 300)) $((CY + 38)) sleep 0.3 click 3 sleep 1
    [ $attempt -eq 1 ] && step "the tile's popup"
    xdotool key Down sleep 0.3 key Right sleep 0.5 key Right sleep 0.5
    [ $attempt -eq 1 ] && step "control IP item"
    xdotool key Return
    wait_for 50 shown "$IPDIALOG" && break
    xdotool key Escape sleep 0.2 key Escape sleep 0.2 key Escape
done
shown "$IPDIALOG" || fail "no control IP dialog from the tile's popup"
sleep 1
click_until 260 40 "$IPDIALOG" true
xdotool key ctrl+a sleep 0.2 type --delay 40 "10.77.0.18"
xdotool key Return
sleep 0.5
# The protocol's default id (1) shows, and the device's id is typed over it.
DW=$(visible "$IPDIALOG")
DX=$(xwininfo -id "$DW" | sed -n 's/.*Absolute upper-left X: *//p')
DY=$(xwininfo -id "$DW" | sed -n 's/.*Absolute upper-left Y: *//p')
default_shown() { shoot; [ "$(colours "$SHOT" "200x14+$((DX + 350))+$((DY + 99))")" -gt 2 ]; }
wait_secs 5 default_shown || fail "the dialog shows no device id"
click_until 400 105 "$IPDIALOG" true
xdotool key ctrl+a sleep 0.2 type --delay 40 "3"
xdotool key Return
sleep 0.5
step "control IP and device id typed"
click_until 243 181 "$IPDIALOG" gone "$IPDIALOG" || fail "Ok did not close the control IP dialog"
sleep 1
park
step "control IP set"
[ -z "$(received)" ] || fail "the device received bytes in design mode: $(received)"

# --- 2. online ---------------------------------------------------------------------------------

pv_open_go_online_dialog
step "go-online dialog"
pv_go_online_ok
started() { [ -n "$(received)" ]; }
wait_secs 30 started || fail "nothing reached the device within 30 s of going online"
three() { [ "$(requests)" -ge 3 ]; }
wait_secs 20 three || fail "fewer than three status requests within 20 s of the first bytes: $(received)"
online() { shoot; pv_online_bar; }
wait_secs 20 online || fail "the project panel not online"
step "online"
first=$(received | cut -c 1-14)
[ "$first" = "$CONNECT" ] || fail "the device's first frame was '$first', not the connection start '$CONNECT'"
exact_since 0 || fail "after going online"
[ "$(received | grep -o "$CONNECT" | wc -l)" -eq 1 ] || fail "the connection start reached the device more than once: $(received)"
# About one a second: in the ten seconds of the site's clock before the last
# bytes the device received, from 5 to 15 of them. (The site's times, not
# two counts taken ten seconds apart here: on a loaded machine each count
# takes seconds itself and the window grows with it.)
sleep 12
rate=$($FRAMES received "$SITE/frames.log" third tcp | awk -v s="$STATUS" '
    { t = $1; sub(/:$/, "", t); sub(/^[0-9]+: /, ""); at[NR] = t + 0; n[NR] = gsub(s, "&") }
    END { c = 0; for (i = 1; i <= NR; i++) if (at[i] > at[NR] - 10000) c += n[i]; print c }')
echo "status requests in the last 10 s: $rate"
[ "$rate" -ge 5 ] && [ "$rate" -le 15 ] || fail "$rate status requests in 10 s"
$FRAMES received "$SITE/frames.log" third tcp | head -n 6

# --- 3. a device that fails ------------------------------------------------------------------------

site_command "mode third silent"
before=$(requests)
more() { [ "$(requests)" -ge $((before + 3)) ]; }
wait_secs 20 more || fail "the status requests stopped when the device fell silent"
responds "silent device"

site_command "mode third answer"
site_command "send third ff00fe676172626167658001"
before=$(requests)
wait_secs 20 more || fail "the status requests stopped after the device's garbage"
responds "garbage from the device"
exact_since 0 || fail "after the device's garbage"
site_command "mode third garbage"
before=$(requests)
wait_secs 20 more || fail "the status requests stopped with a device answering garbage"
responds "device answering garbage"

site_command "mode third close"
CLOSED="Connection closed by the remote host 10.77.0.18:10001"
LINES=$(grep -c "$CLOSED" "$LOG" 2>/dev/null || true)
said() { [ "$(grep -c "$CLOSED" "$LOG" 2>/dev/null || true)" -gt "$LINES" ]; }
wait_secs 30 said || fail "no line of the application's log on the closed connection within 30 s"
grep "$CLOSED" "$LOG" | tail -n 3
responds "device closing the connection"
site_command "mode third answer"
MARK=$(received | wc -c)
before=$(requests)
wait_secs 30 more || fail "no status requests on a new connection within 30 s of the device taking them again"
exact_since "$MARK" || fail "on the new connection"
step "requests again"

# --- 4. the end -----------------------------------------------------------------------------------

scenario_keep_frames
console_interrupt_app
step "ended"
echo "PASS"
