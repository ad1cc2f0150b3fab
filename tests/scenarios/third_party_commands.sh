#!/bin/sh
# ctest-timeout: 400
# A control bound to another maker's device through raw commands, tried from
# its configuration dialog on the built application against the simulated
# site (scenario_common.sh), with the site's other maker's device [third]
# listening on TCP 10001 at 10.77.0.18:
#
#  1. The application starts on projects/level_to_meter.pjxml with a CAN page
#     holding a "3rd Party Control Slider" (helpers/raw_command_project.py:
#     hexadecimal commands framed by a start byte, an end byte and a one-byte
#     sum). The CAN Bus Controller opens from the tile's button; the slider,
#     selected, offers "Detail Config" in the property panel, and that opens
#     the "3rd Party Control Device Config" dialog.
#  2. "Test Write Command": the test dialog opens and the device receives
#     exactly the write command as helpers/raw_command.py works it out from
#     the project's text (frame bytes and checksum), once; its acknowledgement
#     shows as the reply, the status line in red ("Reply received").
#  3. "Test Read Command" with the device answering the read command with
#     the value 98 (the reply worked out by helpers/raw_command.py too): the
#     device receives exactly the read command; the test dialog shows the
#     reply and its status line in black only (a value taken from the reply),
#     and that line differs from the one for the value 12.
#  4. "Test Read Command" with a device answering garbage: the reply shows
#     and the status line is red (no value in it).
#  5. A silent device: the write test waits for its reply; "Test Read
#     Command" meanwhile warns "Previous network test running. ..." and its
#     dialog then shows the running test (the write command, no reply, red),
#     and the device receives nothing more.
#  6. SIGINT: an orderly end (a test still waiting).
#
# usage: third_party_commands.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE"'
SITE_OPTIONS="--with third --third-ports 10001,10001"
scenario_start_site
grep -q '^third other - 10.77.0.18 ' "$SITE/ready" || fail "no other maker's device at 10.77.0.18: $(cat "$SITE/ready")"

# --- 1. the slider's dialog ---------------------------------------------------------------------------

live_write_project
python3 "$SCENARIO_DIR/helpers/raw_command_project.py" "$PROJECT" "$PROJECT.new" 10.77.0.18 10001 \
    && mv "$PROJECT.new" "$PROJECT" || fail "no project with the slider"
COMMAND="python3 $SCENARIO_DIR/helpers/raw_command.py $PROJECT"
WRITE=$($COMMAND write) && READ=$($COMMAND read) && REPLY=$($COMMAND reply 98) && OTHER=$($COMMAND reply 12) \
    || fail "the commands not worked out"
echo "write: $WRITE; read: $READ; reply with 98: $REPLY; with 12: $OTHER"
received() { python3 "$SCENARIO_DIR/helpers/generic_frame.py" received "$SITE/frames.log" third tcp | sed 's/^[0-9]*: //' | tr '\n' ' ' | sed 's/ *$//'; }

live_start_app
wait_secs 60 live_mapped || fail "the processor not mapped within 60 s"
sleep 1
park
step "processor mapped"
[ -z "$(received)" ] || fail "the device received bytes before any test: $(received)"

TX=$((CX + 450)); TY=$((CY + 39))
pv_open_can_editor
sleep 2
step "CAN controller"
xdotool mousemove $((CX + 603)) $((CY + 278)) sleep 0.3 click 1
sleep 1
park
sleep 1
step "slider selected"
xdotool mousemove 1150 500 click --repeat 15 --delay 100 5
sleep 1
park
step "property panel scrolled"
CONFIG='^3rd Party Control Device Config$'
click_until $((CX + 1195)) $((CY + 725)) "" shown "$CONFIG" || fail "Detail Config opened no dialog"
sleep 1
step "device config dialog"
w=$(visible "$CONFIG")
eval "$(xdotool getwindowgeometry --shell "$w")"
DX=$X; DY=$Y; DW=$WIDTH; DH=$HEIGHT
# Scrolled to its end: the two test buttons show.
xdotool mousemove $((DX + DW / 2)) $((DY + DH / 2)) click --repeat 20 --delay 100 5
sleep 1
park
step "dialog scrolled"
[ -z "$(received)" ] || fail "the device received bytes before any test: $(received)"

