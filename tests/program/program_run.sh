#!/bin/sh
# program_run.sh CASE OVELIN DEMO_PICTURES X_PROBE SEND_CLOSE_REQUEST FAST_CLOCK WORKDIR: runs the
# program on the X display in DISPLAY (see tests/support/with-display), in WORKDIR with the demo
# pictures, works it as a user would (xdotool, wmctrl), looks at the screen (x_probe, xprop) and
# checks how it ends.
set -eu
case=$1
ovelin=$2
demoPictures=$3
probe=$4
sendClose=$5
fastClock=$6
work=$7
rm -rf "$work"
mkdir -p "$work"
out=$work/out.txt
err=$work/err.txt
pid=
panel=

. "$(dirname "$0")/../support/desktop.sh"

if [ "$case" = no_display ]; then
    checkNoDisplay "$ovelin"
    exit 0
fi

"$demoPictures" "$work"
case $case in
missing_picture_* | *box_*) rm "$work/Image3.jpg" ;;
first_picture_missing) rm "$work/Image1.jpg" ;;
esac
# The show runs through its five pictures four times as fast, its clocks and nothing else sped up.
preload=
[ "$case" = missing_picture_windowed ] && preload="LD_PRELOAD=$fastClock FAST_CLOCK=4"

# A background job of a script starts with SIGINT ignored; put it back as a terminal would. A
# crash leaves no core file in the pictures' folder.
ulimit -c 0
(cd "$work" && exec env --default-signal=INT $preload "$ovelin") >"$out" 2>"$err" &
pid=$!
showPid=$pid
trap '[ -z "$pid" ] || kill -9 $pid 2>/dev/null; [ -z "$panel" ] || kill $panel 2>/dev/null; true' EXIT

# ended SECONDS WHAT: waits at most SECONDS for the program to end and sets $status to its exit
# status.
running() { kill -0 $pid 2>/dev/null; }
ended() {
    within "$1" eval '! running' || fail "still running $1 s after $2"
    status=0
    wait $pid || status=$?
    pid=
}

findDialog
exitButton() { click 1002; }
windowed() { click 1005; }
# Run, and the dialog is gone from the server and the window manager's list before the display
# window exists.
run() {
    click 1001
    "$probe" alone Ovelin 'Intro Setup' 10 ||
        fail "the launch dialog was still there when the display window was made"
}

# The display window's id, once it is on the screen.
displayWindow() {
    "$probe" find Ovelin 10 || fail "no display window"
}

# checkShow X Y COLOUR: the show runs in the drawing area at (X, Y): the picture (of COLOUR) along
# the bottom edge, where the ribbons arrive last, and then every ribbon hanging from the top edge.
checkShow() {
    "$probe" shows 10 "$1,$(($2 + 586)),800,10,$3,0.3" || fail "no picture along the bottom edge"
    regions=
    for column in 0 100 200 300 400 500 600 700; do
        regions="$regions $(($1 + column)),$(($2 + 1)),100,6,red,0.3"
    done
    "$probe" shows 10 $regions || fail "not every ribbon hangs from the top edge"
}

# freshFrames X Y: the show presents new frames in the drawing area at (X, Y). A frame started
# only once the messages before it were dispatched, so what was sent before has been handled.
freshFrames() {
    "$probe" frames "$1" "$2" 800 600 2 10 || fail "no new frames"
}

# What the window asks of a window manager: windowed, decorations and a fixed size; full screen,
# no decorations and above all others; the icon and the program's class in both.
checkLook() {
    hasProperty "$1" "_NET_WM_ICON(CARDINAL) = .*Icon (32 x 32)" || fail "no icon"
    hasProperty "$1" 'WM_CLASS(STRING) = "ovelin", "Ovelin"' || fail "not of the class Ovelin"
    if [ "$2" = windowed ]; then
        hasProperty "$1" "program specified minimum size: 800 by 600" || fail "resizable"
        hasProperty "$1" "program specified maximum size: 800 by 600" || fail "resizable"
        # Functions: move, minimise, close; decorations: border, title, menu, minimise.
        hasProperty "$1" "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x2c, 0x3a," ||
            fail "not a captioned window with close and minimise only"
        ! hasProperty "$1" "_NET_WM_STATE_ABOVE" || fail "windowed but top-most"
    else
        hasProperty "$1" "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x20, 0x0," ||
            fail "full screen with a caption or border"
        hasProperty "$1" "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_ABOVE" ||
            fail "full screen but not top-most"
    fi
}

# allowedActions WINDOW: what the window manager lets the user do with the window.
allowedActions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS
}

checkPointer() {
    xdotool mousemove 400 300
    "$probe" cursor "$1" 10 || fail "pointer not $1"
}

# The warning box of a picture that failed: one, above the display window ($window); sets $box.
findWarning() {
    box=$("$probe" find 'glInit - error !' 10) || fail "no warning box"
    [ "$("$probe" count 'glInit - error !')" = 1 ] || fail "more than one warning box"
    window=$(displayWindow)
    "$probe" above "$box" "$window" || fail "warning box below the display window"
}

