#!/bin/sh
# A firmware update of the simulated site's current-family processor [dsp1]
# from its tile in the network view, on the built application
# (scenario_common.sh: two namespaces, own display, fresh HOME). The site's
# other devices are killed: dsp1 is the one green tile. Its library model
# has boot id 0x5021.
#
# The images are firmware archives of the family: a zip whose first entry is
# the image (its CRC-32 of bytes 4 on, its length less 8, then the hardware
# type, two bytes); the site's device takes the version it comes back with
# from the text "VERSION=" in the image.
#
#  1. The tile's popup "Firmware update", its question answered Ok, an
#     archive for hardware type 0x5040 chosen: the warning names the device's
#     type first, then the file's ("(Expected->Actual) : 5021->5040", seen
#     on its screenshot), and nothing is uploaded.
#  2. An archive for 0x5021 (uploaded in one piece, too quickly for the
#     tile's progress bar to be caught): the site holds the archive byte for
#     byte; the device is told to run it (the
#     typed request, "SetStr /Dev/FirmwareRun" type 1, once); while the
#     device reports upgrading the tile is covered by the upgrade notice;
#     the device restarts and comes back with the image's version, its tile
#     green again and showing that version (read again once the device is
#     back from its upgrade).
#  3. SIGINT: the devices file the application writes gives dsp1 the new
#     version.
#
# usage: firmware.sh <MorixConsole> <morix_site_sim> <output folder>
# ctest-timeout: 300
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/device_setup.sh"
. "$(dirname "$0")/helpers/firmware_dialogs.sh"

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site
setup_only_dsp1

# The archives, in HOME (where the file chooser opens): 300 kB of bytes that
# are not text, the version text inside.
NEW_VERSION=4.7.0
archive() {
    python3 - "$1" "$2" "$NEW_VERSION" <<'PY' || fail "no archive $1"
import os, struct, sys, zipfile, zlib
path, hwtype, version = sys.argv[1], int(sys.argv[2], 16), sys.argv[3]
body = struct.pack(">H", hwtype) + os.urandom(150000) + ("VERSION=%s\n" % version).encode() + os.urandom(150000)
rest = struct.pack(">I", len(body)) + body
image = struct.pack(">I", zlib.crc32(rest) & 0xFFFFFFFF) + rest
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("dsp.img", image)
PY
}
archive "$HOME/other.zip" 5040
archive "$HOME/dsp1.zip" 5021

console_start_app "$BIN"
console_wait_main_window
setup_origin
LOG="$DATA/DorvanSystem.log"
elapsed_ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

wait_for 150 one_online || fail "tiles '$TILES' 15 s after the window showed, not one online"
step "the processor online"
site_command "dump"
OLD_VERSION=$(sed -n 's/^dsp1\.version=//p' "$SITE/state.txt")
[ -n "$OLD_VERSION" ] && [ "$OLD_VERSION" != "$NEW_VERSION" ] || fail "dsp1 reports version '$OLD_VERSION' before the update"
BODY_Y=$((ROW + 10))
# The tile's version row: the text right of "Version :", 53 below the title.
VERSION_ROW="100x14+$((GREENX - 40))+$((TITLE + 46))"
shot
convert "$SHOT" -crop "$VERSION_ROW" +repage "$WORK/version_before.png"

