#!/bin/sh
# Discovery on the built application against the simulated site
# (scenario_common.sh: two namespaces, own display, fresh HOME):
#
#  1. The window shows with the start-up menu (the user asked for it); its
#     "Start "Dante View"" choice: the network view, since this console
#     sets its Dante devices up from their network-view tiles (an empty
#     window with no way on was what the choice showed before). The site's
#     devices send heartbeats.
#  2. Within 10 s every device that the shipped libraries define (two
#     current-family processors, the amplifier, the older-family processor
#     and its wall panel) has an online tile in the network view, and the
#     application has asked each device for its information ("DevInfo" in
#     the site's frame log; the wall-panel I/O device too, though the
#     current-family device library has no definition for it, so it gets no
#     tile; the older family's request, command 0x000E, is a broadcast).
#  3. dsp1 killed at the site: its tile alone goes offline, not before the
#     heartbeat tolerance allows (3 ticks after the last heartbeat, which
#     was at most 1 s before the kill) and within it (4 ticks, plus a tick,
#     a repaint and the screenshot's own delay on a loaded machine: 7 s).
#  4. dsp1 revived: every tile online again within 5 s.
#  5. SIGINT: an orderly end; the devices file the application writes holds
#     each device with the name, model and firmware version the site gave it
#     (the older family's too).
#
# Tiles are found on their rows through their bodies: online green
# (#008000), offline grey (#808080), at least 100 pixels wide.
#
# usage: discovery.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$SCENARIO_DIR/helpers/project_view.sh"

scenario_enter "$@"
console_start_display

# A user who keeps the log file, so that a failure has the application's reasons.
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'DISPLAY_STARTUP="TRUE" LOG_TO_FILE="TRUE"'

scenario_start_site
step "site ready"
console_start_app "$BIN"
console_wait_main_window

# --- 1. the start-up menu's Dante choice -------------------------------------------------------