# Dismisses the box with Return, once it has the keyboard.
pressReturnOnWarning() {
    xdotool windowfocus "$box"
    "$probe" focus 'glInit - error !' 10 || fail "the warning box does not get the keyboard"
    xdotool key Return
    "$probe" gone 'glInit - error !' 10 || fail "warning box still there after Return"
}

# Dismisses the box with a click on its OK button, centred in its lower part.
clickWarningAway() {
    set -- $(xwininfo -id "$box" | sed -n 's/.*Absolute upper-left [XY]: *//p;s/.*Width: //p;s/.*Height: //p')
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 26)) click 1
    "$probe" gone 'glInit - error !' 10 || fail "warning box still there after a click on OK"
}

# screenIs PATTERN: the screen's size and millimetres ("1024x768 270x203") match PATTERN.
screenIs() {
    case $("$probe" screen) in $1) return 0 ;; esac
    return 1
}

# The desktop as the program found it: the screen's own size and millimetres, within a second.
checkDesktopBack() {
    within 1 screenIs '1024x768 270x203' ||
        fail "screen $("$probe" screen) a second after the end, not 1024x768 270x203"
    within 5 eval "! pgrep -f '^ovelin --display-guardian $showPid\$' >/dev/null" ||
        fail "the guardian is left"
    "$probe" gone Ovelin 5 || fail "a display window is left"
}

# endWith ENDING: ends the running show by ENDING and checks its status.
endWith() {
    case $1 in
    escape) xdotool key Escape ;;
    close) wmctrl -c Ovelin ;;
    *) kill -"$1" $pid ;;
    esac
    ended 5 "$1"
    case $1 in
    escape | close | INT | TERM | HUP) expected=0 ;;
    SEGV) expected=139 ;;
    ABRT) expected=134 ;;
    BUS) expected=135 ;;
    FPE) expected=136 ;;
    ILL) expected=132 ;;
    KILL) expected=137 ;;
    esac
    [ "$status" = "$expected" ] || fail "status $status after $1, not $expected"
}

case $case in
exit | dialog_close)
    "$probe" watch Ovelin 3 >"$work/watch.txt" &
    watcher=$!
    within 10 grep -q watching "$work/watch.txt"
    if [ "$case" = exit ]; then exitButton; else "$sendClose" "$dialog"; fi
    ended 5 "leaving the dialog"
    [ "$status" = 0 ] || fail "status $status"
    wait $watcher
    grep -q unseen "$work/watch.txt" || fail "a display window was made"
    ;;
windowed_*)
    windowed
    run
    window=$(displayWindow)
    x=$(((screenWidth - 800) / 2))
    y=$(((screenHeight - 600) / 2))
    checkGeometry "$window" $x $y 800 600
    case $case in
    windowed_escape)
        checkLook "$window" windowed
        checkShow $x $y sunset
        checkPointer shown
        # Other keys are swallowed: the show still presents frames after them.
        xdotool key a space Return F1 Up KP_Enter
        freshFrames $x $y
        running || fail "ended by a key other than Escape"
        endWith escape
        ;;
    windowed_close)
        "$sendClose" "$window"
        ended 5 "the close request"
        [ "$status" = 0 ] || fail "status $status after the close request"
        ;;
    windowed_sigterm) endWith TERM ;;
    windowed_sigint) endWith INT ;;
    esac
    ;;
fullscreen_fallback)
    # No 800 x 600 mode to switch to: the same window at the top left of the unchanged display.
    run
    window=$(displayWindow)
    checkGeometry "$window" 0 0 800 600
    checkLook "$window" fullscreen
    checkPointer hidden
    checkShow 0 0 sunset
    endWith escape
    ;;
missing_picture_windowed)
    # One box, above the display window, Return dismisses it; the show runs on the pictures that
    # loaded, and from the failed one on the background is white behind the ribbons.
    windowed
    run
    findWarning
    pressReturnOnWarning
    x=$(((screenWidth - 800) / 2))
    y=$(((screenHeight - 600) / 2))
    checkShow $x $y sunset
    [ "$("$probe" count 'glInit - error !')" = 0 ] || fail "a second warning box"
    "$probe" shows 60 "$x,$((y + 1)),800,6,red,0.1" "$x,$((y + 586)),800,10,white,0.5" ||
        fail "no white background behind the ribbons after the second picture"
    endWith escape
    ;;
first_picture_missing)
    # Every slot from the failed one on is empty: the show runs on white.
    windowed
    run
    findWarning
    pressReturnOnWarning
    checkShow $(((screenWidth - 800) / 2)) $(((screenHeight - 600) / 2)) white
    endWith escape
    ;;
