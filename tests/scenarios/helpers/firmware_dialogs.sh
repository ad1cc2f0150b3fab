# The dialogs of a tile's firmware update, shared by the firmware scenarios:
# the question (Ok) once the tile's firmware item opened it, the file
# chooser (the file's name typed, Return), and the warning that refuses a
# file. Sourced after scenario_common.sh and a helper that gives visible,
# shown and gone.

FIRMWARE_QUESTION='^Please Select$'
FIRMWARE_CHOOSER='^Please select the firmware file to upgrade to$'

# Return on the window titled $1 until it is gone, or until the condition
# (the rest of the arguments) holds: a key that reached the window before it
# had the focus is lost on a loaded machine. At most three times, 5 s each.
return_until() {
    title=$1; shift
    for attempt in 1 2 3; do
        w=$(visible "$title")
        if [ -n "$w" ]; then
            xdotool windowactivate --sync "$w" 2>/dev/null
            xdotool key --window "$w" Return 2>/dev/null
        fi
        wait_for 50 "$@" && return 0
    done
    return 1
}

# With the update question showing: its Ok, then file $1 chosen in the
# chooser (steps "update question ($1)" and "file chosen ($1)").
firmware_choose() {
    sleep 0.5
    step "update question ($1)"
    return_until "$FIRMWARE_QUESTION" shown "$FIRMWARE_CHOOSER" || fail "no firmware file chooser after the question's Ok"
    typed=""
    for attempt in 1 2 3; do
        w=$(visible "$FIRMWARE_CHOOSER")
        [ -n "$w" ] || break
        xdotool mousemove --window "$w" 300 437 sleep 0.3 click 1 sleep 0.3 key ctrl+a type --delay 20 "$1"
        sleep 0.3
        [ $attempt -eq 1 ] && step "file chosen ($1)"
        xdotool key Return
        wait_for 30 gone "$FIRMWARE_CHOOSER" && { typed=yes; break; }
    done
    [ -n "$typed" ] || fail "the file chooser did not take $1"
}
