#!/bin/sh
# Setting a processor of the current family up through its setup dialog, on
# the built application against the simulated site (scenario_common.sh: two
# namespaces, own display, fresh HOME). The site's other devices are killed:
# the processor "dsp1" is the one green tile.
#
#  1. Its popup's "Device Setup" opens the setup dialog on "General".
#  2. Renamed (Modify, the name, Apply, "Yes"): "SetStr /Dev/Name" with the
#     new name reaches the device once, and the device holds it.
#  3. A password added (the password twice): the device gets it once and
#     holds it, and the open General tab then says the device has a
#     password.
#  4. The network tab's UDP test: the test frame reaches the device (it
#     names the device's MAC as the device writes it), the device answers
#     and the test's state changes ("Network test OK." on its screenshot).
#  5. The dialog closed; the network view's popup "Sync Clock to All
#     Devices", both questions answered Ok: the device gets its clock
#     ("SetStr /Sys/Clock") and then, not before, its reboot.
#  6. The popup's "Search for Remote Device": the address typed and
#     "Search" pressed, the device's information is read at that address.
#  7. SIGINT: an orderly end.
#
# ctest-timeout: 240
# usage: setup.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/device_setup.sh"

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site
setup_only_dsp1
console_start_app "$BIN"
console_wait_main_window
setup_origin
LOG="$DATA/DorvanSystem.log"


# --- 1. the setup dialog -----------------------------------------------------------------------------

one_online() { tiles; [ "$ONLINE" -eq 1 ]; }
wait_for 150 one_online || fail "tiles '$TILES' 15 s after the window showed, not one online"
step "the processor online"
SETUP='^Device Setup'
opened=""
for attempt in 1 2 3; do
    # On the tile's title; its first item is "Device Setup..." (no password
    # yet, so no login rows), just below and right of the pointer.
    xdotool mousemove "$GREENX" "$TITLE" sleep 0.3 click 3 sleep 0.8
    [ $attempt -eq 1 ] && step "the processor's popup"
    xdotool mousemove $((GREENX + 80)) $((TITLE + 10)) sleep 0.3 click 1
    wait_for 50 shown "$SETUP" && { opened=yes; break; }
    xdotool key Escape
done
[ -n "$opened" ] || fail "no setup dialog from the processor's popup"
sleep 1
step "setup dialog"
setup_dialog_origin

# --- 2. renamed ---------------------------------------------------------------------------------------

NEWNAME="Main Hall Rack"
PASSWORDBOX='^Change Password'
QUESTION='^Please Select'
INFO='^Application Information'
# The tile's name bar (its text, inside the black bar) as it was.
title_crop() { convert "$SHOT" -crop "200x12+$((CX + 30))+$((TITLE - 6))" +repage "$WORK/title_$1.png"; }
shot
title_crop before
setup_rename "$NEWNAME"
step "renamed"
[ "$(frames_of dsp1 control "SetStr /Dev/Name:$NEWNAME")" -eq 1 ] || fail "the device did not get its new name once"
# "Ok", in the middle at the bottom.
close_info() { box_press "$INFO" 0 112; }
close_info
site_command "dump"
grep -qx "dsp1.name=$NEWNAME" "$SITE/state.txt" || fail "the device's name is not '$NEWNAME': $(grep '^dsp1.name=' "$SITE/state.txt")"
# The tile's name bar follows the new name (the device's report of it is
# taken even when it meets a command reading the device's record).
title_changed() {
    shot; title_crop now
    [ "$(compare -metric AE "$WORK/title_now.png" "$WORK/title_before.png" null: 2>&1)" != "0" ]
}
wait_for 100 title_changed || fail "the tile still shows the old name 10 s after the rename"
step "after the rename"

# --- 3. a password -------------------------------------------------------------------------------------

PASSWORD="Rack42"
# The security section's text (left of its buttons) and its password button
# ("Add Password", then "Change Password"), with the pointer away from it.
security() {
    xdotool mousemove $((SX + 20)) $((SY + 240)); sleep 0.2; shot
    convert "$SHOT" -crop 270x22+$((SX + 52))+$((SY + 258)) +repage "$WORK/security_$1.png"
    convert "$SHOT" -crop 86x21+$((SX + 418))+$((SY + 262)) +repage "$WORK/password_button_$1.png"
}
# The pixels that differ between two crops (anti-aliasing noise left out).
differing() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
security before
# "Add Password", right in the security section (a missed click made again).
for attempt in 1 2 3; do
    in_dialog 461 272
    wait_for 20 shown "$PASSWORDBOX" && break
