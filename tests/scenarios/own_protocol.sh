#!/bin/sh
# ctest-timeout: 600
# Another maker's processor driven through the built-in YV protocol and a
# protocol of the user's own, on the built application against the simulated
# site (scenario_common.sh), with the site's other maker's device [third]
# listening on TCP and UDP port 10001 at 10.77.0.18 and the maker's own
# devices killed:
#
#  1. The user's protocol "Hall Lift Protocol" (id 2500001) is in the user's
#     protocol file "ConfigXML/CustomGenericProtocolConf.xml", as the
#     protocol builder saves it (the application offers no way into the
#     builder): UDP to port 10001, frames from 02 to 03, one key "Channel",
#     message 1 "Set level" = 02 4C <channel> <value, 16 bits> <sum> 03.
#  2. The application starts on a project (helpers/generic_panel_project.py)
#     with a "YV 4" at 10.77.0.18 whose control page "Lift" holds two
#     generic sliders: "Stage level" on the YV protocol (its key: input/output
#     5), "Lift level" on the user's protocol (channel 3, device values 0 to
#     1000 for 0 to 100).
#  3. Online through the project panel's button and the go-online dialog's
#     Ok: the device receives the YV connection start. A double click on the
#     device's tile opens its control panel with the page.
#  4. The device tells the YV value 98 for input/output 5 unasked (the
#     protocol's value frame: tags 9, 17 and 31): the "Stage level" slider
#     moves to it; then 200: further up, in proportion (each thumb position
#     measured on the screen); a value for another input/output (6) leaves
#     the slider where it is.
#  5. A drag on the "Lift level" slider: the device receives, over UDP,
#     frames of the user's protocol only, each exactly a frame that
#     helpers/generic_frame.py works out from the protocol file for channel
#     3 and a value of the slider's grid (start and stop bytes, the key, the
#     value most significant byte first, the one-byte sum of the bytes
#     between),
#     and the last of them for the value the slider shows at rest.
#  6. SIGINT: an orderly end.
#
# usage: own_protocol.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
LOG="$DATA/DorvanSystem.log"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
OWN="$SCENARIO_DIR/projects/CustomGenericProtocolConf.xml"
mkdir -p "$DATA/ConfigXML"
cp "$OWN" "$DATA/ConfigXML/CustomGenericProtocolConf.xml"
SITE_OPTIONS="--with third --third-ports 10001,10001"
scenario_start_site
for key in dsp1 dsp2 amp wallio hv panel; do
    site_command "kill $key"
done
grep -q '^third other - 10.77.0.18 ' "$SITE/ready" || fail "no other maker's device at 10.77.0.18: $(cat "$SITE/ready")"

FRAMES="python3 $SCENARIO_DIR/helpers/generic_frame.py"
LIBRARY="$SCENARIO_DIR/../../resources/BernowGenericProtocolConf.xml"
CONNECT=$($FRAMES "$LIBRARY" 2000000 5) || fail "no connection-start frame worked out"
received() { $FRAMES received "$SITE/frames.log" third "$1" | sed 's/^[0-9]*: //'; }

# --- 1. and 2. ---------------------------------------------------------------------------------

PROJECT="$HOME/OtherMakers.pjxml"
python3 "$SCENARIO_DIR/helpers/generic_panel_project.py" "$SCENARIO_DIR/projects/yv_processor.pjxml" "$PROJECT" 10.77.0.18 \
    || fail "no project with the device's control page"
live_start_app
tile() { shoot; [ "$(pixel "$SHOT" $((CX + 300)) $((CY + 38)))" = "000000" ]; }
wait_secs 60 tile || fail "no device tile within 60 s of the start"
sleep 1
park
step "design mode"

# --- 3. online, the device's control panel -------------------------------------------------------

pv_open_go_online_dialog
step "go-online dialog"
pv_go_online_ok
connected() { received tcp | grep -q "^$CONNECT"; }
wait_secs 30 connected || fail "no connection start reached the device within 30 s of going online: $(received tcp | head -n 3)"
online() { shoot; pv_online_bar; }
wait_secs 20 online || fail "the project panel not online"
step "online"

cp "$SHOT" "$WORK/project.xwd"
opened() { shoot; ! same "$SHOT" "$WORK/project.xwd" "$(region 700 420 0 160)"; }
double_click_until $((CX + 375)) $((CY + 100)) opened || fail "no control panel after three double clicks on the device"
park
# Columns through the two sliders' caps, beside the tracks' lines: "Stage
# level" at the page's x 100, "Lift level" at 300 (the panel opens 30 right
# of and below the tile, at the canvas's top left); the sliders' tops.
STAGEX=$((CX + 404)); LIFTX=$((CX + 604))
TRACK_TOP=$((CY + 104))
# The top of a slider's cap: the first dark row of a column through the cap
# beside the track's line, within the slider.
cap_top() { convert "$SHOT" -crop "1x300+$1+$TRACK_TOP" +repage -colorspace gray txt:- \
    | awk -F'[ ,:()]+' 'NR > 1 && $5 < 60 { print $2; exit }'; }
