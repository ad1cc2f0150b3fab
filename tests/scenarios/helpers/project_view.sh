# Sourced by the scenarios that work in the project view (after
# scenario_common.sh): screen places in the console's coordinates, image
# checks on screenshots, clicks and drags that the framework cannot miss, and
# the steps every such scenario starts with (a new design project from the
# start-up dialog, a processor found in the library and dropped on the canvas).
#
# Places come from the console's fixed layout: the menu bar 24 high above the
# console, the library and property columns 250 wide (library left, property
# panel right), the project panel's title bar 30 high.

# The console's origin on the screen: below the menu bar of the window's client area. Sets CX CY.
console_origin() {
    CX=$(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left X: *//p')
    CY=$(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left Y: *//p')
    [ -n "$CX" ] && [ -n "$CY" ] || fail "no position for window $WIN"
    CY=$((CY + 24))
}
# A region "WxH+X+Y" given in console coordinates, on the screen.
region() { echo "$1x$2+$((CX + $3))+$((CY + $4))"; }
# On screen dumps (shot): how many colours a region has.
colours() { screen_read colours "$1" "$2"; }
# The hex colour of a screen pixel.
pixel() { screen_read pixel "$1" "$2" "$3"; }
# True when a region is the same in two dumps.
same() { screen_read same "$1" "$2" "$3"; }
# The screen box of the pixels of one colour in a region (whose top-left
# pixel is not of that colour): sets BW BH BX BY; false when there are none.
box_of() {
    fill=white
    [ "$3" = "#FFFFFF" ] && fill=black
    b=$(screen_read box "$1" "$2" "$3" "$fill" 2>/dev/null) || return 1
    [ -n "$b" ] || return 1
    set -- $(echo "$b $2" | tr 'x+' '  ')
    BW=$1; BH=$2; BX=$(($3 + $7)); BY=$(($4 + $8))
    [ "$BW" -gt 0 ] && [ "$BH" -gt 0 ]
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(visible "$1")" ]; }
gone() { [ -z "$(visible "$1")" ]; }

# The whole display into $SHOT; with a name, a new step whose screenshot is kept.
shoot() {
    if [ -n "${1:-}" ]; then step "$1"; else shot; fi
}

# A click the framework may miss on a window just mapped: tried up to five
# times, each time waiting up to 5 s for the condition. With a window name,
# x and y are in that window.
click_until() {
    x=$1; y=$2; target=$3; shift 3
    for attempt in 1 2 3 4 5; do
        if [ -n "$target" ]; then
            w=$(visible "$target")
            [ -n "$w" ] || { "$@" && return 0; fail "no window '$target' to click"; }
            xdotool mousemove --window "$w" "$x" "$y" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
        else
            xdotool mousemove "$x" "$y" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
        fi
        wait_for 50 "$@" && return 0
    done
    return 1
}

# The pointer out of the way (the empty part of the menu bar), so that no
# tooltip or hover face shows in what is compared.
park() { xdotool mousemove $((CX + 900)) $((CY - 12)); }

# A drag in small steps, so that the framework sees the pointer move.
drag() {
    xdotool mousemove "$1" "$2" sleep 0.3 mousedown 1 sleep 0.2
    steps=8
    s=1
    while [ $s -le $steps ]; do
        xdotool mousemove $(($1 + ($3 - $1) * s / steps)) $(($2 + ($4 - $2) * s / steps)) sleep 0.1
        s=$((s + 1))
    done
    xdotool sleep 0.3 mouseup 1
}

# --- the first steps of a project-view scenario -------------------------------------------------

# The start-up dialog's "New Design Project" (the settings must ask for the
# dialog: scenario_write_settings 'DISPLAY_STARTUP="TRUE" ...'), then the
# project view with its grid. Sets CX CY, LIBRARY, PROPERTIES.
pv_new_project() {
    STARTUP='Application Startup$'
    wait_for 1200 shown "$STARTUP" || fail "no start-up dialog within 120 s"
    sleep 0.5
    console_origin
    GRID=$(region 40 40 262 45)
    LIBRARY=$(region 245 650 0 45)
    PROPERTIES=$(region 238 300 1036 237)
    pv_grid() {
        shoot
        [ "$(colours "$SHOT" "$GRID")" -eq 2 ] && box_of "$SHOT" "$GRID" "#$GRID_DOT"
    }
    click_until 125 110 "$STARTUP" gone "$STARTUP" || fail "New Design Project did not close the start-up dialog"
    wait_for 600 pv_grid || fail "no project view within 60 s of New Design Project"
    sleep 0.5
}

# Types a text into the library's search box (Return enters the search):
# the search results are the tree's rows from the top.
pv_library_search() {
    xdotool mousemove $((CX + 120)) $((CY + 32)) sleep 0.2 click 1 sleep 0.2 key ctrl+a type --delay 30 "$1"
    xdotool key Return
    sleep 0.5
}
# Leaves the library's search (its Done button).
pv_library_done() {
    xdotool mousemove $((CX + 232)) $((CY + 33)) sleep 0.2 click 1
    sleep 0.3
}

# The file chooser of an open ($CHOOSER), once it shows: the whole path $1
# typed into its file name box, then Return twice (the first goes to its
# folder and picks the file, the next opens it). With a second argument, the
# chooser with the path typed is kept as a step of that name. CHOSEN_MS is
# the time (ms) of the last Returns.
pv_chooser_open() {
    typed=""
    for attempt in 1 2 3; do
        w=$(visible "$CHOOSER")
        [ -n "$w" ] || break
        xdotool mousemove --window "$w" 300 437 sleep 0.3 click 1 sleep 0.3 key ctrl+a type --delay 20 "$1"
        sleep 0.3
        [ "$attempt" -gt 1 ] || [ -z "${2:-}" ] || step "$2"
        CHOSEN_MS=$(($(date +%s%N) / 1000000))
        xdotool key Return sleep 0.6 key Return
        wait_for 50 gone "$CHOOSER" && { typed=yes; break; }
    done
    [ -n "$typed" ] || fail "the file chooser did not open $1"
}

# The file chooser of a save, once it shows: the name typed into its file
# name box, Return (or its save button when Return is missed). The file is
# HOME/<name>. With a second argument, the chooser with the name typed is
# kept as a step of that name.
pv_chooser_save() {
    CHOOSER='^Please select the project file to save to\.$'
    wait_for 100 shown "$CHOOSER" || fail "no file chooser for saving the project"
    typed=""
    for attempt in 1 2 3; do
        w=$(visible "$CHOOSER")
        [ -n "$w" ] || break
        xdotool mousemove --window "$w" 300 437 sleep 0.3 click 1 sleep 0.3 key ctrl+a type --delay 20 "$1"
        sleep 0.3
        [ -z "${2:-}" ] || shoot "$2"
        xdotool key Return
        wait_for 30 gone "$CHOOSER" && { typed=yes; break; }
        w=$(visible "$CHOOSER")
        [ -n "$w" ] && xdotool mousemove --window "$w" 545 475 sleep 0.3 click 1
        wait_for 30 gone "$CHOOSER" && { typed=yes; break; }
    done
    [ -n "$typed" ] || fail "the file chooser did not save"
    # A name without the project file extension gets it.
    case "$1" in
        *.pjxml) written="$HOME/$1" ;;
        *) written="$HOME/$1.pjxml" ;;
    esac
    wait_for 100 test -s "$written" || fail "no $written after the save"
}

# A new project saved with the title bar's save button: the file chooser,
# the name typed, Return (or its save button). The file is HOME/<name>, with
# ".pjxml" added when the name has not got it.
pv_save_new() {
    CHOOSER='^Please select the project file to save to\.$'
    click_until $((CX + 995)) $((CY + 16)) "" shown "$CHOOSER" || fail "the save button did not ask for the file"
    pv_chooser_save "$1"
    # A click of the save button repeated while a loaded machine was slow to
    # show the first chooser opens a second one once the save is done: it
    # is cancelled (Escape), so that nothing is left open over the project.
    sleep 2
    for attempt in 1 2 3; do
        gone "$CHOOSER" && break
        xdotool key Escape
        wait_for 30 gone "$CHOOSER"
    done
    gone "$CHOOSER" || fail "a second file chooser stays open after the save"
}

# --- going online ----------------------------------------------------------------------------------

# The project panel's title bar is red while online (in $SHOT).
pv_online_bar() { [ "$(pixel "$SHOT" $((CX + 262)) $((CY + 5)))" = "FF0000" ]; }

# The online button in the middle of the project panel's title bar, until a
# condition holds (30 s). The button switches the mode each time: it is
# clicked again only when the click left no trace at all (the bar not red, no
# question, dialog or warning open), never when a loaded machine was only
# slow to answer the first.
pv_online_button_until() {
    for attempt in 1 2 3; do
        xdotool mousemove $((CX + 639)) $((CY + 17)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
        wait_for 300 "$@" && return 0
        shoot
        if pv_online_bar || shown '^Please Select$' || shown '^Load Design to Device\(s\)$' \
            || shown '^Warning Detected\.$'; then
            return 1
        fi
    done
    return 1
}

# A project with a file: the online button, Yes to the question whether to
# save a changed project first, then the go-online dialog showing.
pv_open_go_online_dialog() {
    DIALOG='^Load Design to Device\(s\)$'
    QUESTION='^Please Select$'
    either() { shown "$DIALOG" || shown "$QUESTION"; }
    pv_online_button_until either || fail "the online button did not open the go-online dialog"
    sleep 0.5
    if shown "$QUESTION"; then
        step "save first?"
        click_until 146 127 "$QUESTION" shown "$DIALOG" || fail "Yes did not lead to the go-online dialog"
    fi
    sleep 1
}

# The Ok of a new-preset dialog (title pattern $1), 25 above the dialog's
# bottom: shown while the machine is loaded, the dialog can come out taller
# than its content (the framework's own frame kept), its buttons lower.
# Returns 0 once the dialog has gone.
new_preset_ok() {
    for attempt in 1 2 3 4 5; do
        w=$(visible "$1")
        [ -n "$w" ] || return 0
        dh=$(xdotool getwindowgeometry --shell "$w" | sed -n 's/^HEIGHT=//p')
        xdotool mousemove --window "$w" 165 $((dh - 25)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
        wait_for 50 gone "$1" && return 0
    done
    return 1
}

# Ok of the go-online dialog. Its buttons sit 44 px above its bottom edge,
# and the dialog is not always the same height (on a loaded machine it was
# seen 30 px taller), so the point is taken from its size on every try.
pv_go_online_ok() {
    for attempt in 1 2 3 4 5; do
        w=$(visible "$DIALOG")
        [ -n "$w" ] || return 0
        geo=$(xdotool getwindowgeometry --shell "$w")
        dw=$(echo "$geo" | sed -n 's/^WIDTH=//p')
        dh=$(echo "$geo" | sed -n 's/^HEIGHT=//p')
        xdotool mousemove --window "$w" $(( (dw - 214) / 2 + 35 )) $((dh - 29)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
        wait_for 50 gone "$DIALOG" && return 0
    done
    fail "Ok did not close the go-online dialog"
}

# --- popup menus and the processor's tile ---------------------------------------------------------

# The framework's popup menus are windows named "menu"; a submenu is the one
# furthest right. Sets MW MX MY MWIDTH MHEIGHT for it; false when none shows.
menu_count() { xdotool search --onlyvisible --name '^menu$' 2>/dev/null | wc -l; }
rightmost_menu() {
    MW=""; MX=-1
    for w in $(xdotool search --onlyvisible --name '^menu$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        [ "$X" -gt "$MX" ] && { MW=$w; MX=$X; MY=$Y; MWIDTH=$WIDTH; MHEIGHT=$HEIGHT; }
    done
    [ -n "$MW" ]
}
# Closes every open popup menu (Escape until none shows, 3 s at most).
close_menus() {
    for k in 1 2 3 4 5 6; do
        [ "$(menu_count)" -eq 0 ] && return 0
        xdotool key Escape
        sleep 0.5
    done
    [ "$(menu_count)" -eq 0 ]
}
# The popup menu of the view under the screen point X Y (right button),
# tried three times: false when no menu shows.
popup_at() {
    close_menus
    for attempt in 1 2 3; do
        # A click, not a press held: a release over the menu's first item,
        # once the menu shows, would choose it.
        xdotool mousemove "$1" "$2" sleep 0.3 click 3
        wait_for 30 shown '^menu$' && { sleep 0.4; return 0; }
    done
    return 1
}
# Clicks item N (from 1; no separator above it) of the popup menu showing,
# found by the menu window's place (items 22 high from the top). The press
# is held a little: the menu also reads the button from a timer, which a
# loaded machine runs late.
menu_item() {
    rightmost_menu || return 1
    xdotool mousemove $((MX + 100)) $((MY + 22 * $1 - 11)) sleep 0.3 mousedown 1 sleep 0.4 mouseup 1
}

# In a popup menu opened at X Y: hovers the item DY below the pointer (the
# one that opens a submenu) until its submenu shows, then clicks the
# submenu's last item and waits (10 s) for the condition. Each attempt that
# misses (no submenu, or the click not taken) closes the menus and begins
# again with a new popup: four attempts.
submenu_last_item_until() {
    px=$1; py=$2; dy=$3; shift 3
    for attempt in 1 2 3 4; do
        # What a slow earlier click made may show only now.
        "$@" && return 0
        popup_at "$px" "$py" || continue
        n0=$(menu_count)
        xdotool mousemove $((px + 85)) $((py + dy)) sleep 0.4 mousemove $((px + 150)) $((py + dy))
        wait_for 30 test "$(menu_count)" -gt "$n0" || { close_menus; continue; }
        sleep 0.5
        rightmost_menu || { close_menus; continue; }
        # Into the submenu along the item's row, then down to its last item.
        xdotool mousemove $((MX + 20)) $((py + dy)) sleep 0.3 \
            mousemove $((MX + 20)) $((MY + MHEIGHT - 12)) sleep 0.3 \
            mousemove $((MX + 40)) $((MY + MHEIGHT - 12)) sleep 0.4 mousedown 1 sleep 0.4 mouseup 1
        wait_for 100 "$@" && return 0
        close_menus
    done
    "$@"
}

# The foot of the processor tile, selected, brought into view with the mouse
# wheel over the empty canvas right of it: scrolled until only its two lower
# resize thumbs (red, 8 x 8) show in the canvas, told from the upper ones by
# the grey canvas below them (the upper ones have the tile's dark name bar). Sets FOOTX (the tile's middle)
# and FOOTY (its bottom edge) on the screen; false when the foot never shows.
# The tile's option buttons (90 x 20, the controller lowest, then the
# scheduler, the CAN bus controller) stack up from 32 above the foot.
tile_foot_into_view() {
    # Selected first (a click on its name bar, TX TY, the canvas not yet scrolled).
    xdotool mousemove "$TX" "$TY" sleep 0.3 click 1 sleep 0.5
    FOOTY=""
    for k in $(seq 1 60); do
        shoot
        if box_of "$SHOT" "$(region 760 730 256 40)" "#FF0000" && [ "$BH" -eq 8 ] && [ "$BW" -gt 40 ] \
            && [ "$(convert "$SHOT" -crop "1x1+$((BX + 3))+$((BY + 12))" +repage -format '%[fx:intensity>0.4]' info:)" = 1 ]; then
            # A wheel step still on its way may scroll on: the foot counts once
            # two looks half a second apart find it at the same place.
            [ "$FOOTY" = $((BY + BH)) ] && return 0
            FOOTX=$((BX + BW / 2)); FOOTY=$((BY + BH))
            sleep 0.5
            continue
        fi
        FOOTY=""
        xdotool mousemove $((CX + 900)) $((CY + 300)) click 5
        sleep 0.2
    done
    return 1
}

# The shipped current-family processor found by the library's search and
# dropped on the canvas, its option dialog closed with Ok (it takes the
# project's scheduler and controller roles). Sets TX TY, a point on the
# tile's title bar (the device's corner on the grid at the drop).
# The open option dialog's Ok, at its foot. A loaded machine may take seconds
# to draw the dialog and to take the click: 10 s for each. The framework may
# map the dialog's window anew while it is shown, so a look that misses it
# means closed only after Ok was clicked and only when a second look a second
# later misses it too; before that, the dialog is waited for again.
pv_option_dialog_ok() {
    clicked=0
    for attempt in 1 2 3 4 5 6; do
        w=$(visible "$OPTIONS")
        if [ -z "$w" ]; then
            if [ "$clicked" = 1 ] && stays_gone "$OPTIONS"; then break; fi
            wait_for 100 shown "$OPTIONS" || break
            continue
        fi
        eval "$(xdotool getwindowgeometry --shell "$w")"
        xdotool mousemove --window "$w" $((WIDTH / 2)) $((HEIGHT - 25)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
        clicked=1
        wait_for 100 gone "$OPTIONS" && stays_gone "$OPTIONS" && break
    done
    [ "$clicked" = 1 ] || fail "the option dialog never showed to be closed with Ok"
    stays_gone "$OPTIONS" || fail "Ok did not close the option dialog"
}

# A window missed by two looks a second apart (not just mapped anew).
stays_gone() { gone "$1" && sleep 1 && gone "$1"; }

# The library's first search result (the row below the search branch)
# dragged onto the canvas at screen X Y, until the device's option dialog
# shows.
pv_drag_to_options() {
    OPTIONS='^Device Option Configuration$'
    # The dialog may come late on a loaded machine: no second drop while it may still come.
    for attempt in 1 2 3; do
        shown "$OPTIONS" && break
        drag $((CX + 90)) $((CY + 69)) "$1" "$2"
        wait_for 300 shown "$OPTIONS" && break
    done
    # The framework may map the dialog's window anew just as it is looked for.
    wait_for 50 shown "$OPTIONS" || fail "no option dialog after dropping the processor"
}

pv_drop_processor() {
    pv_library_search "DORVAN_569"
    step "library search"
    pv_drag_to_options $((CX + 500)) $((CY + 206))
    step "option dialog"
    pv_option_dialog_ok
    park
    TX=$((CX + 615)); TY=$((CY + 216))
    # Nothing of the closed dialog left drawn: the tile's black name bar shows
    # where the dialog was.
    tile_shown() { shoot; [ "$(pixel "$SHOT" $((TX - 100)) "$TY")" = "000000" ]; }
    wait_for 100 tile_shown || fail "the processor's tile does not show after the option dialog closed"
    step "processor dropped"
}

# The application started again on a saved project (as a double click on the
# file does), its window found; waits until the processor's tile is back
# (its black title bar left of TX TY).
pv_reopen() {
    mv "$WORK/app.log" "$WORK/app_$(date +%s).log"
    $TIED "$BIN" "$1" >"$WORK/app.log" 2>&1 &
    APP=$!
    console_wait_main_window
    console_origin
    tile_shown() { shoot; [ "$(pixel "$SHOT" $((TX - 100)) "$TY")" = "000000" ]; }
    wait_for 600 tile_shown || fail "the processor's tile not back within 60 s"
}

# The tile's CAN Bus Controller button (the third up from its foot) clicked
# until the controller's editor shows (its title bar, grey #A9A9A9, just below
# the project panel's). Step $1, when given, once the foot is in view.
can_editor_shown() { shoot; [ "$(pixel "$SHOT" $((CX + 560)) $((CY + 41)))" = "A9A9A9" ]; }
pv_open_can_editor() {
    tile_foot_into_view || fail "the tile's foot did not come into view"
    [ -z "${1:-}" ] || step "$1"
    click_until "$FOOTX" $((FOOTY - 62)) "" can_editor_shown || fail "the CAN Bus Controller button opened no editor"
    park
}