done
for box in 1 2; do
    wait_for 50 shown "$PASSWORDBOX" || fail "no password box $box"
    sleep 0.5
    # The text field (it has no keyboard focus when the box opens), then "Ok".
    in_box "$PASSWORDBOX" 0 96
    xdotool type --delay 40 "$PASSWORD"
    if [ $box -eq 1 ]; then step "password typed"; else step "password typed again"; fi
    box_press "$PASSWORDBOX" -45 160
done
wait_for 50 shown "$INFO" || fail "no answer to the password"
step "password set"
[ "$(frames_of dsp1 control "SetStr /Dev/Password:$PASSWORD")" -eq 1 ] || fail "the device did not get the password once"
close_info
site_command "dump"
grep -qx "dsp1.password=$PASSWORD" "$SITE/state.txt" || fail "the device's password is not the one set: $(grep '^dsp1.password=' "$SITE/state.txt")"
# The device's information read after it: the section's text ("Device has
# no password." -> "Device password.") and the button's ("Add Password" ->
# "Change Password") change, each in far more than a stray pixel or two.
changed() {
    security now
    [ "$(differing "$WORK/security_before.png" "$WORK/security_now.png")" -gt 100 ] \
        && [ "$(differing "$WORK/password_button_before.png" "$WORK/password_button_now.png")" -gt 100 ]
}
wait_for 50 changed || fail "the security section still says the device has no password 5 s after it was set (text: $(differing "$WORK/security_before.png" "$WORK/security_now.png") pixels changed, button: $(differing "$WORK/password_button_before.png" "$WORK/password_button_now.png"))"
sleep 0.5
step "the dialog says the device has a password"

# --- 4. the UDP test ---------------------------------------------------------------------------------

# "Network", the second tab, scrolled to its end: the connectivity section.
in_dialog 76 12
sleep 1
xdotool mousemove $((SX + 300)) $((SY + 300)) click 5 click 5 click 5 click 5 click 5 click 5 click 5 click 5
sleep 1
step "network tab"
udp_state() { shot; convert "$SHOT" -crop 200x20+$((SX + 196))+$((SY + 201)) +repage "$WORK/udp_$1.png"; }
udp_state before
# The test frame reaches the device only when it names the device's MAC as
# the device writes it (upper case); the device then answers.
tested() { [ "$(frames_of dsp1 udp '/Int/UdpTest')" -ge 1 ]; }
for attempt in 1 2 3; do
    in_dialog 126 211
    wait_for 30 tested && break
done
tested || fail "no UDP test frame reached the processor"
udp_changed() { udp_state now; [ "$(compare -metric AE "$WORK/udp_before.png" "$WORK/udp_now.png" null: 2>&1)" != 0 ]; }
wait_for 50 udp_changed || fail "the UDP test's state did not change within 5 s"
sleep 0.5
step "UDP test answered"

# --- 5. the clock -------------------------------------------------------------------------------------

# The dialog closed ("Done", in the middle at its bottom); the network view's
# popup on its background: "Sync Clock to All Devices" is its first enabled
# item (nothing is selected, so "New Project" is not), taken by the keyboard.
for attempt in 1 2 3; do
    in_dialog 297 430
    wait_for 20 gone "$SETUP" && break
done
gone "$SETUP" || fail "the setup dialog stayed after 'Done'"
# The tile without its selection: a click on the background.
xdotool mousemove $((CX + 700)) $((CY + 500)) sleep 0.3 click 1 sleep 0.5
step "setup dialog closed"
clock_frames() { frames_of dsp1 control "SetStr /Sys/Clock:"; }
BEFORE=$(clock_frames)
# Every box asked (the question for all devices, then the device's own)
# answered with its default button, Ok.
answered=0
for attempt in 1 2 3; do
    xdotool mousemove $((CX + 700)) $((CY + 500)) sleep 0.3 click 3 sleep 0.8
    [ $attempt -eq 1 ] && step "network view popup"
    xdotool key Down sleep 0.3 key Return
    for box in 1 2 3; do
        asked_any() { [ -n "$(visible '^Please Select')$(visible '^Application')" ]; }
        wait_for 30 asked_any || break
        sleep 0.5
        [ $answered -eq 0 ] && step "clock question"
        xdotool key Return
        answered=$((answered + 1))
        sleep 0.5
    done
    [ $answered -gt 0 ] && break
    xdotool key Escape
