#!/bin/sh
# An amplifier of the current family on the built application against the
# simulated site (scenario_common.sh: two namespaces, own display, fresh
# HOME):
#
#  1. The site's amplifier reports the model its shipped definition names
#     ("PIREL-AMP"): it gets an online tile like the two processors, and the
#     application's log has neither an unknown model for it nor an
#     "Unexpected model name".
#  2. Its online checks find no design on it; there is no default design of
#     the device's own (the shipped ones are placeholders), so nothing of a
#     design is sent: after two checks, no "Run /Dev/NetlistInit", no
#     "SetStr /Dev/ProjectID" (the blanking of the design information), no
#     netlist upload in its frame log; its amplifier settings are read.
#     (The log line about the missing default design is a warning, below
#     the log threshold every run starts with.)
#  3. The processors killed at the site: the one green tile left is the
#     amplifier's. Its popup's "Device Setup" opens the setup dialog, which
#     has the "Amp Config" tab.
#     Showing the tab reads the amplifier's settings again (once a second).
#  4. On that tab, channel 1 renamed (Modify, the name, Apply): the site's
#     frame log has the "SetStr /CPU/PIREL-AMP/Ch1Name" with the new name.
#  5. SIGINT: an orderly end.
#
# ctest-timeout: 240
# usage: amplifier.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/device_setup.sh"

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site
# The older family's devices away: the current family's three tiles alone.
site_command "kill hv"
site_command "kill panel"
console_start_app "$BIN"
console_wait_main_window
setup_origin
LOG="$DATA/DorvanSystem.log"

# --- 1. discovered as an amplifier ---------------------------------------------------------------

three_online() { tiles; [ "$ONLINE" -eq 3 ] && [ "$OFFLINE" -eq 0 ]; }
wait_for 150 three_online || fail "tiles '$TILES' 15 s after the window showed, not three online"
step "three tiles online"
[ "$(frames_of amp control DevInfo)" -ge 1 ] || fail "the amplifier was never asked for its information"
[ -s "$LOG" ] || fail "no log file"
grep -q 'device Model "PIREL-AMP"' "$LOG" && fail "no proxy for the amplifier's model: $(grep -m1 'device Model "PIREL-AMP"' "$LOG")"
grep -q "Unexpected model name" "$LOG" && fail "the amplifier's model was not recognised: $(grep -m1 'Unexpected model name' "$LOG")"

# --- 2. no design sent to it ------------------------------------------------------------------------

# Each online check reads the amplifier's design information; two checks
# seen, each found no design there and nothing was sent after them.
checks() { frames_of amp control 'GetStr /Dev/ProjectID'; }
two_checks() { [ "$(checks)" -ge 2 ]; }
wait_for 150 two_checks || fail "$(checks) online checks of the amplifier's design within 15 s, not two"
sleep 2
[ "$(frames_of amp control 'Run /Dev/NetlistInit')" -eq 0 ] || fail "a NetlistInit was sent to the amplifier"
[ "$(frames_of amp control 'SetStr /Dev/ProjectID')" -eq 0 ] || fail "the amplifier's design information was blanked"
[ "$(frames_of amp control 'Upload /Dev/Netlist')" -eq 0 ] || fail "a netlist was sent to the amplifier"
# Its own information is read as an amplifier's (no processor reads it).
[ "$(frames_of amp control 'Get /CPU/PIREL-AMP/InStatus')" -ge 1 ] || fail "the amplifier's settings were never read"
step "nothing sent to the amplifier"

# --- 3. its setup dialog ------------------------------------------------------------------------

site_command "kill dsp1"
site_command "kill dsp2"
amp_alone() { tiles; [ "$ONLINE" -eq 1 ] && [ "$OFFLINE" -eq 2 ]; }
wait_for 80 amp_alone || fail "tiles '$TILES' 8 s after the processors were killed"
step "the amplifier alone online"
SETUP='^Device Setup'
opened=""
for attempt in 1 2 3; do
    # On the tile's title (its body's rows hold buttons and labels).
    xdotool mousemove "$GREENX" "$TITLE" sleep 0.3 click 3
    # A loaded machine may take a while to show the menu; a click before it
    # shows would go to the tile.
    wait_for 30 shown '^menu$' || { xdotool key Escape; continue; }
    sleep 0.4
    [ $attempt -eq 1 ] && step "the amplifier's popup"
    # Its first item, "Device Setup..." (no password, so no login rows),
    # found by the menu's own window (the menu may open left of the pointer).
    menu_item 1
    wait_for 50 shown "$SETUP" && { opened=yes; break; }
    xdotool key Escape
done
[ -n "$opened" ] || fail "no setup dialog from the amplifier's popup"
sleep 1
step "setup dialog"
setup_dialog_origin

# The dialog's window: the tabs along its top (25 deep), then the tab's
# screen from its left edge (in_dialog, helpers/device_setup.sh).
# "Amp Config", the fourth tab: while it shows, the amplifier's settings
# are read again once a second (a click the tab missed is made again).
reads() { frames_of amp control 'GetStr /CPU/PIREL-AMP/MicName'; }
read_again() { [ "$(reads)" -ge $((before + 2)) ]; }
tab=""
for attempt in 1 2 3; do
    before=$(reads)
    in_dialog 322 12
    wait_for 35 read_again && { tab=yes; break; }
done
[ -n "$tab" ] || fail "the Amp Config tab does not read the amplifier's settings again"
step "Amp Config tab"

# --- 4. a channel renamed ---------------------------------------------------------------------------

NEWNAME="Stage Left"
# Channel 1's row: the name at 195-395, "Modify" (then "Apply") at 405-455,
# 120 below the screen's top.
in_dialog 430 155
in_dialog 295 155
xdotool key ctrl+a sleep 0.2 type --delay 40 "$NEWNAME"
sleep 0.3
step "channel 1 renamed"
in_dialog 430 155
sent() { [ "$(frames_of amp control "SetStr /CPU/PIREL-AMP/Ch1Name:$NEWNAME")" -ge 1 ]; }
wait_for 50 sent || fail "no SetStr /CPU/PIREL-AMP/Ch1Name with '$NEWNAME' reached the amplifier within 5 s"
# The next reads show what the device kept.
sleep 2.5
step "the new name read back"

# --- 5. the end ---------------------------------------------------------------------------------------

# Still nothing of a design went to it, after every check of the run.
for absent in 'Run /Dev/NetlistInit' 'SetStr /Dev/ProjectID' 'Upload /Dev/Netlist'; do
    [ "$(frames_of amp control "$absent")" -eq 0 ] || fail "'$absent' reached the amplifier during the run"
done
scenario_keep_frames
console_interrupt_app
step "ended"
echo "PASS"
