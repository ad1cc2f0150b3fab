#!/bin/sh
# ctest-timeout: 400
# The fixed front panel of the processor that has one, on the built
# application against the simulated site (scenario_common.sh: two
# namespaces, own display, fresh HOME), with the site's front-panel
# processor [ostra] alone on the network (the other devices killed before
# the application starts, so that its tile is the only one):
#
#  1. The processor is discovered and goes online ready (it holds a design).
#  2. The tile's "Open Device Panel" button opens its front panel: the
#     editor with its six page buttons, the inputs page shown.
#  3. Each page button shows its page (the page area changes).
#  4. On the inputs page: input A's mute and level changed on the panel
#     reach the device (the site's frame log, and the value the device then
#     holds); on input A's channel page an equaliser band's level too.
#  5. A meter value set at the device shows on the panel; so does a setting
#     (input B's mute, on and off again), which the device does not push: it
#     comes with the periodic re-read of the processor's current values
#     (DSP_PERIODIC_READ 5 s: every 7 s), the first or second read after the
#     change.
#  6. The preset page stores a ".dpr" file holding the device's values;
#     after a change, loading the file back restores the device's value.
#     A ".spa" speaker file imported through the speaker-parameter dialog
#     into output 3 sets its factory gain at the device.
#  7. Inputs A and B linked on the inputs page: input A's level moves input
#     B's at the device; after a restart "DeviceLinks.xml" holds the link, the
#     panel reopened by a double click on the tile shows it and B's level
#     moves A's.
#
# Places come from the editor's fixed layout: the editor (background
# #505050) found on the screen, its page buttons at (25..497, 25, h 30),
# pages from y 65; an inputs strip per channel 100 wide.
#
# usage: front_panel.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"

scenario_enter "$@"
console_start_display

DATA="$HOME/.MorixConsole/MorixConsole"
# The processors' current values read again every 5 s (+ 2), so that a
# setting changed at the device reaches the panel.
scenario_write_settings 'LOG_TO_FILE="TRUE" DSP_PERIODIC_READ="5"'
SITE_OPTIONS="--with ostra"
scenario_start_site
for key in dsp1 dsp2 amp wallio hv panel; do
    site_command "kill $key"
done

# --- helpers --------------------------------------------------------------------------------

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(visible "$1")" ]; }
gone() { [ -z "$(visible "$1")" ]; }
# The screen box of the pixels of one colour in a region: BW BH BX BY.
box_of() {
    b=$(screen_read box "$1" "$2" "$3" white 2>/dev/null) || return 1
    [ -n "$b" ] || return 1
    set -- $(echo "$b $2" | tr 'x+' '  ')
    BW=$1; BH=$2; BX=$(($3 + $7)); BY=$(($4 + $8))
    [ "$BW" -gt 0 ] && [ "$BH" -gt 0 ]
}
same() { screen_read same "$1" "$2" "$3"; }
click() { xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.1 mouseup 1; }
park() { xdotool mousemove 1270 5; }
# A drag in small steps, so that the framework sees the pointer move.
drag() {
    xdotool mousemove "$1" "$2" sleep 0.3 mousedown 1 sleep 0.2
    s=1
    while [ $s -le 8 ]; do
        xdotool mousemove $(($1 + ($3 - $1) * s / 8)) $(($2 + ($4 - $2) * s / 8)) sleep 0.1
        s=$((s + 1))
    done
    xdotool sleep 0.3 mouseup 1
}
# The frames the device got on its control connection that hold the text.
sent() { frames_of ostra control "$1"; }
# The value the device holds now (the site's answer to "value").
device_value() {
    site_command "value ostra $1"
    sed -n "${SITE_COMMANDS}p" "$SITE/answers" | sed 's/.* -> ok value ostra [^ ]* //'
}