done
[ $answered -gt 0 ] || fail "no question after 'Sync Clock to All Devices'"
clock_sent() { [ "$(clock_frames)" -gt "$BEFORE" ]; }
wait_for 50 clock_sent || fail "the device's clock was not set within 5 s of the answers"
grep -F " dsp1 control " "$SITE/frames.log" | grep -F "SetStr /Sys/Clock:" | tail -n 1
# The reboot that makes the device take its clock follows the clock, never
# before it (the frame log's order is the device's order of arrival).
rebooted() { [ "$(frames_of dsp1 control 'Reset ')" -ge 1 ]; }
wait_for 50 rebooted || fail "the device was not rebooted within 5 s of its clock"
ORDER=$(grep -F " dsp1 control " "$SITE/frames.log" | grep -nF -e "SetStr /Sys/Clock:" -e "Reset " | tail -n 2 | cut -d: -f2 | tr -d '\n')
case "$ORDER" in
    *SetStr*Reset*) ;;
    *) fail "the reboot reached the device before its clock: $(grep -F " dsp1 control " "$SITE/frames.log" | grep -F -e "SetStr /Sys/Clock:" -e "Reset " | tail -n 2)" ;;
esac
step "clock set, then rebooted"

# --- 6. a remote device by its address ------------------------------------------------------------------

# The popup's "Search for Remote Device" (the second enabled item); the
# dialog's address (its editor at 225..445 x 100..120 of the screen), then
# "Search" right of it: the device's information is read at that address.
REMOTE='^Search for Remote Device'
for attempt in 1 2 3; do
    xdotool mousemove $((CX + 700)) $((CY + 500)) sleep 0.3 click 3 sleep 0.8
    xdotool key Down sleep 0.2 key Down sleep 0.3 key Return
    wait_for 30 shown "$REMOTE" && break
    xdotool key Escape
done
shown "$REMOTE" || fail "no remote search dialog from the network view's popup"
sleep 1
step "remote search dialog"
RW=$(visible "$REMOTE")
RX=$(xwininfo -id "$RW" | sed -n 's/.*Absolute upper-left X: *//p')
RY=$(xwininfo -id "$RW" | sed -n 's/.*Absolute upper-left Y: *//p')
# The found device's rows (MAC, name, model values) of the dialog's screen.
found_rows() { shot; convert "$SHOT" -crop 300x60+$((RX + 225))+$((RY + 140)) +repage "$WORK/found_$1.png"; }
found_rows before
ASKED=$(frames_of dsp1 control DevInfo)
in_window "$REMOTE" 335 110
xdotool key ctrl+a sleep 0.2 type --delay 40 "10.77.0.11"
sleep 0.3
in_window "$REMOTE" 495 107
asked_again() { [ "$(frames_of dsp1 control DevInfo)" -gt "$ASKED" ]; }
wait_for 50 asked_again || fail "no device information read at the address within 5 s of 'Search'"
rows_filled() { found_rows now; [ "$(compare -metric AE "$WORK/found_before.png" "$WORK/found_now.png" null: 2>&1)" != 0 ]; }
wait_for 30 rows_filled || fail "the dialog shows no found device 3 s after its information was read"
sleep 0.5
step "remote device found"
xdotool key Escape
sleep 0.5

# --- 7. the end ---------------------------------------------------------------------------------------

scenario_keep_frames
console_interrupt_app
step "ended"
# The devices file keeps the processor, but not its password, and only its
# owner may read it.
DEVICES="$DATA/Devices.xml"
[ -s "$DEVICES" ] || fail "no devices file"
if grep -q "$PASSWORD" "$DEVICES"; then fail "the devices file holds the device's password"; fi
if grep -q 'PASSWORD0\|LOCAL_PASS' "$DEVICES"; then fail "the devices file has a password attribute"; fi
[ "$(stat -c %a "$DEVICES")" = "600" ] || fail "the devices file may be read by others: mode $(stat -c %a "$DEVICES")"
echo "PASS"
