#!/bin/sh
# New network settings for the simulated site's current-family processor
# [dsp1] through its setup dialog, on the built application
# (scenario_common.sh: two namespaces, own display, fresh HOME). The site's
# other devices are killed: dsp1 is the one green tile, at 10.77.0.11.
#
#  1. Its popup's "Device Setup", the "Network" tab: "Change Network
#     Configuration", the address 10.77.0.21 and the DNS server 10.77.0.2
#     typed, "Apply": "Device IP setup successful.".
#  2. The device got the settings block once ("Upload /Sys/NetworkConfig")
#     and took them (the site's state); it now answers at its new address
#     only, and the application reads its information there (a "DevInfo"
#     after the move can only have come to the new address), by itself
#     within 2.8 s of the settings; its tile is green again.
#  3. The dialog closed and opened again: the Network tab shows the new
#     address (its screenshot), not the old one.
#  4. SIGINT: the devices file the application writes gives dsp1 its new
#     address.
#
# usage: network_settings.sh <MorixConsole> <morix_site_sim> <output folder>
# ctest-timeout: 240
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

OLD_IP=10.77.0.11
NEW_IP=10.77.0.21
NEW_DNS=10.77.0.2

wait_for 150 one_online || fail "tiles '$TILES' 15 s after the window showed, not one online"
step "the processor online"

# --- 1. the Network tab --------------------------------------------------------------------------

setup_open_dialog
step "setup dialog"
network_tab() { in_dialog 76 12; sleep 1; }
network_tab
step "network tab"
# The tab's rows (IP, mask, gateway, DHCP, DNS, 25 apart from 66 below the
# dialog's top); the address editor's text, for the screenshots compared.
ADDRESSES="300x20+$((SX + 200))+$((SY + 56))"
shot
convert "$SHOT" -crop "$ADDRESSES" +repage "$WORK/address_before.png"
# "Change Network Configuration" under the rows, in the middle of the tab;
# the address editor then has the keyboard focus.
CHANGE_Y=192
APPLY='^Application Information'
for attempt in 1 2 3; do
    in_dialog 298 $CHANGE_Y
    shot
    convert "$SHOT" -crop "$ADDRESSES" +repage "$WORK/address_editing.png"
    # The editors' background lightens once they can be edited.
    [ "$(compare -metric AE "$WORK/address_before.png" "$WORK/address_editing.png" null: 2>&1)" != 0 ] && break
done
step "editing the network settings"
xdotool key ctrl+a sleep 0.2 type --delay 40 "$NEW_IP"
# The DNS editor, the fifth row.
in_dialog 350 166
xdotool key ctrl+a sleep 0.2 type --delay 40 "$NEW_DNS"
sleep 0.5
step "new address typed"
BEFORE_UPLOADS=$(frames_of dsp1 control "Upload /Sys/NetworkConfig")
# "Apply", left of the middle where "Change" was.
asked=""
for attempt in 1 2 3; do
    in_dialog 199 $CHANGE_Y
    wait_for 50 shown "$APPLY" && { asked=yes; break; }
done
[ -n "$asked" ] || fail "no answer to 'Apply'"
sleep 0.5
step "Device IP setup successful"
box_press "$APPLY" 0 112

# --- 2. the device at its new address ------------------------------------------------------------

uploaded() { [ "$(frames_of dsp1 control "Upload /Sys/NetworkConfig")" -gt "$BEFORE_UPLOADS" ]; }
wait_for 50 uploaded || fail "no network settings reached the device"
[ "$(frames_of dsp1 control "Upload /Sys/NetworkConfig")" -eq $((BEFORE_UPLOADS + 1)) ] || fail "the settings were sent more than once"
# The frame log from the settings on (the device moved once it answered them).
MOVED_AT=$(grep -n -F " dsp1 control " "$SITE/frames.log" | grep -F "Upload /Sys/NetworkConfig" | tail -n 1 | cut -d: -f1)
site_command "dump"
grep '^dsp1\.' "$SITE/state.txt"
grep -qx "dsp1.ip=$NEW_IP" "$SITE/state.txt" || fail "the device is not at $NEW_IP: $(grep '^dsp1.ip=' "$SITE/state.txt")"
grep -qx "dsp1.dns=$NEW_DNS" "$SITE/state.txt" || fail "the device's DNS server is not $NEW_DNS"
grep -qx "dsp1.gateway=10.77.0.1" "$SITE/state.txt" && grep -qx "dsp1.subnet=255.255.255.0" "$SITE/state.txt" \
    || fail "the gateway or mask changed though they were not edited"
read_there() { tail -n +"$((MOVED_AT + 1))" "$SITE/frames.log" | grep -F " dsp1 control " | grep -qF "DevInfo"; }
wait_for 300 read_there || fail "the application did not read the device's information at $NEW_IP within 30 s"
# The application reads it there itself, a moment after the settings (frame
# times in ms), not only once a heartbeat from the new address came.
MOVED_MS=$(sed -n "${MOVED_AT}p" "$SITE/frames.log" | cut -d' ' -f1)
READ_MS=$(tail -n +"$((MOVED_AT + 1))" "$SITE/frames.log" | grep -F " dsp1 control " | grep -F "DevInfo" | head -n 1 | cut -d' ' -f1)
echo "settings at $MOVED_MS ms, first read at the new address at $READ_MS ms"
[ $((READ_MS - MOVED_MS)) -lt 2800 ] || fail "the first read at $NEW_IP came $((READ_MS - MOVED_MS)) ms after the settings"
step "read at the new address"
setup_close_dialog
wait_for 300 one_online || fail "tiles '$TILES' 30 s after the move, not one online"
step "online at the new address"

# --- 3. the dialog again --------------------------------------------------------------------------

setup_open_dialog
network_tab
shot
convert "$SHOT" -crop "$ADDRESSES" +repage "$WORK/address_after.png"
[ "$(compare -metric AE "$WORK/address_before.png" "$WORK/address_after.png" null: 2>&1)" != 0 ] \
    || fail "the Network tab still shows the old settings"
step "the new address shown"
setup_close_dialog

# --- 4. the devices file --------------------------------------------------------------------------

console_interrupt_app
step "ended"
DEVICES="$DATA/Devices.xml"
xmllint --noout "$DEVICES" || fail "the devices file is not well-formed"
MAC=$(sed -n 's/^dsp1\.mac=//p' "$SITE/state.txt")
grep -F "$MAC" "$DEVICES" | head -n 2
grep -F "$MAC" "$DEVICES" | grep -qF "\"$NEW_IP\"" || fail "dsp1's entry of the devices file does not hold $NEW_IP"
grep -F "$MAC" "$DEVICES" | grep -qF "\"$OLD_IP\"" && fail "dsp1's entry of the devices file still holds $OLD_IP"
scenario_keep_frames
echo "PASS"