# --- the tile's firmware update -------------------------------------------------------------------
# The popup on the tile's body (the framework's menu window, named "menu");
# "Firmware update" is its seventh item, after three pairs of items each
# closed by a separator (items 22 high, separators 10): 152 below the menu's
# top. Then the question and the file chooser (helpers/firmware_dialogs.sh).
QUESTION=$FIRMWARE_QUESTION
FIRMWARE_ITEM_Y=152
update_with() {
    opened=""
    for attempt in 1 2 3; do
        xdotool mousemove "$GREENX" "$BODY_Y" sleep 0.3 click 3
        wait_for 30 shown '^menu$' || continue
        sleep 0.5
        [ $attempt -eq 1 ] && step "tile popup ($1)"
        eval "$(xdotool getwindowgeometry --shell "$(visible '^menu$')")"
        xdotool mousemove $((X + 100)) $((Y + FIRMWARE_ITEM_Y)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
        wait_for 50 shown "$QUESTION" && { opened=yes; break; }
        xdotool key Escape sleep 0.3
    done
    [ -n "$opened" ] || fail "no question from the tile's firmware item"
    firmware_choose "$1"
}

# --- 1. the archive of another processor ----------------------------------------------------------

WARNING='^Warning Detected\.$'
update_with other.zip
wait_for 100 shown "$WARNING" || fail "no warning for an archive of another processor"
sleep 0.5
step "refused: expected 5021, actual 5040"
return_until "$WARNING" gone "$WARNING" || fail "the warning did not close"
[ "$(frames_of dsp1 control UploadFile)" -eq 0 ] || fail "an archive of another processor was uploaded"
[ "$(frames_of dsp1 control /Dev/FirmwareRun)" -eq 0 ] || fail "the device was told to upgrade to a refused archive"

# --- 2. dsp1's own archive ------------------------------------------------------------------------

update_with dsp1.zip
STARTED=$(date +%s%N)
step "loading"
# Uploaded, read back and compared: the typed request (the device's firmware
# is 4.1.0 or later) tells it to run the archive.
told() { [ "$(frames_of dsp1 control 'SetStr /Dev/FirmwareRun:1')" -ge 1 ]; }
wait_for 600 told || fail "no upgrade request within 60 s"
echo "archive loaded and verified in $(elapsed_ms "$STARTED") ms"
# The tile's upgrading face while the device reports upgrading: the notice's
# white cover over its body, neither the online green nor the offline grey.
upgrading() { shot; p=$(convert "$SHOT" -crop "1x1+$GREENX+$BODY_Y" +repage -format "%[hex:p{0,0}]" info:); [ "$p" != "008000" ] && [ "$p" != "808080" ]; }
wait_for 50 upgrading || fail "dsp1's tile did not show the upgrade running (its body $p)"
site_command "dump"
grep -qx "dsp1.status=64" "$SITE/state.txt" || fail "the tile shows an upgrade the device does not report: $(grep '^dsp1.status=' "$SITE/state.txt")"
step "upgrading"
grep '^dsp1\.' "$SITE/state.txt"
# The archive as it was chosen (its size and the site's FNV-1a hash of it).
HELD=$(python3 -c '
import sys
h = 1469598103934665603
data = open(sys.argv[1], "rb").read()
for b in data:
    h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
print("%d %016x" % (len(data), h))' "$HOME/dsp1.zip")
grep -qx "dsp1.file/root/tmp/Firmware.zip=$HELD" "$SITE/state.txt" || fail "dsp1 holds another archive than the one chosen ($HELD)"
[ "$(frames_of dsp1 control 'SetStr /Dev/FirmwareRun:')" -eq 1 ] || fail "the upgrade request was not sent once"

back() { site_command "dump"; [ "$(sed -n 's/^dsp1\.version=//p' "$SITE/state.txt")" = "$NEW_VERSION" ] && [ "$(sed -n 's/^dsp1\.alive=//p' "$SITE/state.txt")" = "1" ]; }
wait_for 300 back || fail "dsp1 not back with version $NEW_VERSION within 30 s"
# Found again and read after its restart (a generous bound for a loaded machine).
wait_for 300 one_online || fail "tiles '$TILES' 30 s after dsp1 came back"
new_version_shown() { shot; convert "$SHOT" -crop "$VERSION_ROW" +repage "$WORK/version_now.png"
                      [ "$(compare -metric AE "$WORK/version_before.png" "$WORK/version_now.png" null: 2>&1)" != 0 ]; }
wait_for 300 new_version_shown || fail "dsp1's tile still shows the old version 30 s after the device came back"
sleep 1
step "dsp1 upgraded"

# --- 3. the devices file --------------------------------------------------------------------------

console_interrupt_app
step "ended"
DEVICES="$DATA/Devices.xml"
xmllint --noout "$DEVICES" || fail "the devices file is not well-formed"
MAC=$(sed -n 's/^dsp1\.mac=//p' "$SITE/state.txt")
got=$(xmllint --xpath "string(//*[@MAC='$MAC']/@VERSION)" "$DEVICES")
[ "$got" = "$NEW_VERSION" ] || fail "dsp1's version in the devices file is '$got', not $NEW_VERSION"
scenario_keep_frames
echo "PASS"
