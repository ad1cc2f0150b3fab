#!/bin/sh
# The older family's processor [hv] of the simulated site through a user's
# whole workflow on the built application (scenario_common.sh: two
# namespaces, own display, fresh HOME):
#
#  1. discovery: every device of the site has an online tile within 10 s;
#     hv's tile is the one that goes grey when hv alone is killed, and green
#     again when it is revived.
#  1b. hv's tile: its "Identify" button makes hv flash (action 0x000D with 1
#     in the frame log, status 0x2 in its heartbeats) and the tile dims under
#     its "Flashing" label; the popup's "Stop Front Panel Flashing" ends it.
#     "Mute Device" with the question's Ok mutes hv (status 0x4) and the
#     tile shows the muted icon; "UnMute Device" does nothing until then, and
#     "Mute Device" nothing after; "UnMute Device" and Ok unmute hv and the
#     tile's icons are as before.
#  1c. renamed from its popup's "Device Setup..." (Modify, the name, Apply,
#     "Yes"): hv holds the new name (command 0x000B), its tile's title bar
#     shows it, and at the end the devices file keeps it.
#  2. design: hv's tile selected, the network view's popup item "Create New
#     Project from Selected Device(s)": the project view with one device on
#     the canvas, the older family's processor, mapped to hv.
#  3. push: online (saved first, as a new project must be), the go-online
#     dialog's Ok loads the design: the site holds a netlist and schematic
#     for hv, the project stays online without a warning, and the saved file
#     holds the older family's device, mapped, with its schematic, whose
#     Input and Output modules have a point for each of hv's channels. The
#     saved project compiled apart from the application (the shipped
#     libraries) gives exactly the netlist, schematic and preset bytes the
#     site holds.
#  4. presets: before the push, a preset made from the tile's popup ("Copy
#     Device Values to Preset ..." / "Create New Preset ...", Ok); after it,
#     the site holds that preset, and choosing it in the title bar's preset
#     list makes it hv's current preset (the site's dump).
#  5. vanish: hv killed (before the design, in the network view): its tile
#     goes grey not before the heartbeat tolerance allows and within it
#     (1.5 s .. 8 s), green again once revived. Killed while the project is
#     online: the project stays online, and when hv returns the application
#     reads its design back (netlist information, command 0x0011, in the
#     frame log) within 15 s.
#
# usage: older_family.sh <MorixConsole> <morix_site_sim> <output folder>
# ctest-timeout: 300
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/device_setup.sh"

# A failure keeps the application's log beside the screenshots (without
# the wall-panel I/O device's repeated lines, which fill the common tail).
fail() {
    [ -n "${DISPLAY:-}" ] && import -window root "$OUT/${SCENARIO}_FAILED_at_$(echo "$STEP" | tr ' /' '__').png" 2>/dev/null
    if [ -n "$WORK" ]; then
        for f in app site; do
            [ -s "$WORK/$f.log" ] && { echo "--- $f.log (tail)" >&2; tail -n 30 "$WORK/$f.log" >&2; }
        done
        LOG="$HOME/.MorixConsole/MorixConsole/DorvanSystem.log"
        grep -v DRASK-IO "$LOG" >"$OUT/${SCENARIO}_app.log" 2>/dev/null
        echo "--- the application's log (tail)" >&2; tail -n 20 "$OUT/${SCENARIO}_app.log" >&2
        [ -s "$WORK/site/frames.log" ] && cp "$WORK/site/frames.log" "$OUT/${SCENARIO}_frames.log"
    fi
    echo "FAIL: step '$STEP': $*" >&2
    exit 1
}

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site
step "site ready"
console_start_app "$BIN"
console_wait_main_window
console_origin

elapsed_ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