# The test dialog of a test button ($1: its window title, $2: the button's place in the scrolled dialog).
run_test() {
    # (The window manager may have moved the dialog while another was up.)
    w=$(visible "$CONFIG")
    eval "$(xdotool getwindowgeometry --shell "$w")"
    DX=$X; DY=$Y
    click_until $((DX + 339)) $((DY + $2)) "" shown "^$1\$" || fail "no \"$1\" dialog"
}
close_test() {
    w=$(visible "^$1\$")
    eval "$(xdotool getwindowgeometry --shell "$w")"
    click_until $((X + WIDTH / 2)) $((Y + HEIGHT - 45)) "" gone "^$1\$" || fail "Ok did not close the \"$1\" dialog"
}

# The test dialog's status line ($2: its window title) written in $1 (red or
# black) and in no other colour: within 20 s (a reply is awaited). Sets
# STATUS, its region. Its rows are found from the window's top left: the
# window opened again may be taller (its content then without a scroll bar),
# which moves its foot but not its rows.
status_is() {
    w=$(visible "^$2\$")
    eval "$(xdotool getwindowgeometry --shell "$w")"
    STATUS="300x20+$((X + 70))+$((Y + 309))"
    is_colour() {
        shoot
        red=$(convert "$SHOT" -crop "$STATUS" +repage -fx 'r>0.6&&g<0.3&&b<0.3' -format '%[fx:round(mean*w*h)]' info:)
        black=$(convert "$SHOT" -crop "$STATUS" +repage -fx 'r<0.2&&g<0.2&&b<0.2' -format '%[fx:round(mean*w*h)]' info:)
        if [ "$1" = red ]; then [ "$red" -gt 20 ] && [ "$black" -eq 0 ]; else [ "$black" -gt 20 ] && [ "$red" -eq 0 ]; fi
    }
    wait_secs 20 is_colour "$1" || { echo "status line: $red red and $black black pixels"; return 1; }
}
# The test dialog ($1: its window title) shows a reply: its row of byte cells
# is painted, within 20 s.
reply_shown() {
    w=$(visible "^$1\$")
    eval "$(xdotool getwindowgeometry --shell "$w")"
    CELLS="450x14+$((X + 180))+$((Y + 199))"
    cells() { shoot; [ "$(colours "$SHOT" "$CELLS")" -gt 2 ]; }
    wait_secs 20 cells
}

# --- 2. the write command ---------------------------------------------------------------------------------

nospace() { echo "$1" | tr -d ' '; }
# The device acknowledges the write command (02 06 03): the test shows the
# reply and says "Reply received" in red.
site_command "reply third $(nospace "$WRITE") 020603"
run_test "Test Write Command" 118
wrote() { [ "$(received)" = "$WRITE" ]; }
wait_secs 10 wrote || fail "the device received '$(received)', not the write command '$WRITE'"
reply_shown "Test Write Command" || fail "the write test's dialog shows no reply"
status_is red "Test Write Command" || fail "the write test's status line is not red"
step "write test"
wrote || fail "the device received '$(received)' after the write command '$WRITE'"
close_test "Test Write Command"

# --- 3. the read command, answered -------------------------------------------------------------------------

