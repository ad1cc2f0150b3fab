#!/bin/sh
# A firmware update of the simulated site's older-family processor [hv] from
# the network view, on the built application (scenario_common.sh: two
# namespaces, own display, fresh HOME). The images are plain firmware files:
# any bytes, the last six the hardware id (four hexadecimal digits) and the
# subtype (two); the site's device takes the version it comes back with from
# the text "VERSION=" in the image.
#
#  1. hv's tile: the one that goes grey when hv alone is killed.
#  2. an image built for another processor (trailer "404000"): the tile's
#     "Firmware Update" refuses it with the file-type warning, and nothing
#     reaches hv (no firmware load begins in the site's record of commands).
#  3. hv's own image (trailer "202000", hv's boot id 0x2020 and subtype 0):
#     the tile shows the load's progress bar; the site holds the image byte
#     for byte, read back by the application in 512-byte segments (load
#     begin 0x0022, data 0x0024, read begin 0x0021, data 0x0023, ends 0x0025)
#     and then told to run it (0x0029, once); the tile shows the upgrade
#     running. hv restarts into it, silent for a few seconds, and comes back
#     reporting the image's version; its tile is green again.
#  4. SIGINT: the devices file the application writes gives hv the new
#     version.
#
# usage: older_firmware.sh <MorixConsole> <morix_site_sim> <output folder>
# ctest-timeout: 300
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/firmware_dialogs.sh"

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site
step "site ready"