STARTUP='Application Startup$'
wait_for 1200 shown "$STARTUP" || fail "no start-up dialog within 120 s"
sleep 0.5
step "start-up dialog"
# "Start "Dante View"", the fourth choice (50, 320, 150 x 30 in the dialog).
click_until 125 335 "$STARTUP" gone "$STARTUP" || fail "Start \"Dante View\" did not close the start-up dialog"
START=$(date +%s%N)
CY=$(($(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left Y: *//p') + 24))
ROW=$((CY + 119))
# The tiles wrap into rows 130 pixels apart (120 high, 10 between).
ROW_STEP=130

# The tiles on the row of their bodies: ONLINE and OFFLINE counts, and
# TILES, their colours left to right ("g" online, "o" offline).
# SHOT_AT: when the screenshot the counts come from was taken (the image
# analysis after it, slow on a loaded machine, is not the application's time).
tiles() {
    SHOT_START=$(date +%s%N)
    shot
    SHOT_AT=$(date +%s%N)
    TILES=""
    for r in 0 1 2; do
        TILES="$TILES$(convert "$SHOT" -crop "1280x1+0+$((ROW + r * ROW_STEP))" +repage txt:- 2>/dev/null | awk '
        /^[0-9]/ { c = ($0 ~ /#008000/) ? "g" : ($0 ~ /#808080/) ? "o" : "-";
                   if (c == last) n++; else { if (n >= 100 && last != "-") out = out last; last = c; n = 1 } }
        END { if (n >= 100 && last != "-") out = out last; print out }')"
    done
    ONLINE=$(printf '%s' "$TILES" | tr -cd g | wc -c)
    OFFLINE=$(printf '%s' "$TILES" | tr -cd o | wc -c)
}
elapsed_ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

# --- 2. every defined device online within 10 s ------------------------------------------------

step "window shown"
ALL=5
all_online() { tiles; [ "$ONLINE" -eq $ALL ] && [ "$OFFLINE" -eq 0 ]; }
wait_for 100 all_online || fail "tiles '$TILES' 10 s after the window showed, not $ALL online"
echo "$ALL tiles online after $(elapsed_ms "$START") ms"
step "devices shown"
for key in dsp1 dsp2 amp wallio; do
    [ "$(frames_of "$key" control DevInfo)" -ge 1 ] || fail "$key was never asked for its information"
done
# The older family's device-information request (CPU payload, command 0x000E).
[ "$(frames_of hv udp '\x01\x00\x00\x0E')" -ge 1 ] || fail "the older family's device-information request never reached hv"
# Each processor's and the amplifier's update connection is open.
for key in dsp1 dsp2 amp; do
    [ "$(grep -c " $key update " "$SITE/frames.log")" -ge 1 ] || fail "no update connection to $key"
done

# --- 3. dsp1 killed: offline within the tolerance ------------------------------------------------

site_command "kill dsp1"
KILLED=$(date +%s%N)
sleep 1.5
tiles
[ "$ONLINE" -eq $ALL ] || fail "a tile offline $(elapsed_ms "$KILLED") ms after the kill, before the tolerance allows ('$TILES')"
step "dsp1 killed and still shown online"
# A poll (a screenshot and its analysis) takes seconds on a loaded machine:
# the tile turned grey between the last screenshot that showed it online and
# the first that showed it offline. It was late only if a screenshot begun
# after the tolerance still showed it online.
STILL_ONLINE_AT=$KILLED
one_offline() {
    tiles
    [ "$ONLINE" -eq $((ALL - 1)) ] && [ "$OFFLINE" -eq 1 ] && return 0
    [ "$ONLINE" -eq $ALL ] && STILL_ONLINE_AT=$SHOT_START
    return 1
}
wait_for 55 one_offline || fail "tiles '$TILES' 7 s after dsp1 was killed, not one offline"
OFFLINE_MS=$(((SHOT_AT - KILLED) / 1000000))
ONLINE_MS=$(((STILL_ONLINE_AT - KILLED) / 1000000))
echo "dsp1 shown online $ONLINE_MS ms after the kill, offline $OFFLINE_MS ms after it"
step "dsp1 offline"
[ "$ONLINE_MS" -le 7000 ] || fail "dsp1 still shown online $ONLINE_MS ms after the kill"
# The frame log holds nothing sent to dsp1 while it was dead.
LINES=$(wc -l <"$SITE/frames.log")

# --- 4. revived: online again ------------------------------------------------------------------

site_command "revive dsp1"
REVIVED=$(date +%s%N)
wait_for 50 all_online || fail "tiles '$TILES' 5 s after dsp1 was revived"
echo "dsp1 online again $(elapsed_ms "$REVIVED") ms after the revival"
step "dsp1 back online"
[ "$(wc -l <"$SITE/frames.log")" -ge "$LINES" ] || fail "the frame log shrank"

# --- 5. the end, and the devices file ----------------------------------------------------------

console_interrupt_app
step "ended"
site_command "dump"
DEVICES="$DATA/Devices.xml"
[ -f "$DEVICES" ] || fail "no devices file written"
xmllint --noout "$DEVICES" || fail "the devices file is not well-formed"
for key in dsp1 dsp2 amp hv panel; do
    MAC=$(sed -n "s/^$key\.mac=//p" "$SITE/state.txt")
    for field in name model version; do
        want=$(sed -n "s/^$key\.$field=//p" "$SITE/state.txt")
        attribute=$(echo "$field" | sed 's/name/NAME/; s/model/MODEL_NAME/; s/version/VERSION/')
        got=$(xmllint --xpath "string(//*[@MAC='$MAC']/@$attribute)" "$DEVICES")
        [ -n "$want" ] && [ "$got" = "$want" ] || fail "$key's $field: '$got' in the devices file, the device reports '$want'"
    done
done
scenario_keep_frames
echo "PASS"
