# The display window: where it is, what it asks of a window manager, what it shows and how it
# takes the keyboard, the pointer and another size.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# The display window on the screen, on the monitor the program's windows go on: its drawing area
# centred, at the top left corner, or over the whole monitor (screen); sets $window and, for the
# drawing area, its corner ($x and $y) and the size it is shown at ($across and $down). A show
# drawn as a Wayland window (wayland-screen) has no X window: it covers the whole monitor.
step_window() {
    if [ "$1" = wayland-screen ]; then
        window=
        "$probe" gone "$showTitle" 0 || fail "the show has an X window"
        fittedInto $monitorX $monitorY $screenWidth $screenHeight
        return
    fi
    window=$("$probe" find "$showTitle" 10) || fail "no display window"
    case $1 in
    centred) checkGeometry "$window" $((monitorX + (screenWidth - showWidth) / 2)) \
        $((monitorY + (screenHeight - showHeight) / 2)) $showWidth $showHeight ;;
    corner) checkGeometry "$window" $monitorX $monitorY $showWidth $showHeight ;;
    screen) checkGeometry "$window" $monitorX $monitorY $screenWidth $screenHeight ;;
    esac
    fitted
}

# The window manager is asked, as its user would ask it, to place the display window at X,Y with
# the size WIDTHxHEIGHT (resized-by-wm:X,Y,WIDTHxHEIGHT), to make it full screen
# (fullscreen-by-wm) or to maximise it (maximised-by-wm); one that obeys whatever the window's
# fixed size says gives it another size. Once it has, the drawing area's place is set as fitted
# does.
step_resized_by_wm() {
    set -- $(echo "$1" | tr ,x '  ')
    changedSize wmctrl -i -r "$window" -e "0,$1,$2,$3,$4"
}
step_fullscreen_by_wm() { changedSize wmctrl -i -r "$window" -b add,fullscreen; }
step_maximised_by_wm() { changedSize wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz; }

# changedSize REQUEST...: makes the request until the window has another size than the drawing
# area's (a window manager that has not taken the window in hand yet may let a request pass).
changedSize() {
    request="$*"
    within 10 eval '$request; [ "$("$probe" geometry "$window" | cut -d" " -f3-)" != "$showWidth $showHeight" ]' ||
        fail "the window manager kept the size: $("$probe" geometry "$window")"
    fitted
}

# Asks for the display window to be WIDTHxHEIGHT, the way a window manager that ignores the
# window's fixed size would; waits for that size and sets the drawing area's place as fitted does.
step_resize() {
    wanted="${1%x*} ${1#*x}"
    xdotool windowsize "$window" $wanted
    within 10 eval '[ "$("$probe" geometry "$window" | cut -d" " -f3-)" = "$wanted" ]' ||
        fail "not resized to $1"
    fitted
}

# What the window asks of a window manager: windowed, decorations and a fixed size; full screen,
# no decorations and above all others; the icon and the program's class in both. After a change
# of mode the toolkit sets them anew once the window has its size, so each is waited for.
showsProperty() { within 10 hasProperty "$window" "$1"; }
step_look() {
    showsProperty "_NET_WM_ICON(CARDINAL) = .*Icon (32 x 32)" || fail "no icon"
    showsProperty 'WM_CLASS(STRING) = "ovelin", "Ovelin"' || fail "not of the class Ovelin"
    if [ "$1" = windowed ]; then
        showsProperty "program specified minimum size: 800 by 600" || fail "resizable"
        showsProperty "program specified maximum size: 800 by 600" || fail "resizable"
        # Functions: move, minimise, close; decorations: border, title, menu, minimise.
        showsProperty "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x2c, 0x3a," ||
            fail "not a captioned window with close and minimise only"
        within 10 eval '! hasProperty "$window" _NET_WM_STATE_ABOVE' || fail "windowed but top-most"
    else
        showsProperty "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x20, 0x0," ||
            fail "full screen with a caption or border"
        showsProperty "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_ABOVE" ||
            fail "full screen but not top-most"
    fi
}

# What the window manager lets the user do with the windowed show: close and minimise, no
# maximise or resize.
step_closable_minimisable() {
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    echo "$actions" | grep -q CLOSE && echo "$actions" | grep -q MINIMIZE ||
        fail "not closable and minimisable: $actions"
    ! echo "$actions" | grep -q -e MAXIMIZE -e RESIZE || fail "resizable: $actions"
}

step_focus() { "$probe" focus "$showTitle" 10 || fail "the display window has not the keyboard"; }

# The show runs in the drawing area, on a picture of COLOUR (see showing).
step_show() { showing "$1"; }

# Once the show has gone past the picture that failed, the background is white behind the
# ribbons.
step_white_after() {
    "$probe" shows 60 $(region 0 1 800 6 red 0.1) $(region 0 586 800 10 white 0.5) ||
        fail "no white background behind the ribbons after the pictures that loaded"
}

# The show presents new frames. A frame starts only once the messages before it were dispatched,
# so what was sent before has been handled.
freshFrames() {
    "$probe" frames $x $y $across $down 2 10 || fail "no new frames"
}

step_pointer() {
    input mousemove $((x + across / 2)) $((y + down / 2))
    "$probe" cursor "$1" 10 || fail "pointer not $1"
}

# Keys other than Escape are swallowed: the show still presents frames after them.
step_other_keys() {
    input key a space Return F1 Up KP_Enter
    freshFrames
    running || fail "ended by a key other than Escape"
}

# A resize is refused: once the window manager has handled a later request, the size stands (where
# the window is, the window manager may change to fit the size asked for).
step_resize_refused() {
    wmctrl -i -r "$window" -e 0,-1,-1,1000,700
    wmctrl -i -r "$window" -b add,above
    within 10 hasProperty "$window" _NET_WM_STATE_ABOVE || fail "the window manager is not answering"
    found=$("$probe" geometry "$window")
    [ "${found#* * }" = "$showWidth $showHeight" ] || fail "resized to ${found#* * }"
    wmctrl -i -r "$window" -b remove,above
}

# Minimised and restored, the show goes on.
step_minimise_restore() {
    xdotool windowminimize "$window"
    within 10 hasProperty "$window" "window state: Iconic" || fail "not minimised"
    running || fail "ended when minimised"
    wmctrl -i -a "$window"
    within 10 hasProperty "$window" "window state: Normal" || fail "not restored"
    freshFrames
}

# The show draws all of its drawing area, as large as the window shows it: its four corners come
# out of black, whatever the show's cycle has on the screen.
step_drawn_everywhere() {
    for corner in "$x $y" "$((x + across - 3)) $y" "$x $((y + down - 3))" \
        "$((x + across - 3)) $((y + down - 3))"; do
        set -- $corner
        "$probe" lit $(($1 + 1)) $(($2 + 1)) 10 >/dev/null || fail "nothing drawn at $1 $2"
    done
}

# A frame of the show on the screen, in a window the program made, which is black until the show
# draws in it (a window given to the show has a background of its own).
step_lit() {
    "$probe" lit $((x + across / 2)) $((y + down / 2)) 10 >/dev/null || fail "no frame on the screen"
}

# COUNT display windows on the screen.
step_shows() {
    wanted=$1
    within 10 eval '[ "$("$probe" count "$showTitle")" = $wanted ]' ||
        fail "$("$probe" count "$showTitle") display windows, not $wanted"
}