# The bytes received since the mark $1 (a length of received's text).
since() { received | cut -c "$(($1 + 1))"- | sed 's/^ *//'; }
read_test() {
    MARK=$(received | wc -c)
    run_test "Test Read Command" 473
    read_sent() { [ "$(since "$MARK")" = "$READ" ]; }
    wait_secs 10 read_sent || fail "the device received '$(since "$MARK")', not the read command '$READ' ($1)"
    reply_shown "Test Read Command" || {
        grep -a "3rdParty\|3rd party\|X3rdPartyService" "$HOME/.MorixConsole/MorixConsole/DorvanSystem.log" | tail -n 5
        fail "the read test's dialog shows no reply ($1); the device received '$(received)'"
    }
    status_is "$2" "Test Read Command" || fail "the read test's status line is not $2 ($1)"
    step "read test, $1"
    cp "$SHOT" "$WORK/$1.xwd"
    read_sent || fail "the device received '$(since "$MARK")' after the read command '$READ' ($1)"
    close_test "Test Read Command"
}
site_command "reply third $(nospace "$READ") $(nospace "$REPLY")"
read_test "value 98" black
# The same with the value 12: another line.
site_command "forget-replies third"
site_command "reply third $(nospace "$READ") $(nospace "$OTHER")"
read_test "value 12" black
same "$WORK/value 98.xwd" "$WORK/value 12.xwd" "$STATUS" && fail "the status line is the same for the values 98 and 12"

# --- 4. a device answering garbage -------------------------------------------------------------------------

site_command "mode third garbage"
read_test "garbage" red
site_command "mode third answer"

# --- 5. a test while the one before still waits -------------------------------------------------------

# The device silent: the write test waits for its reply (as long as the TCP
# client waits for one). "Test Read Command" meanwhile says so, and its dialog
# then shows the test that runs: the write command sent, no reply.
site_command "mode third silent"
MARK=$(received | wc -c)
run_test "Test Write Command" 118
rewrote() { [ "$(since "$MARK")" = "$WRITE" ]; }
wait_secs 10 rewrote || fail "the device received '$(since "$MARK")', not the write command '$WRITE' (silent device)"
close_test "Test Write Command"
BUSY='^Warning Detected\.$'
click_until $((DX + 339)) $((DY + 473)) "" shown "$BUSY" || fail "no warning on a test started while the one before waits"
step "a test while the one before waits"
# Its Ok (Return, again while the warning stays up: a key that came before
# the focus is lost on a loaded machine).
for attempt in 1 2 3; do
    w=$(visible "$BUSY")
    [ -n "$w" ] || break
    xdotool windowactivate --sync "$w" 2>/dev/null
    xdotool key --window "$w" Return 2>/dev/null
    wait_for 30 gone "$BUSY" && break
done
wait_for 100 shown '^Test Read Command$' || fail "no \"Test Read Command\" dialog after the warning"
w=$(visible '^Test Read Command$')
# The dialog opens as the warning closes; the window manager may map it under
# the configuration dialog it gives the focus back to (seen once on a loaded
# machine: the test dialog focused but at the bottom of the stacking). What is
# judged here is what the dialog shows: it is raised when covered, and that is said.
top=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*#//; s/,/ /g' | awk '{ print $NF }')
if [ -n "$top" ] && [ "$((top))" != "$((w))" ]; then
    echo "the \"Test Read Command\" dialog came up under '$(xdotool getwindowname "$top" 2>/dev/null)'; raised"
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowraise "$w"
    sleep 0.5
fi
eval "$(xdotool getwindowgeometry --shell "$w")"
# The sent row, found from the window's top as the reply row is.
SENT="450x14+$((X + 180))+$((Y + 49))"
sent_shown() { shoot; [ "$(colours "$SHOT" "$SENT")" -gt 2 ]; }
wait_secs 10 sent_shown || fail "the test dialog does not show the running test's message"
status_is red "Test Read Command" || fail "the running test's status line is not red"
step "the running test shown"
[ "$(since "$MARK")" = "$WRITE" ] || fail "the device received '$(since "$MARK")' after the write command while it waited"
close_test "Test Read Command"

site_command "mode third answer"

# --- 6. the end ------------------------------------------------------------------------------------------

scenario_keep_frames
console_interrupt_app
step "ended"
echo "PASS"