# --- the network view's tiles ------------------------------------------------------------------
# Tiles wrap into rows 130 pixels apart; a tile's body is found on its row
# (online green #008000, offline grey #808080, at least 100 pixels wide).
# TILES: "colour x y" per tile, left to right, row by row (x, y: the body's middle).
ROW=$((CY + 119))
ROW_STEP=130
tiles() {
    shot
    SHOT_AT=$(date +%s%N)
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

# --- 1. discovery; hv's tile ----------------------------------------------------------------------

wait_for 150 all_online || fail "tiles '$TILES' 15 s after the window showed, not $ALL online"
step "devices shown"
site_command "kill hv"
KILLED=$(date +%s%N)
# Not before the heartbeat tolerance allows (as for the current family:
# 3 ticks of a second after the last heartbeat), and within it (4 ticks,
# plus a tick, a repaint and a loaded machine's slack).
sleep 1.5
tiles
[ "$ONLINE" -eq $ALL ] || fail "a tile offline $(elapsed_ms "$KILLED") ms after hv was killed, before the tolerance allows ('$TILES')"
wait_for 65 one_offline || fail "tiles '$TILES' 8 s after hv was killed, not one offline"
OFFLINE_MS=$(((SHOT_AT - KILLED) / 1000000))
echo "hv offline in the network view $OFFLINE_MS ms after the kill"
[ "$OFFLINE_MS" -le 8000 ] || fail "hv shown offline only after $OFFLINE_MS ms"
set -- $(printf '%s\n' "$TILES" | grep '^o')
HVX=$2; HVY=$3
step "hv killed: its tile"
site_command "revive hv"
wait_for 100 all_online || fail "tiles '$TILES' 10 s after hv was revived"
step "hv back"

# --- 1b. hv's own actions from its tile -------------------------------------------------------------
# The device reports its front panel flashing (status bit 0x2) and its audio
# muted (0x4) in its heartbeats; the tile shows what the device reports, and
# its popup offers what undoes it. Places on the tile from the middle of its
# body's run on the tiles' row (HVX, HVY): the "Identify" button 16 right
# and 22 below it, the icon row 100 to 160 left and 12 to 36 below it.
# The popup's items from its top: Mute 77, UnMute 99, Stop Front Panel
# Flashing 153 (22 a row, separators 10).
hv_status() { site_command "dump"; sed -n 's/^hv\.status=//p' "$SITE/state.txt"; }
status_is() { [ "$(hv_status)" = "$1" ]; }
# Flashing: the label's black at half opacity over the whole tile.
dark() { shot; [ "$(pixel "$SHOT" "$HVX" "$HVY")" = "004000" ]; }
lit() { shot; [ "$(pixel "$SHOT" "$HVX" "$HVY")" = "008000" ]; }
ICONS=$(echo "60x24+$((HVX - 160))+$((HVY + 12))")
hv_item() {
    popup_at "$HVX" "$HVY" || fail "no popup menu on hv's tile"
    rightmost_menu || fail "no popup menu on hv's tile"
    xdotool mousemove $((MX + 80)) $((MY + $1)) sleep 0.3 mousedown 1 sleep 0.4 mouseup 1
}
# Ok of the question box (the first of its two buttons).
question_ok() {
    wait_for 50 shown "$QUESTION" || return 1
    sleep 0.3
    click_until 131 127 "$QUESTION" gone "$QUESTION"
}
QUESTION='^Please Select$'

[ "$(hv_status)" = "0" ] || fail "hv reports status $(hv_status) before anything was asked of it"
xdotool mousemove $((HVX + 16)) $((HVY + 22)) sleep 0.3 click 1
wait_for 100 status_is 2 || fail "hv reports status $(hv_status) 10 s after its Identify button, not flashing (2)"
wait_for 100 dark || fail "hv's tile not dimmed by its \"Flashing\" label 10 s after hv reported flashing"
step "hv identified"
[ "$(frames_of hv tcp '\x01\x00\x00\x0D\x00\x00\x00\x00\x01')" -ge 1 ] || fail "no front-panel action 0x000D with 1 in the frame log"
hv_item 153
wait_for 100 status_is 0 || fail "hv reports status $(hv_status) 10 s after \"Stop Front Panel Flashing\""
wait_for 100 lit || fail "hv's tile still dimmed 10 s after hv stopped flashing"
close_menus
park
sleep 1
shot
cp "$SHOT" "$WORK/unmuted.xwd"
step "hv flashing stopped"

# "UnMute Device" is not offered while hv is not muted: no question.
hv_item 99
sleep 2
gone "$QUESTION" || fail "a question from \"UnMute Device\" while hv was not muted"
close_menus
hv_item 77
question_ok || fail "no question from \"Mute Device\", or its Ok did not close it"
wait_for 100 status_is 4 || fail "hv reports status $(hv_status) 10 s after its mute was confirmed, not muted (4)"
park
muted_icon() { shot; ! same "$SHOT" "$WORK/unmuted.xwd" "$ICONS"; }
wait_for 100 muted_icon || fail "hv's tile shows no muted icon 10 s after hv reported its mute"
step "hv muted"
hv_item 77
sleep 2
gone "$QUESTION" || fail "a question from \"Mute Device\" while hv was muted"
close_menus
hv_item 99
question_ok || fail "no question from \"UnMute Device\", or its Ok did not close it"
wait_for 100 status_is 0 || fail "hv reports status $(hv_status) 10 s after its unmute was confirmed"
park
icons_back() { shot; same "$SHOT" "$WORK/unmuted.xwd" "$ICONS"; }
wait_for 100 icons_back || fail "hv's tile's icons not as before the mute 10 s after hv reported the unmute"
step "hv unmuted"

# --- 1c. hv renamed from its setup dialog ---------------------------------------------------------
# The popup's "Device Setup..." (45 from the menu's top) opens the dialog on
# "General": "Modify" right of the name (431, 67 from the window's top), the
# name field (298, 66), "Apply" where "Modify" was, the question's "Yes"
# (left of its middle), the answer's "Ok" (its middle). No answer of an
# older-family device carries its name but its device information: the
# tile's title bar shows the new name once the console has asked for it.
SETUP='^Device Setup'
INFO='^Application Information'
NEWNAME="Chapel DSP"
HVTITLE=$((HVY - 75))
title_crop() { convert "$SHOT" -crop "180x12+$((HVX - 90))+$((HVTITLE - 6))" +repage "$WORK/hv_title_$1.png"; }
park
shot
title_crop before
opened=""
for attempt in 1 2 3; do
    hv_item 45
    wait_for 50 shown "$SETUP" && { opened=yes; break; }
    close_menus
done
[ -n "$opened" ] || fail "no setup dialog from hv's popup"
sleep 1
step "hv's setup dialog"
setup_dialog_origin
setup_rename "$NEWNAME"
step "hv renamed"
box_press "$INFO" 0 112
[ "$(frames_of hv tcp "$NEWNAME")" -eq 1 ] || fail "hv did not get its new name once (command 0x000B)"
site_command "dump"
grep -qx "hv.name=$NEWNAME" "$SITE/state.txt" || fail "hv's name is not '$NEWNAME': $(grep '^hv.name=' "$SITE/state.txt")"
setup_close_dialog
park
title_changed() {
    shot; title_crop now
    [ "$(compare -metric AE "$WORK/hv_title_now.png" "$WORK/hv_title_before.png" null: 2>&1)" != "0" ]
}
wait_for 100 title_changed || fail "hv's tile still shows its old name 10 s after the rename"
step "hv's tile renamed"

# --- 2. design: a new project from hv ---------------------------------------------------------

# hv's tile selected (a click on its body), then the popup of the view's
# empty part (below the tiles) and its first item.
xdotool mousemove "$HVX" "$HVY" sleep 0.3 click 1
sleep 0.5
step "hv selected"
EMPTYX=$((CX + 640)); EMPTYY=$((CY + 600))
project_shown() { shoot; ! same "$SHOT" "$WORK/network.xwd" "$(region 200 200 500 300)"; }
cp "$SHOT" "$WORK/network.xwd"
made=""
for attempt in 1 2 3; do
    xdotool mousemove "$EMPTYX" "$EMPTYY" sleep 0.3 click 3 sleep 0.8
    step "network view popup"
    xdotool key Down sleep 0.2 key Return
    wait_for 100 project_shown && { made=yes; break; }
done
[ -n "$made" ] || fail "no project view after the popup's new-project item"
sleep 2
step "project from hv"
# One device on the canvas: its black title bar at the canvas's top left.
DEVICES=$(region 763 520 252 33)
box_of "$SHOT" "$DEVICES" "#000000" || fail "no device on the canvas"
BAR="${BW}x${BH}+${BX}+${BY}"

# A preset of the project from the device's values: the tile's popup (its
# title bar), "Copy Device Values to Preset ...", "Create New Preset ...",
# the dialog's Ok (preset 1, "Preset 1").
PRESET_DIALOG='^Create New Preset$'
for attempt in 1 2 3; do
    xdotool mousemove $((BX + 40)) $((BY + 4)) sleep 0.3 click 1 sleep 0.5 click 3 sleep 1 key Down sleep 0.3 key Right sleep 0.5 key Down sleep 0.3 key Return
    wait_for 50 shown "$PRESET_DIALOG" && break
    xdotool key Escape sleep 0.3 key Escape
done
shown "$PRESET_DIALOG" || fail "no new-preset dialog from the tile's popup"
sleep 0.5
step "new preset dialog"
new_preset_ok "$PRESET_DIALOG" || fail "Ok did not close the new-preset dialog"
sleep 0.5
step "preset made"

# --- 3. push ----------------------------------------------------------------------------------

cp "$SHOT" "$WORK/design.xwd"
LIBRARY=$(region 245 650 0 45)
MODE=$(region 138 28 252 3)
design_face() { shoot; same "$SHOT" "$WORK/design.xwd" "$MODE" && same "$SHOT" "$WORK/design.xwd" "$LIBRARY"; }
online_face() {
    shoot
    [ "$(pixel "$SHOT" $((CX + 262)) $((CY + 5)))" = "FF0000" ] && ! same "$SHOT" "$WORK/design.xwd" "$LIBRARY"
}
QUESTION='^Please Select$'
went_online() { online_face || shown "$QUESTION"; }
pv_online_button_until went_online || fail "the online button did not take the project online"
wait_for 100 online_face || fail "the project panel did not turn to online mode"
wait_for 100 shown "$QUESTION" || fail "no question whether to save before going online"
step "save question"
click_until 146 127 "$QUESTION" gone "$QUESTION" || fail "Yes did not close the question"
pv_chooser_save OldHall.pjxml
SAVED="$HOME/OldHall.pjxml"

DIALOG='^Load Design to Device\(s\)$'
WARNING='^Warning Detected\.$'
either() { shown "$DIALOG" || shown "$WARNING"; }
wait_for 300 either || fail "neither the go-online dialog nor a warning within 30 s"
sleep 0.5
step "go-online dialog"
shown "$DIALOG" || fail "a warning instead of the go-online dialog"
# Ok: (900 - 4 - 210) / 2 + 35, 490 - 44 + 15 in the dialog.
pv_go_online_ok
step "loading"
# Loaded: the site holds a netlist for hv (its dump, with the blocks beside it).
held() { sed -n "s/^hv\.$1=\([0-9]*\) .*/\1/p" "$SITE/state.txt"; }
loaded() { site_command "dump"; [ "$(held netlist)" -gt 0 ] 2>/dev/null; }
wait_for 300 loaded || fail "no netlist at hv 30 s after Ok"
sleep 3
step "loaded"
grep '^hv\.' "$SITE/state.txt"
mkdir -p "$WORK/first"
cp "$SITE"/hv.*.bin "$WORK/first/"
ls -l "$WORK/first"

# Online: the red title bar stays, no warning.
gone "$WARNING" || fail "a warning after the load"
online_face || fail "not online after the load"
for block in netlist schematic; do
    [ -s "$SITE/hv.$block.bin" ] || fail "hv holds no $block after the push"
done

# --- 4. vanish ---------------------------------------------------------------------------------

# --- presets: one recalled from the title bar's list -------------------------------------------

[ "$(sed -n 's/^hv\.preset=//p' "$SITE/state.txt")" = "-1" ] || fail "hv has recalled a preset before any was asked"
recalled() { site_command "dump"; [ "$(sed -n 's/^hv\.preset=//p' "$SITE/state.txt")" = "$1" ]; }
for attempt in 1 2 3; do
    xdotool mousemove $((CX + 805)) $((CY + 16)) sleep 0.3 click 1 sleep 1
    [ $attempt -eq 1 ] && step "preset list"
    xdotool key Down sleep 0.3 key Return
    wait_for 50 recalled 0 && break
done
recalled 0 || fail "hv's current preset is '$(sed -n 's/^hv\.preset=//p' "$SITE/state.txt")', not the recalled preset 1 (0)"
sleep 1
step "preset recalled"
gone "$WARNING" || fail "a warning after the recall"
# The information that the preset was applied, closed with its Ok (the
# box is centred on the console).
xdotool mousemove $((CX + 640)) $((CY + 411)) sleep 0.3 click 1 sleep 0.5
park
step "information closed"
[ -s "$SITE/hv.preset0.bin" ] || fail "hv holds no preset 1 after the push"

# The project saved before going online holds the older family's device,
# mapped to hv, with its schematic.
MAC=$(sed -n 's/^hv\.mac=//p' "$SITE/state.txt")
xmllint --noout "$SAVED" || fail "the saved project is not well-formed"
[ "$(xmllint --xpath 'count(//KANDUCONSOLE_DEVICE)' "$SAVED")" = "1" ] || fail "the saved project has not one older-family device"
[ -n "$(xmllint --xpath 'string(//KANDUCONSOLE_DEVICE//@MAPPED_DEVICE_ID)' "$SAVED")" ] || fail "the saved device is not mapped"
[ "$(xmllint --xpath 'count(//KANDUCONSOLE_DEVICE//*[contains(name(), "SCHEMATIC")])' "$SAVED")" != "0" ] || fail "the saved device has no schematic"
# The processor's channels reach its design: the schematic's Input and Output
# modules have a point for each of hv's two inputs and two outputs, to link.
[ "$(xmllint --xpath 'count(//KANDUCONSOLE_DEVICE//COMPONENT[@DEF_ID="3"]/LA_OUT)' "$SAVED")" = "2" ] \
    || fail "the schematic's Input module has not a point for each of hv's two inputs"
[ "$(xmllint --xpath 'count(//KANDUCONSOLE_DEVICE//COMPONENT[@DEF_ID="4"]/LA_IN)' "$SAVED")" = "2" ] \
    || fail "the schematic's Output module has not a point for each of hv's two outputs"

# What hv holds is what the saved project compiles to: the project compiled
# apart from the application (morix_project_compile, with the shipped
# libraries) gives the netlist, the schematic copy and the preset slots byte
# for byte, and a 3rd-party configuration only where hv holds one.
site_command "dump"
COMPILED="$WORK/compiled"
"$(dirname "$SIM")/morix_project_compile" "$SAVED" "$COMPILED" >"$WORK/compile.txt" 2>"$WORK/compile.err" \
    || { cat "$WORK/compile.err" >&2; fail "the saved project did not compile apart"; }
set -- $(cat "$WORK/compile.txt")
HVID=$1
[ "$#" -ge 2 ] && [ "$(wc -l <"$WORK/compile.txt")" -eq 1 ] || fail "the saved project compiled for '$*', not one processor"
ls -l "$COMPILED"
for block in netlist schematic; do
    cmp "$SITE/hv.$block.bin" "$COMPILED/$HVID.$block.bin" || {
        [ "$block" = schematic ] && diff "$SITE/hv.$block.bin" "$COMPILED/$HVID.$block.bin" | head -n 20 >&2
        fail "hv's $block is not the saved project's compile"
    }
done
for f in "$COMPILED/$HVID".preset*.bin; do
    slot=${f##*.preset}; slot=${slot%.bin}
    cmp "$SITE/hv.preset$slot.bin" "$f" || fail "hv's preset slot $slot is not the saved project's compile"
done
for f in "$SITE"/hv.preset*.bin; do
    slot=${f##*.preset}; slot=${slot%.bin}
    [ "$slot" -ge 70 ] || [ -f "$COMPILED/$HVID.preset$slot.bin" ] || fail "hv holds preset slot $slot, which the project does not fill"
done
if [ -f "$COMPILED/$HVID.thirdParty.bin" ] || [ -f "$SITE/hv.thirdParty.bin" ]; then
    cmp "$SITE/hv.thirdParty.bin" "$COMPILED/$HVID.thirdParty.bin" || fail "hv's 3rd-party configuration is not the saved project's compile"
fi
step "compiled apart"

# --- 4. vanish ---------------------------------------------------------------------------------

# The network view shows hv offline within the older family's tolerance
# (heartbeats a second apart), and green again once it is back; the project
# stays online meanwhile and reads hv's design back when it returns.
LINES=$(wc -l <"$SITE/frames.log")
site_command "kill hv"
KILLED=$(date +%s%N)
sleep 8
step "hv killed while online"
online_face || fail "the project left online mode while hv was away"
site_command "revive hv"
REVIVED=$(date +%s%N)
resynchronised() { tail -n +"$LINES" "$SITE/frames.log" | grep " hv tcp " | grep -qF '\x01\x00\x00\x11\x00'; }
wait_for 150 resynchronised || fail "hv's netlist information not read within 15 s of its return"
echo "hv's design read back $(elapsed_ms "$REVIVED") ms after the revival"
sleep 1
step "hv revived"
online_face || fail "not online after hv returned"
gone "$WARNING" || fail "a warning after hv returned"

console_interrupt_app
# The devices file keeps the name hv reports.
DEVICES="$DATA/Devices.xml"
xmllint --noout "$DEVICES" || fail "the devices file is not well-formed"
HVMAC=$(sed -n 's/^hv\.mac=//p' "$SITE/state.txt")
got=$(xmllint --xpath "string(//*[@MAC='$HVMAC']/@NAME)" "$DEVICES")
[ "$got" = "$NEWNAME" ] || fail "hv's name in the devices file: '$got', not '$NEWNAME'"
scenario_keep_frames
echo "PASS"