caps() { shoot; [ -n "$(cap_top "$STAGEX")" ] && [ -n "$(cap_top "$LIFTX")" ]; }
wait_secs 20 caps || fail "no slider caps on the device's page"
sleep 1
step "control panel"
STAGE0=$(cap_top "$STAGEX")
LIFT0=$(cap_top "$LIFTX")
echo "caps at rest: Stage level $STAGE0, Lift level $LIFT0"

# --- 4. values the device tells -----------------------------------------------------------------

# The YV protocol's value frame, as the device sends it unasked: 01, two
# bytes the reader skips, tag 9 with the input/output + 32, tag 17 with the
# value's two base-96 digits (each + 32), tag 31 (deliver), the end tag 02.
yv_value() { printf '01222009%02x11%02x%02x1f02' $((32 + $1)) $((32 + $2 / 96)) $((32 + $2 % 96)); }
stage_moved() { shoot; t=$(cap_top "$STAGEX"); [ -n "$t" ] && [ "$t" != "$1" ]; }
site_command "send third $(yv_value 5 98)"
wait_secs 20 stage_moved "$STAGE0" || fail "the Stage level slider did not move within 20 s of the device's value 98"
sleep 1
step "value 98 from the device"
STAGE98=$(cap_top "$STAGEX")
site_command "send third $(yv_value 5 200)"
wait_secs 20 stage_moved "$STAGE98" || fail "the Stage level slider did not move within 20 s of the device's value 200"
sleep 1
step "value 200 from the device"
STAGE200=$(cap_top "$STAGEX")
echo "Stage level cap: 0 at $STAGE0, 98 at $STAGE98, 200 at $STAGE200"
# Up, in proportion: 98 is 0.49 of the way to 200.
python3 -c "import sys; a, b, c = map(int, sys.argv[1:]); r = (a - b) / (a - c); sys.exit(0 if c < b < a and abs(r - 0.49) < 0.04 else 1)" \
    "$STAGE0" "$STAGE98" "$STAGE200" || fail "the cap's places for 0, 98 and 200 are $STAGE0, $STAGE98, $STAGE200: not in proportion"
# A value of input/output 6 is another parameter: the slider stays.
site_command "send third $(yv_value 6 30)"
sleep 3
shoot
[ "$(cap_top "$STAGEX")" = "$STAGE200" ] || fail "the Stage level slider moved for a value of another input/output"
[ "$(cap_top "$LIFTX")" = "$LIFT0" ] || fail "the Lift level slider moved for a value of the YV protocol"
step "another input/output's value"

# --- 5. the user's protocol -----------------------------------------------------------------------

[ -z "$(received udp)" ] || fail "the device received UDP bytes before the Lift level slider moved: $(received udp)"
# Full scale of a slider on the screen, from the Stage level's 0 and 200.
drag $((LIFTX + 10)) $((CY + 104 + LIFT0 + 8)) $((LIFTX + 10)) $((CY + 104 + LIFT0 + 8 - 150))
park
sent() { [ -n "$(received udp)" ]; }
wait_secs 20 sent || fail "nothing reached the device over UDP within 20 s of the drag"
sleep 3
step "Lift level dragged"
received udp
LAST=""
for datagram in $(received udp | tr ' ' '-'); do
    bytes=$(echo "$datagram" | tr '-' ' ')
    set -- $bytes
    [ $# -ge 5 ] || fail "the device received '$bytes': no frame of the user's protocol"
    value=$((0x$4 * 256 + 0x$5))
    expected=$($FRAMES "$OWN" 2500001 1 key:0=3 "value:$value") || fail "no frame worked out for $value"
    [ "$bytes" = "$expected" ] || fail "the device received '$bytes', not the frame '$expected' of the value $value"
    [ $((value % 10)) -eq 0 ] && [ "$value" -ge 0 ] && [ "$value" -le 1000 ] || fail "the value $value is none of the slider's grid"
    LAST=$value
done
echo "the last value sent: $LAST"
shoot
LIFT=$(cap_top "$LIFTX")
python3 -c "import sys; a, b, c, l, n = map(int, sys.argv[1:]); full = (a - c) * 255 / 200; sys.exit(0 if abs((l - n) / full * 1000 - $LAST) <= 40 else 1)" \
    "$STAGE0" "$STAGE98" "$STAGE200" "$LIFT0" "$LIFT" \
    || fail "the Lift level cap rests at $LIFT (0 at $LIFT0), which is not the value $LAST sent last"
[ -z "$(received tcp | grep -v "^$CONNECT" | sed "s/$($FRAMES "$LIBRARY" 2000000 6)//g" | tr -d ' ')" ] \
    || fail "the device received TCP bytes other than the YV protocol's: $(received tcp | head -n 5)"

# --- 6. the end -----------------------------------------------------------------------------------

scenario_keep_frames
console_interrupt_app
step "ended"
echo "PASS"
