# Sourced by the scenarios that set one current-family processor up from the
# network view (after scenario_common.sh and console_wait_main_window): the
# site's other devices killed, "dsp1" is the one green tile. The tiles of the
# first row, the boxes the application asks with, and the setup dialog.
#
#     setup_only_dsp1                 # every other device of the site killed
#     setup_origin                    # CX CY (the console below the menu bar), ROW, TITLE
#     wait_for 150 one_online         # GREENX: the middle of the green tile
#     setup_open_dialog               # SX SY: the setup dialog's window
#     setup_dialog_origin             # SX SY of the setup dialog shown (W its window)
#     setup_rename NAME               # General tab: Modify, the name, Apply, the question's "Yes"
#     in_dialog X Y                   # a click at a point of the dialog's window
#     box_press TITLE DX DY           # a box's button, until the box has gone

setup_only_dsp1() { for other in hv panel dsp2 amp wallio; do site_command "kill $other"; done; }

setup_origin() {
    CX=$(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left X: *//p')
    CY=$(($(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left Y: *//p') + 24))
    # The tiles' bodies and their title bars.
    ROW=$((CY + 119))
    TITLE=$((CY + 44))
    echo "window client at $CX,$CY"
}

# The tiles on the row of their bodies, left to right ("g" online, "o"
# offline), and the screen x of the first green run at least 100 wide.
tiles() {
    shot
    TILES=$(convert "$SHOT" -crop "1280x1+0+$ROW" +repage txt:- 2>/dev/null | awk '
        /^[0-9]/ { c = ($0 ~ /#008000/) ? "g" : ($0 ~ /#808080/) ? "o" : "-";
                   if (c == last) n++; else { if (n >= 100 && last != "-") out = out last; last = c; n = 1 } }
        END { if (n >= 100 && last != "-") out = out last; print out }')
    GREENX=$(convert "$SHOT" -crop "1280x1+0+$ROW" +repage txt:- 2>/dev/null | awk -F'[,:]' '
        /^[0-9]/ { g = ($0 ~ /#008000/); if (g) { if (start < 0) start = $1; n++ } else { if (n >= 100 && found == "") found = start + int(n / 2); start = -1; n = 0 } }
        BEGIN { start = -1 } END { if (n >= 100 && found == "") found = start + int(n / 2); print found }')
    ONLINE=$(printf '%s' "$TILES" | tr -cd g | wc -c)
    OFFLINE=$(printf '%s' "$TILES" | tr -cd o | wc -c)
}
one_online() { tiles; [ "$ONLINE" -eq 1 ] && [ "$OFFLINE" -eq 0 ]; }

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(visible "$1")" ]; }
gone() { ! shown "$1"; }
# The framework may map a box's window anew just as it is looked for (a
# loaded machine showed a box missing for a moment): a window about to be
# clicked is waited for, 3 s at most.
window_shown() { wait_for 30 shown "$1" || fail "no window '$1'"; }

# A window's point, from its top left corner.
in_window() {
    window_shown "$1"
    w=$(visible "$1")
    [ -n "$w" ] || fail "no window '$1'"
    wx=$(xwininfo -id "$w" | sed -n 's/.*Absolute upper-left X: *//p')
    wy=$(xwininfo -id "$w" | sed -n 's/.*Absolute upper-left Y: *//p')
    xdotool mousemove $((wx + $2)) $((wy + $3)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1 sleep 0.5
}
# A box's point, from its top middle (the boxes are as wide as their texts).
in_box() {
    window_shown "$1"
    w=$(visible "$1")
    [ -n "$w" ] || fail "no window '$1'"
    ww=$(xwininfo -id "$w" | sed -n 's/.*Width: *//p')
    in_window "$1" $((ww / 2 + $2)) "$3"
}
# A box's button pressed until that box window has gone (a missed click is
# made again). The box is let settle first (it is placed after it shows);
# the last try is the return key, which the box's default button takes.
box_press() {
    window_shown "$1"
    bw=$(visible "$1")
    [ -n "$bw" ] || fail "no window '$1'"
    box_left() { [ "$(visible "$1")" != "$bw" ]; }
    for attempt in 1 2 3; do
        sleep 0.5
        if [ $attempt -lt 3 ]; then in_box "$1" "$2" "$3"; else xdotool key Return; fi
        wait_for 20 box_left "$1" && return 0
        [ $attempt -eq 1 ] && step "'$1' still there after a press"
    done
    fail "'$1' stayed after three presses"
}

# The setup dialog from the green tile's popup: its first item is "Device
# Setup..." (no password, so no login rows), just below and right of the
# pointer on the tile's title. Sets SX SY.
SETUP='^Device Setup'
setup_open_dialog() {
    opened=""
    for attempt in 1 2 3; do
        xdotool mousemove "$GREENX" "$TITLE" sleep 0.3 click 3 sleep 0.8
        xdotool mousemove $((GREENX + 80)) $((TITLE + 10)) sleep 0.3 click 1
        wait_for 50 shown "$SETUP" && { opened=yes; break; }
        xdotool key Escape
    done
    [ -n "$opened" ] || fail "no setup dialog from the processor's popup"
    sleep 1
    setup_dialog_origin
}
# The top left corner of the setup dialog's window (W), however it was opened.
setup_dialog_origin() {
    W=$(visible "$SETUP")
    [ -n "$W" ] || fail "no setup dialog shown"
    SX=$(xwininfo -id "$W" | sed -n 's/.*Absolute upper-left X: *//p')
    SY=$(xwininfo -id "$W" | sed -n 's/.*Absolute upper-left Y: *//p')
    echo "setup dialog at $SX,$SY"
}
# A point of the dialog's window: the tabs along its top (25 deep), then the
# tab's screen from its left edge.
in_dialog() { xdotool mousemove $((SX + $1)) $((SY + $2)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1 sleep 0.5; }
# On the General tab: "Modify" (then "Apply") right of the name, 67 below
# the window's top, the name typed in its field, "Apply" until the question
# shows, its "Yes" (left of its middle at the bottom); returns when the
# answer (INFO) shows, or fails.
setup_rename() {
    in_dialog 431 67
    in_dialog 298 66
    xdotool key ctrl+a sleep 0.2 type --delay 40 "$1"
    sleep 0.3
    step "the new name typed"
    asked=""
    for attempt in 1 2 3; do
        in_dialog 431 67
        wait_for 30 shown "$QUESTION" && { asked=yes; break; }
    done
    [ -n "$asked" ] || fail "no question before the rename"
    step "rename question"
    box_press "$QUESTION" -32 141
    wait_for 50 shown "$INFO" || fail "no answer to the rename"
}
# "Done", in the middle at its bottom, until the dialog has gone.
setup_close_dialog() {
    for attempt in 1 2 3; do
        in_dialog 297 430
        wait_for 20 gone "$SETUP" && return 0
    done
    fail "the setup dialog stayed after 'Done'"
}