# The images, in HOME (where the file chooser opens): 1 MiB of bytes that
# are not text, the version text inside, the trailer last.
NEW_VERSION=5.6.1
image() {
    head -c 600000 /dev/urandom >"$1"
    printf 'VERSION=%s\n' "$NEW_VERSION" >>"$1"
    head -c $((1048576 - 600000 - 9 - ${#NEW_VERSION} - 6)) /dev/urandom >>"$1"
    printf '%s' "$2" >>"$1"
    [ "$(wc -c <"$1")" -eq 1048576 ] || fail "the image $1 is not 1 MiB"
}
image "$HOME/other.img" 404000
image "$HOME/hv.img" 202000

console_start_app "$BIN"
console_wait_main_window
console_origin

elapsed_ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
command_count() { sed -n "s/^hv\.command\/$1=//p" "$SITE/state.txt"; }

# --- 1. hv's tile --------------------------------------------------------------------------------
# Tiles wrap into rows 130 pixels apart; a tile's body is found on its row
# (online green #008000, offline grey #808080, at least 100 pixels wide).
ROW=$((CY + 119))
ROW_STEP=130
tiles() {
    shot
    TILES=""
    for r in 0 1 2; do
        y=$((ROW + r * ROW_STEP))
        TILES="$TILES$(convert "$SHOT" -crop "1280x1+0+$y" +repage txt:- 2>/dev/null | awk -v y="$y" '
        /^[0-9]/ { split ($1, p, /[,:]/); x = p[1] + 0;
                   c = ($0 ~ /#008000/) ? "g" : ($0 ~ /#808080/) ? "o" : "-";
                   if (c == last) n++; else { if (n >= 100 && last != "-") printf "%s %d %d\n", last, start + n / 2, y; last = c; n = 1; start = x } }
        END { if (n >= 100 && last != "-") printf "%s %d %d\n", last, start + n / 2, y }')
"
    done
    TILES=$(printf '%s' "$TILES" | grep -v '^$')
    ONLINE=$(printf '%s\n' "$TILES" | grep -c '^g')
    OFFLINE=$(printf '%s\n' "$TILES" | grep -c '^o')
}
ALL=5
all_online() { tiles; [ "$ONLINE" -eq $ALL ] && [ "$OFFLINE" -eq 0 ]; }
one_offline() { tiles; [ "$ONLINE" -eq $((ALL - 1)) ] && [ "$OFFLINE" -eq 1 ]; }

wait_for 150 all_online || fail "tiles '$TILES' 15 s after the window showed, not $ALL online"
step "devices shown"
site_command "kill hv"
wait_for 100 one_offline || fail "tiles '$TILES' 10 s after hv was killed, not one offline"
set -- $(printf '%s\n' "$TILES" | grep '^o')
HVX=$2; HVY=$3
site_command "revive hv"
wait_for 100 all_online || fail "tiles '$TILES' 10 s after hv was revived"
step "hv's tile"
site_command "dump"
OLD_VERSION=$(sed -n 's/^hv\.version=//p' "$SITE/state.txt")
[ -n "$OLD_VERSION" ] && [ "$OLD_VERSION" != "$NEW_VERSION" ] || fail "hv reports version '$OLD_VERSION' before the update"

# --- the tile's firmware update -------------------------------------------------------------------
# The tile's popup (a right click on its body); its firmware item is the
# FIRMWARE_ITEM-th enabled one. Then the question and the file chooser
# (helpers/firmware_dialogs.sh).
QUESTION=$FIRMWARE_QUESTION
FIRMWARE_ITEM=4
update_with() {
    opened=""
    for attempt in 1 2 3; do
        xdotool mousemove "$HVX" "$HVY" sleep 0.3 click 3 sleep 1
        [ $attempt -eq 1 ] && step "tile popup ($1)"
        i=0
        while [ $i -lt $FIRMWARE_ITEM ]; do xdotool key Down sleep 0.2; i=$((i + 1)); done
        xdotool key Return
        wait_for 50 shown "$QUESTION" && { opened=yes; break; }
        xdotool key Escape sleep 0.3
    done
    [ -n "$opened" ] || fail "no question from the tile's firmware item"
    firmware_choose "$1"
}

# --- 2. the image of another processor ------------------------------------------------------------

WARNING='^Warning Detected\.$'
update_with other.img
wait_for 100 shown "$WARNING" || fail "no warning for an image of another processor"
sleep 0.5
step "refused"
return_until "$WARNING" gone "$WARNING" || fail "the warning did not close"
site_command "dump"
[ -z "$(command_count 0022)" ] || fail "a firmware load began for a refused image"
[ "$(sed -n 's/^hv\.firmware=//p' "$SITE/state.txt")" = "0" ] || fail "hv holds firmware after a refused image"

# --- 3. hv's own image ----------------------------------------------------------------------------

# The load's progress bar takes the place of the tile's title bar: its fill
# (#ACACEE) on a row across the tile grows as the segments go.
BAR_ROW="220x1+$((HVX - 110))+$((HVY - 76))"
bar_fill() { shot; FILL=$(convert "$SHOT" -crop "$BAR_ROW" +repage txt:- 2>/dev/null | grep -c '#ACACEE'); }
update_with hv.img
STARTED=$(date +%s%N)
filled() { bar_fill; [ "$FILL" -gt 0 ]; }
wait_for 100 filled || fail "no progress bar on hv's tile within 10 s of the file's choice"
FIRST=$FILL
step "loading"
grown() { bar_fill; [ "$FILL" -gt "$FIRST" ]; }
wait_for 100 grown || fail "hv's progress bar did not grow from $FIRST pixels"
echo "progress bar fill: $FIRST, then $FILL pixels"
step "loading further"
# Loaded, read back and run: the site restarts hv into the image. The
# tile's upgrading face (its body neither the online green nor the offline
# grey) shows from the run until hv is back, a few seconds: it is looked for
# while the site's record of commands is read, which a loaded machine makes
# slow enough to miss it otherwise.
upgrading() { shot; p=$(pixel "$SHOT" "$HVX" "$HVY"); [ "$p" != "008000" ] && [ "$p" != "808080" ]; }
FACE=""
ran() {
    [ -n "$FACE" ] || ! upgrading || { FACE=yes; step "upgrading"; }
    site_command "dump"
    [ "$(command_count 0029)" = "1" ]
}
wait_for 600 ran || fail "no upgrade-run command within 60 s"
echo "image loaded and verified in $(elapsed_ms "$STARTED") ms"
if [ -z "$FACE" ]; then
    wait_for 50 upgrading || fail "hv's tile did not show the upgrade running (its body $p)"
    step "upgrading"
fi
grep '^hv\.' "$SITE/state.txt"
cmp "$SITE/hv.firmware.bin" "$HOME/hv.img" || fail "hv holds other bytes than the image"
# 1 MiB in 512-byte segments, each way; one end of each sequence.
[ "$(command_count 0022)" = "1" ] && [ "$(command_count 0024)" = "2048" ] || fail "the load was not 1 begin and 2048 segments"
[ "$(command_count 0021)" = "1" ] && [ "$(command_count 0023)" = "2048" ] || fail "the read-back was not 1 begin and 2048 segments"
[ "$(command_count 0025)" = "2" ] || fail "not one end per sequence"

back() { site_command "dump"; [ "$(sed -n 's/^hv\.version=//p' "$SITE/state.txt")" = "$NEW_VERSION" ] && [ "$(sed -n 's/^hv\.alive=//p' "$SITE/state.txt")" = "1" ]; }
wait_for 300 back || fail "hv not back with version $NEW_VERSION within 30 s"
# Found again and read after its restart (the other scenarios' machines run
# many at once: a generous bound).
wait_for 300 all_online || fail "tiles '$TILES' 30 s after hv came back"
step "hv upgraded"
[ "$(command_count 0029)" = "1" ] || fail "the upgrade run sent more than once"

# --- 4. the devices file --------------------------------------------------------------------------

console_interrupt_app
step "ended"
DEVICES="$DATA/Devices.xml"
xmllint --noout "$DEVICES" || fail "the devices file is not well-formed"
MAC=$(sed -n 's/^hv\.mac=//p' "$SITE/state.txt")
got=$(xmllint --xpath "string(//*[@MAC='$MAC']/@VERSION)" "$DEVICES")
[ "$got" = "$NEW_VERSION" ] || fail "hv's version in the devices file is '$got', not $NEW_VERSION"
scenario_keep_frames
echo "PASS"