console_start_app "$BIN"
console_wait_main_window
CX=$(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left X: *//p')
CY=$(($(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left Y: *//p') + 24))

# --- 1. discovered, online and ready -------------------------------------------------------------

ROW=$((CY + 119))
tile_x() {
    shot
    convert "$SHOT" -crop "1280x1+0+$ROW" +repage txt:- 2>/dev/null \
        | awk -F'[,:]' '/#008000/ { if (first == "") first = $1; last = $1 } END { if (last - first >= 100) print first }'
}
online() { TX=$(tile_x); [ -n "$TX" ]; }
wait_for 150 online || fail "no online tile of the processor within 15 s"
step "processor online"
# Ready: the device was asked for its design, and its tile takes the double click.
ready() { [ "$(sent 'Download /Dev/Schematic:')" -ge 1 ]; }
wait_for 150 ready || fail "the processor's design was never read"

# --- 2. the front panel from the tile's "Open Device Panel" button ----------------------------------

editor_found() {
    shot
    box_of "$SHOT" "1280x$((800 - CY))+0+$CY" "#505050" && [ "$BW" -ge 400 ] && [ "$BH" -ge 300 ]
}
# The button lies across the tile's foot (20 high, its bottom 10 above the
# tile's): found from the green of the tile's body, down the column just
# inside its left edge and along the row of the tile's details.
open_button() {
    shot
    set -- $(convert "$SHOT" -crop "1x$((800 - ROW))+$((TX + 1))+$ROW" +repage txt:- 2>/dev/null \
        | awk -F'[,:]' '/#008000/ { last = $2 } END { print last }') \
        $(convert "$SHOT" -crop "1280x1+0+$ROW" +repage txt:- 2>/dev/null \
        | awk -F'[,:]' '/#008000/ { if (first == "") first = $1; last = $1 } END { print first, last }')
    [ $# -eq 3 ] || return 1
    BUTTONX=$((($2 + $3) / 2)); BUTTONY=$((ROW + $1 - 16))
    # Not the tile's green there: the button.
    [ "$(convert "$SHOT" -crop "1x1+$BUTTONX+$BUTTONY" +repage -format "%[hex:p{0,0}]" info:)" != "008000" ]
}
open_button || fail "no open-panel button on the processor's tile"
echo "open-panel button at $BUTTONX,$BUTTONY"
step "the tile's open-panel button"
opened=""
for attempt in 1 2 3 4 5 6; do
    click "$BUTTONX" "$BUTTONY"
    wait_for 30 editor_found && { opened=yes; break; }
    sleep 1
done
[ -n "$opened" ] || fail "no front panel after clicks on the tile's \"Open Device Panel\" button"
EX=$BX; EY=$BY
park
sleep 1
step "front panel open"
PX=$EX; PY=$((EY + 65))
PAGE="$((BW))x$((BH - 65))+$PX+$PY"

# --- 3. the six pages ------------------------------------------------------------------------------

# Page buttons: centres at (x + w/2, 40) of the editor.
show_page() {
    cp "$SHOT" "$WORK/before.xwd"
    changed() { shot; ! same "$SHOT" "$WORK/before.xwd" "$PAGE"; }
    click $((EX + $2)) $((EY + 40))
    park
    wait_for 30 changed || fail "the page button '$1' changed nothing"
    sleep 0.5
    step "page $1"
}
shot
show_page "Input Select" 75
show_page "Mixer" 227
show_page "Outputs" 295
show_page "Output Select" 379
show_page "Preset" 463
show_page "Inputs" 159

# --- 4. mute, level and an equaliser band on the panel reach the device -------------------------

MUTE_A=/DSP/Mute___0/919/0/255/0/0
LEVEL_A=/DSP/Level__0/166/0/255/0/0
click $((PX + 75)) $((PY + 335))
park
wait_for 50 sh -c "[ \$(grep -cF -- 'Set $MUTE_A:1' '$SITE/frames.log') -ge 1 ]" || fail "input A's mute did not reach the device"
[ "$(device_value "$MUTE_A")" = "1" ] || fail "the device holds input A's mute as '$(device_value "$MUTE_A")'"
step "input A muted"

# The slider's thumb (at 0 dB) dragged down.
drag $((PX + 60)) $((PY + 116)) $((PX + 60)) $((PY + 200))
park
level_sent() { grep -F -- "Set $LEVEL_A:" "$SITE/frames.log" | tail -n 1 | sed 's/.*:\([-0-9]*\).*/\1/'; }
wait_for 50 sh -c "grep -qF -- 'Set $LEVEL_A:' '$SITE/frames.log'" || fail "input A's level did not reach the device"
sleep 0.5
LEVEL=$(level_sent)
[ "$(device_value "$LEVEL_A")" = "$LEVEL" ] || fail "the device holds input A's level as '$(device_value "$LEVEL_A")', the panel sent '$LEVEL'"
step "input A level $LEVEL"

click $((PX + 75)) $((PY + 475))
park
sleep 1
step "input A channel page"
EQ_A=/DSP/PEQ____0/147/0/255/0/0
# Band 1's level slider: its thumb (at 0 dB) dragged down.
drag $((PX + 100)) $((PY + 542)) $((PX + 100)) $((PY + 580))
park
wait_for 50 sh -c "grep -qF -- 'Set $EQ_A:' '$SITE/frames.log'" || fail "input A's first equaliser band did not reach the device"
sleep 0.5
EQ=$(grep -F -- "Set $EQ_A:" "$SITE/frames.log" | tail -n 1 | sed 's/.*:\([-0-9]*\).*/\1/')
[ "$(device_value "$EQ_A")" = "$EQ" ] || fail "the device holds band 1's level as '$(device_value "$EQ_A")', the panel sent '$EQ'"
step "input A band 1 level $EQ"

# --- 5. a meter value set at the device shows on the panel ----------------------------------------

show_page "Inputs" 159
METER_B=/DSP/RMSMtr_0/918/1/1/0/0
METER_REGION="40x180+$((PX + 180))+$((PY + 130))"
shot
cp "$SHOT" "$WORK/meter_before.xwd"
site_command "set ostra $METER_B 30000"
meter_moved() { shot; ! same "$SHOT" "$WORK/meter_before.xwd" "$METER_REGION"; }
wait_for 50 meter_moved || fail "input B's meter did not show the value set at the device"
step "meter set at the device"

# --- 5b. a setting changed at the device shows on the panel ---------------------------------------

# A setting is not pushed by the device (only its meters are subscribed):
# the panel learns it from the processor's periodic re-read of its current
# values, every DSP_PERIODIC_READ + 2 s (5 s here, in the settings above).
# Input B's mute switched at the device: its button on the panel shows it
# lit as input A's (muted on the panel above), then unlit again.
MUTE_B=/DSP/Mute___0/920/0/255/0/0
# The mute button of input c: (40 + 100c, 320, 70 x 30) of the page; inside its border.
mute_box() { echo "66x26+$((PX + 100 * $1 + 42))+$((PY + 322))"; }
looks_as_a() { convert "$SHOT" -crop "$(mute_box 1)" +repage "$WORK/mute_b.png" \
    && convert "$SHOT" -crop "$(mute_box 0)" +repage "$WORK/mute_a.png" \
    && [ "$(compare -metric AE "$WORK/mute_b.png" "$WORK/mute_a.png" null: 2>&1)" = "0" ]; }
shot
cp "$SHOT" "$WORK/mute_b_before.xwd"
! looks_as_a || fail "input B's mute button looks lit as input A's before the change at the device"
reads() { sent 'Download /Dev/CurrentValue:'; }
# Changed at the device, the value shows with the first read that begins
# after the change (the second, when one was under way at the change): one
# or two reads, about 7 s each; the wait's bound (25 s) leaves a loaded
# machine's slack, the count of reads judges.
device_change_shows() {
    reads0=$(reads)
    t0=$(date +%s)
    site_command "set ostra $MUTE_B $1"
    wait_for 250 "$2" || fail "input B's mute set to $1 at the device did not show on the panel within 25 s ($(($(reads) - reads0)) reads)"
    n=$(($(reads) - reads0))
    echo "input B's mute $1 shown after $(($(date +%s) - t0)) s, $n reads"
    [ "$n" -ge 1 ] && [ "$n" -le 2 ] \
        || fail "input B's mute set to $1 at the device showed after $n reads of the device's current values"
}
b_lit() { shot; looks_as_a; }
b_unlit() { shot; same "$SHOT" "$WORK/mute_b_before.xwd" "$(mute_box 1)"; }
device_change_shows 1 b_lit
step "mute set at the device"
device_change_shows 0 b_unlit
step "mute cleared at the device"

# --- 6. a preset saved and loaded back ------------------------------------------------------------

# A button that opens a window: clicked again (three times at most) while the window is not there.
click_for() {
    for attempt in 1 2 3; do
        click "$1" "$2"
        wait_for 50 shown "$3" && return 0
    done
    fail "no window '$3' after clicks at ($1, $2)"
}
choose_file() {
    wait_for 100 shown "$1" || fail "no file chooser '$1'"
    sleep 0.5
    for attempt in 1 2 3; do
        w=$(visible "$1")
        [ -n "$w" ] || break
        xdotool mousemove --window "$w" 300 437 sleep 0.3 click 1 sleep 0.3 key ctrl+a type --delay 20 "$2"
        sleep 0.3
        step "$3"
        xdotool key Return
        wait_for 30 gone "$1" && return 0
    done
    fail "the file chooser '$1' did not take '$2'"
}
show_page "Preset" 463
click_for $((PX + 140)) $((PY + 145)) '^Please select a preset file to save to\.$'
choose_file '^Please select a preset file to save to\.$' "Stage.dpr" "preset save chooser"
PRESET="$HOME/Stage.dpr"
wait_for 50 test -s "$PRESET" || fail "no preset file $PRESET"
xmllint --noout "$PRESET" || fail "the preset file is not well-formed"
preset_v() { xmllint --xpath "string(/DORVAN_PRESET/IO[@MARK='0']/FUNCTION[@MARK='$1' and @INDEX='$2']/DSP_CONTROL[@CH='0'][$3]/@V)" "$PRESET"; }
[ "$(preset_v 1 1 1)" = "1" ] || fail "the preset holds input A's mute as '$(preset_v 1 1 1)'"
[ "$(preset_v 0 0 1)" = "$LEVEL" ] || fail "the preset holds input A's level as '$(preset_v 0 0 1)', the device $LEVEL"
# A parameter no page shows (output 1's factory equaliser, band 1's frequency): the device's value.
FACTORY_EQ=$(xmllint --xpath "string(/DORVAN_PRESET/IO[@MARK='1']/FUNCTION[@MARK='6' and @INDEX='1']/DSP_CONTROL[@CH='0' and @PARAMETER_TYPE='1'][1]/@V)" "$PRESET")
[ "$FACTORY_EQ" = "1000000" ] || fail "the preset holds output 1's factory band frequency as '$FACTORY_EQ', the device 1000000"

show_page "Inputs" 159
click $((PX + 75)) $((PY + 335))
park
wait_for 50 sh -c "grep -qF -- 'Set $MUTE_A:0' '$SITE/frames.log'" || fail "input A's mute did not go off"
step "input A unmuted"
show_page "Preset" 463
click_for $((PX + 140)) $((PY + 105)) '^Please select a preset file$'
choose_file '^Please select a preset file$' "Stage.dpr" "preset load chooser"
INFO='^Application Information$'
wait_for 100 shown "$INFO" || fail "no message after loading the preset"
step "preset loaded"
xdotool key Return
wait_for 50 gone "$INFO" || { xdotool key Escape; wait_for 30 gone "$INFO"; } || fail "the message stayed"
[ "$(device_value "$MUTE_A")" = "1" ] || fail "after loading the preset the device holds input A's mute as '$(device_value "$MUTE_A")'"
[ "$(sent 'Set /Dev/Mute:1')" -ge 1 ] && [ "$(sent 'Set /Dev/Mute:0')" -ge 1 ] || fail "the device was not muted around the preset load"

# --- 6b. a speaker file imported through the speaker-parameter dialog -----------------------------

# A speaker file of one stored channel whose factory gain (the outputs' GAIN
# group with INDEX 1) is -6 dB; imported into output channel 3.
cat >"$HOME/Cabinet.spa" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>

<DORVAN_CHANNEL_PRESET>
  <IO MARK="1">
    <CHANNEL MARK="0" NAME="0">
      <FUNCTION MARK="0" INDEX="1" FACTORY="1">
        <DSP_CONTROL CH="0" V="-6000"/>
      </FUNCTION>
    </CHANNEL>
  </IO>
</DORVAN_CHANNEL_PRESET>
EOF
FACTORY_GAIN_3=/DSP/Level__0/840/0/255/0/0
show_page "Preset" 463
SPEAKERS='^Import Speaker Parameters$'
click_for $((PX + 140)) $((PY + 65)) "$SPEAKERS"
wait_for 100 shown "$SPEAKERS" || fail "no speaker-parameter dialog"
sleep 0.5
step "speaker parameter dialog"
w=$(visible "$SPEAKERS")
xdotool mousemove --window "$w" 520 85 sleep 0.2 click 1
choose_file '^Please select a speaker preset file$' "Cabinet.spa" "speaker file chooser"
sleep 0.5
w=$(visible "$SPEAKERS")
WX=$(xwininfo -id "$w" | sed -n 's/.*Absolute upper-left X: *//p')
WY=$(xwininfo -id "$w" | sed -n 's/.*Absolute upper-left Y: *//p')
# The row of the one stored channel: its "Import To" box (340, 60, 90, 25)
# opens its list below it, one item per output, 23 high; item 3 clicked. A
# click on "Apply" while the list is still open only closes the list, so
# each part waits for the list to show or to go.
list_open() { shot; [ "$(convert "$SHOT" -crop "1x1+$((WX + 400))+$((WY + 144))" +repage -format "%[hex:p{0,0}]" info:)" != "505050" ]; }
list_closed() { ! list_open; }
# The box is plain white left of its arrows while no channel is chosen; a
# chosen channel writes its name there.
mapped() { shot; [ "$(convert "$SHOT" -crop "56x15+$((WX + 344))+$((WY + 65))" +repage -format %k info:)" -gt 10 ]; }
mapped && fail "the Import To box shows a channel before one was chosen"
# The list opens with the box's current choice highlighted (#RRGGBB other
# than white at the right end of its row; items 23 high, the first at 98):
# its keys move from there, and the list wraps at its ends.
highlighted_row() {
    shot
    for k in 1 2 3 4 5 6 7 8; do
        [ "$(convert "$SHOT" -crop "1x1+$((WX + 455))+$((WY + 98 + 23 * (k - 1)))" +repage -format "%[hex:p{0,0}]" info:)" != "FFFFFF" ] \
            && { echo "$k"; return; }
    done
    echo 0
}
# Down presses that take the list's highlight from row $1 (0: none) to row 3.
downs_to_3() { n=$(((3 - $1 + 8) % 8)); [ "$1" -eq 0 ] && n=3; keys=""; while [ "$n" -gt 0 ]; do keys="$keys Down"; n=$((n - 1)); done; echo "$keys"; }
# The list reads the button's state from a timer: the press on item 3 is
# held a second, so that a slow timer sees it down and then up. On a loaded
# machine the list may close by itself as it opens (the click's release read
# as a release outside it), or miss some of the keys sent to it: each
# attempt starts from the choice the box holds then, and a choice is checked
# by opening the list again (the highlight on row 3), closed with Escape.
done_mapping=""
for attempt in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$w" 385 72 sleep 0.2 click 1
    if ! wait_for 30 list_open; then
        # A list whose choice was missed can leave the box without its list
        # (seen on a loaded machine); the box keeps the keyboard focus from
        # the click, and its arrow keys choose as well. They stop at the
        # box's ends: one down (a choice, if none), to the first, two down.
        echo "attempt $attempt: the list did not open; the box's arrow keys"
        xdotool key Escape
        sleep 0.3
        xdotool mousemove --window "$w" 385 72 sleep 0.2 click 1 sleep 0.5
        list_open && { xdotool key Escape; sleep 0.5; }
        xdotool key --delay 300 Down Up Up Up Up Up Up Up Up Down Down
        wait_for 60 mapped && { done_mapping=yes; break; }
        continue
    fi
    sleep 0.5
    list_open || { echo "attempt $attempt: the list closed as it opened"; continue; }
    row=$(highlighted_row)
    if [ "$done_mapping" = chosen ]; then
        # The check of a choice made.
        xdotool key Escape
        wait_for 30 list_closed || { xdotool mousemove --window "$w" 200 300 sleep 0.2 click 1; wait_for 30 list_closed; }
        [ "$row" -eq 3 ] && { done_mapping=yes; break; }
        echo "attempt $attempt: the box holds channel $row, not 3"
        done_mapping=listed
        continue
    fi
    [ -n "$done_mapping" ] || { step "speaker channel list"; done_mapping=listed; }
    if [ $((attempt % 2)) -eq 1 ]; then
        # The list's keys first: its mouse presses are read from a timer,
        # which a loaded machine starves.
        xdotool key --delay 300 $(downs_to_3 "$row") Return
        how="the keys (from row $row)"
    else
        xdotool mousemove --window "$w" 400 146 sleep 0.2 mousemove --window "$w" 403 144 sleep 0.3 \
            mousedown 1 sleep 1 mouseup 1
        how="a press on item 3"
    fi
    if ! wait_for 30 list_closed; then
        echo "attempt $attempt: the list stayed open after $how"
        xdotool key Escape
        continue
    fi
    # The box is repainted from the message loop, late on a loaded machine.
    wait_for 60 mapped && { done_mapping=chosen; continue; }
    echo "attempt $attempt: the list closed after $how, no channel shown in the box"
done
[ "$done_mapping" = yes ] || fail "output channel 3 not chosen in the Import To box (the list ${done_mapping:-never stayed open})"
park
step "speaker channel mapped"
DONE='^Application Information$'
for attempt in 1 2 3; do
    xdotool mousemove --window "$w" 520 135 sleep 0.2 click 1
    wait_for 50 shown "$DONE" && break
done
shown "$DONE" || fail "no message after the speaker import"
step "speaker parameters imported"
xdotool key Return
wait_for 50 gone "$DONE" || fail "the message stayed"
[ "$(device_value "$FACTORY_GAIN_3")" = "-6000" ] || fail "output 3's factory gain is '$(device_value "$FACTORY_GAIN_3")' after the import"
for attempt in 1 2 3; do
    w=$(visible "$SPEAKERS")
    [ -n "$w" ] || break
    xdotool mousemove --window "$w" 520 185 sleep 0.2 mousedown 1 sleep 0.2 mouseup 1
    wait_for 50 gone "$SPEAKERS" && break
done
gone "$SPEAKERS" || fail "Exit did not close the speaker-parameter dialog"

# --- 7. linked inputs, and the link after a restart ----------------------------------------------

# The link buttons of the inputs page: four per strip (strip c at x 100c),
# 20 x 20 at (35 + 20j, 560) of the page. A lit one is drawn in shades of
# green (its on colour under the look-and-feel's shading), an unlit one in
# slate grey. The mean colour of the button's middle tells them apart.
link_lit() {
    hex=$(convert "$SHOT" -crop "12x12+$((PX + 100 * $1 + 35 + 20 * $2 + 4))+$((PY + 564))" +repage \
        -scale '1x1!' -format "%[hex:p{0,0}]" info:) || return 1
    r=$((0x$(echo "$hex" | cut -c1-2))); g=$((0x$(echo "$hex" | cut -c3-4))); b=$((0x$(echo "$hex" | cut -c5-6)))
    [ $((g - r)) -gt 50 ] && [ $((g - b)) -gt 50 ]
}
# True when exactly the buttons given as "channel:group" are lit in a fresh
# screenshot; LINKS_WHY says what differed.
links_as() {
    shot
    for c in 0 1 2 3; do
        for j in 0 1 2 3; do
            want=""
            for lit in "$@"; do [ "$lit" = "$c:$j" ] && want=yes; done
            if link_lit "$c" "$j"; then
                [ -n "$want" ] || { LINKS_WHY="link button $((j + 1)) of input $c is lit ($hex), not set"; return 1; }
            else
                [ -z "$want" ] || { LINKS_WHY="link button $((j + 1)) of input $c is not lit ($hex)"; return 1; }
            fi
        done
    done
}
# Fails unless exactly those buttons are lit within 5 s (the buttons are
# repainted from the message loop, late on a loaded machine).
links_shown() {
    LINKS_WHY=""
    wait_for 50 links_as "$@" || fail "$LINKS_WHY"
}

show_page "Inputs" 159
LEVEL_B=/DSP/Level__0/877/0/255/0/0
links_shown
click $((PX + 45)) $((PY + 570))
click $((PX + 145)) $((PY + 570))
park
sleep 0.5
step "inputs A and B linked"
links_shown 0:0 1:0
drag $((PX + 60)) $((PY + 200)) $((PX + 60)) $((PY + 250))
park
wait_for 50 sh -c "grep -qF -- 'Set $LEVEL_B:' '$SITE/frames.log'" || fail "input B did not follow input A's level"
sleep 0.5
[ "$(device_value "$LEVEL_B")" = "$(device_value "$LEVEL_A")" ] || fail "input B's level $(device_value "$LEVEL_B"), input A's $(device_value "$LEVEL_A")"
step "linked level moved"

console_interrupt_app
LINKS="$DATA/DeviceLinks.xml"
[ -s "$LINKS" ] || fail "no DeviceLinks.xml after the restart's end"
xmllint --noout "$LINKS" || fail "DeviceLinks.xml is not well-formed"
cp "$LINKS" "$OUT/${SCENARIO}_DeviceLinks.xml"
linked() { xmllint --xpath "count(/*/DEVICE_LINKS/DEVICE[@IO='0' and @CH='$1' and @LINK_CH='0'])" "$LINKS"; }
[ "$(xmllint --xpath 'count(/*/DEVICE_LINKS/DEVICE)' "$LINKS")" = "2" ] && [ "$(linked 0)" = "1" ] && [ "$(linked 1)" = "1" ] \
    || fail "DeviceLinks.xml does not hold inputs A and B in group 1 alone"
LINKED_ID=$(xmllint --xpath 'string(/*/DEVICE_LINKS/DEVICE[1]/@ID)' "$LINKS")
[ "$LINKED_ID" != "0" ] && [ "$(xmllint --xpath 'string(/*/DEVICE_LINKS/DEVICE[2]/@ID)' "$LINKS")" = "$LINKED_ID" ] \
    || fail "the two links of DeviceLinks.xml are not of one device"
console_start_app "$BIN"
console_wait_main_window
wait_for 150 online || fail "the processor not online again after the restart"
opened=""
for attempt in 1 2 3 4 5 6; do
    xdotool mousemove $((TX + 60)) "$ROW" sleep 0.2 click --repeat 2 --delay 80 1
    wait_for 30 editor_found && { opened=yes; break; }
    sleep 1
done
[ -n "$opened" ] || fail "no front panel after the restart"
park
sleep 1
EX=$BX; EY=$BY; PX=$EX; PY=$((EY + 65))
step "front panel after the restart"
links_shown 0:0 1:0
# The link works again: input B's slider (its thumb where A's drag left both) moves input A.
A_SETS=$(grep -cF -- "Set $LEVEL_A:" "$SITE/frames.log")
drag $((PX + 160)) $((PY + 250)) $((PX + 160)) $((PY + 150))
park
a_followed() { [ "$(grep -cF -- "Set $LEVEL_A:" "$SITE/frames.log")" -gt "$A_SETS" ]; }
wait_for 50 a_followed || fail "input A did not follow input B's level after the restart"
sleep 0.5
[ "$(device_value "$LEVEL_A")" = "$(device_value "$LEVEL_B")" ] && [ "$(device_value "$LEVEL_B")" != "-83700" ] \
    || fail "after the restart input A's level $(device_value "$LEVEL_A"), input B's $(device_value "$LEVEL_B")"
step "linked level moved after the restart"

scenario_keep_frames
console_interrupt_app
step "ended"
echo "PASS"