no_glx_*)
    # No OpenGL: one line that says so, the desktop as it was, status 1.
    [ "$case" = no_glx_windowed ] && windowed
    click 1001
    ended 10 "Run without OpenGL"
    [ "$status" = 1 ] || fail "status $status without OpenGL"
    [ "$(wc -l <"$err")" = 1 ] && grep -q "OpenGL.*GLX" "$err" || fail "not one clear line"
    [ "$("$probe" count Ovelin)" = 0 ] || fail "a display window is left"
    ;;
wm_windowed)
    # The dialog as its template describes it: a dialog, with the keyboard, without a taskbar
    # entry, with a caption and a close box, which cannot be resized or maximised.
    hasProperty "$dialog" "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" ||
        fail "the dialog is not a dialog to the window manager"
    "$probe" focus 'Intro Setup' 10 || fail "the dialog has not the keyboard"
    hasProperty "$dialog" "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_SKIP_TASKBAR" ||
        fail "the dialog has a taskbar entry"
    hasProperty "$dialog" 'WM_CLASS(STRING) = "ovelin", "Ovelin"' || fail "the dialog's class"
    hasProperty "$dialog" "_NET_WM_ICON(CARDINAL) = .*Icon (32 x 32)" || fail "the dialog has no icon"
    hasProperty "$dialog" "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a," ||
        fail "the dialog asks for more than a caption with a close box"
    actions=$(allowedActions "$dialog")
    echo "$actions" | grep -q CLOSE || fail "the dialog cannot be closed: $actions"
    ! echo "$actions" | grep -q -e MAXIMIZE -e RESIZE || fail "the dialog can be resized: $actions"
    windowed
    run
    window=$(displayWindow)
    x=$(((screenWidth - 800) / 2))
    y=$(((screenHeight - 600) / 2))
    checkShow $x $y sunset
    checkGeometry "$window" $x $y 800 600
    checkLook "$window" windowed
    actions=$(allowedActions "$window")
    echo "$actions" | grep -q CLOSE && echo "$actions" | grep -q MINIMIZE ||
        fail "not closable and minimisable: $actions"
    ! echo "$actions" | grep -q -e MAXIMIZE -e RESIZE || fail "resizable: $actions"
    "$probe" focus Ovelin 10 || fail "the display window has not the keyboard"
    # A resize is refused: once the window manager has handled a later request, the size stands
    # (where the window is, the window manager may change to fit the size asked for).
    wmctrl -i -r "$window" -e 0,-1,-1,1000,700
    wmctrl -i -r "$window" -b add,above
    within 10 hasProperty "$window" _NET_WM_STATE_ABOVE || fail "the window manager is not answering"
    xwininfo -id "$window" | grep -q "Width: 800$" && xwininfo -id "$window" | grep -q "Height: 600$" ||
        fail "resized"
    wmctrl -i -r "$window" -b remove,above
    # Minimise and restore: the show goes on.
    xdotool windowminimize "$window"
    within 10 hasProperty "$window" "window state: Iconic" || fail "not minimised"
    running || fail "ended when minimised"
    wmctrl -i -a "$window"
    within 10 hasProperty "$window" "window state: Normal" || fail "not restored"
    freshFrames $x $y
    endWith escape
    ;;
wm_windowed_close)
    windowed
    run
    displayWindow >/dev/null
    endWith close
    ;;
wm_fullscreen)
    # A real switch to 800 x 600: the window covers the screen, above the desktop's panel, with the
    # keyboard and without the pointer; Escape gives the desktop back.
    "$probe" panel >"$work/panel.txt" &
    panel=$!
    within 10 test -s "$work/panel.txt" || fail "no panel"
    run
    window=$(displayWindow)
    within 10 screenIs '800x600 *' ||
        fail "the display is not at 800 x 600"
    checkGeometry "$window" 0 0 800 600
    checkLook "$window" fullscreen
    hasProperty "$window" "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_FULLSCREEN" ||
        fail "not full screen to the window manager"
    "$probe" focus Ovelin 10 || fail "the display window has not the keyboard"
    "$probe" above "$window" "$(cat "$work/panel.txt")" || fail "below the panel"
    checkPointer hidden
    checkShow 0 0 sunset
    endWith escape
    checkDesktopBack
    ;;
wm_box_fullscreen)
    # The box of a missing picture is above the full-screen window and takes a click.
    run
    findWarning
    clickWarningAway
    checkShow 0 0 sunset
    endWith escape
    checkDesktopBack
    ;;
end_*)
    # However a full-screen show ends, the desktop gets its mode back.
    run
    displayWindow >/dev/null
    "$probe" lit 400 300 10 >/dev/null || fail "no frame on the screen"
    endWith "${case#end_}"
    checkDesktopBack
    ;;
box_*)
    # A signal while the warning box is up ends the box and the show as any end does; a SIGKILL
    # leaves no window of the program behind.
    run
    findWarning
    endWith "${case#box_}"
    "$probe" gone 'glInit - error !' 5 || fail "the warning box is left"
    checkDesktopBack
    ;;
*)
    fail "unknown case"
    ;;
esac
[ ! -s "$out" ] || fail "printed on stdout"
exit 0
