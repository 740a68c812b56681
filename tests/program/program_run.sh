#!/bin/sh
# program_run.sh CASE OVELIN DEMO_PICTURES X_PROBE SEND_CLOSE_REQUEST WORKDIR: runs the program
# on the X display in DISPLAY, in WORKDIR with the demo pictures, works it as a user would
# (xdotool), looks at the screen (ImageMagick) and checks how it ends.
set -eu
case=$1
ovelin=$2
demoPictures=$3
probe=$4
sendClose=$5
work=$6
rm -rf "$work"
mkdir -p "$work"
out=$work/out.txt
err=$work/err.txt
pid=

. "$(dirname "$0")/../support/desktop.sh"

if [ "$case" = no_display ]; then
    checkNoDisplay "$ovelin"
    exit 0
fi

"$demoPictures" "$work"
case $case in
missing_picture_*) rm "$work/Image3.jpg" ;;
first_picture_missing) rm "$work/Image1.jpg" ;;
esac

# A background job of a script starts with SIGINT ignored; put it back as a terminal would.
(cd "$work" && LC_ALL=C exec env --default-signal=INT "$ovelin") >"$out" 2>"$err" &
pid=$!
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; true' EXIT

# Sets status to the exit status once the program has ended, waiting at most $1 seconds.
ended() {
    tries=$(($1 * 10))
    while kill -0 $pid 2>/dev/null; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "still running $1 s after $2"
        sleep 0.1
    done
    status=0
    wait $pid || status=$?
    pid=
}

findDialog
run() { click 1001; }
exitButton() { click 1002; }
windowed() { click 1005; }

# The fraction of the pixels in the rectangle W H X Y of screenshot $1 that pass the test $6
# (an ImageMagick fx expression on r, g, b).
fraction() {
    convert "$1" -crop "$2x$3+$4+$5" +repage -fx "$6" -format '%[fx:mean]' info:
}
atLeast() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'
}
red='r > 0.7 && g < 0.25 && b < 0.25'
sunset='r > 0.8 && g > 0.35 && g < 0.8 && b < 0.35'
white='r > 0.9 && g > 0.9 && b > 0.9'

# The display window's id, once it is on the screen.
displayWindow() {
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ovelin$' | head -n 1)
    [ -n "$window" ] || fail "no display window"
    echo "$window"
}

# Three seconds after the first frame every ribbon hangs from the top edge (the slowest has just come
# in), and the picture ($3, an fx test) shows along the bottom, where the fastest ribbons are
# only arriving.
checkShow() {
    # A point of the drawing area away from where the dialog was: black until the first frame.
    "$probe" lit $(($1 + 50)) $(($2 + 50)) 10 >/dev/null || fail "no frame on the screen"
    sleep 3
    shot=$work/show.png
    import -window root "$shot"
    for column in 0 100 200 300 400 500 600 700; do
        share=$(fraction "$shot" 100 6 $(($1 + column)) $(($2 + 1)) "$red")
        atLeast "$share" 0.3 || fail "top edge at column $column only $share red"
    done
    share=$(fraction "$shot" 800 10 "$1" $(($2 + 586)) "$3")
    atLeast "$share" 0.75 || fail "bottom edge only $share of the picture"
}

# Slots 2 to 4 hold no picture: once the show has gone on past the first two pictures (about 8 s
# each), ribbons hang from the top edge over a white background. Red along the top tells this
# apart from the white fade, which covers the ribbons too.
awaitWhiteBackground() {
    tries=80
    while :; do
        shot=$work/later.png
        import -window root "$shot"
        ribbons=$(fraction "$shot" 800 6 "$1" $(($2 + 1)) "$red")
        background=$(fraction "$shot" 800 10 "$1" $(($2 + 586)) "$white")
        atLeast "$ribbons" 0.3 && atLeast "$background" 0.75 && return 0
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "no white background behind the ribbons after the second picture"
        sleep 0.3
    done
}

# What the window asks of a window manager: windowed, decorations and a fixed size; full screen,
# no decorations and above all others; the icon in both.
checkLook() {
    properties=$(xprop -id "$1")
    echo "$properties" | grep -q "_NET_WM_ICON(CARDINAL) = .*Icon (32 x 32)" || fail "no icon"
    if [ "$2" = windowed ]; then
        echo "$properties" | grep -q "program specified minimum size: 800 by 600" ||
            fail "resizable"
        echo "$properties" | grep -q "program specified maximum size: 800 by 600" ||
            fail "resizable"
        echo "$properties" | grep -q "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x1," ||
            fail "no caption and border"
        ! echo "$properties" | grep -q "_NET_WM_STATE_ABOVE" || fail "windowed but top-most"
    else
        echo "$properties" | grep -q "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x0," ||
            fail "full screen with a caption or border"
        echo "$properties" | grep -q "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_ABOVE" ||
            fail "full screen but not top-most"
    fi
}

checkPointer() {
    xdotool mousemove 400 300
    sleep 0.2
    [ "$("$probe" cursor)" = "$1" ] || fail "pointer not $1"
}

# The warning box of a picture that failed: one, above the display window; Return dismisses it.
dismissWarning() {
    box=$(timeout 10 xdotool search --sync --onlyvisible --name '^glInit - error !$' | head -n 1)
    [ -n "$box" ] || fail "no warning box"
    [ "$(xdotool search --onlyvisible --name '^glInit - error !$' | wc -l)" = 1 ] ||
        fail "more than one warning box"
    window=$(displayWindow)
    "$probe" above "$box" "$window" || fail "warning box below the display window"
    xdotool windowfocus --sync "$box" key Return
    tries=20
    while [ "$(xdotool search --onlyvisible --name '^glInit - error !$' | wc -l)" != 0 ]; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "warning box still there"
        sleep 0.1
    done
}

endWithEscape() {
    xdotool windowfocus --sync "$1" key Escape
    ended 5 Escape
    [ "$status" = 0 ] || fail "status $status after Escape"
}

case $case in
exit | dialog_close)
    "$probe" watch Ovelin 3 >"$work/watch.txt" &
    watcher=$!
    until grep -q watching "$work/watch.txt"; do sleep 0.05; done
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
        checkShow $x $y "$sunset"
        checkPointer shown
        # Other keys are swallowed.
        xdotool windowfocus --sync "$window" key a space Return F1 Up KP_Enter
        sleep 0.3
        kill -0 $pid 2>/dev/null || fail "ended by a key other than Escape"
        endWithEscape "$window"
        ;;
    windowed_close)
        sleep 0.5
        "$sendClose" "$window"
        ended 5 "the close request"
        [ "$status" = 0 ] || fail "status $status after the close request"
        ;;
    windowed_sigterm | windowed_sigint)
        sleep 0.5
        if [ "$case" = windowed_sigterm ]; then kill -TERM $pid; else kill -INT $pid; fi
        ended 5 "the signal"
        [ "$status" = 0 ] || fail "status $status after the signal"
        ;;
    esac
    ;;
fullscreen_*)
    run
    window=$(displayWindow)
    checkGeometry "$window" 0 0 800 600
    checkLook "$window" fullscreen
    checkPointer hidden
    case $case in
    fullscreen_crash)
        # The process still dies of the signal, after putting the display back.
        kill -SEGV $pid
        ended 5 SIGSEGV
        [ "$status" = 139 ] || fail "status $status after SIGSEGV"
        ;;
    *)
        checkShow 0 0 "$sunset"
        endWithEscape "$window"
        ;;
    esac
    ;;
missing_picture_*)
    [ "$case" = missing_picture_windowed ] && windowed
    run
    dismissWarning
    window=$(displayWindow)
    x=0
    y=0
    if [ "$case" = missing_picture_windowed ]; then
        x=$(((screenWidth - 800) / 2))
        y=$(((screenHeight - 600) / 2))
    fi
    checkShow $x $y "$sunset"
    [ "$(xdotool search --onlyvisible --name '^glInit - error !$' | wc -l)" = 0 ] ||
        fail "a second warning box"
    [ "$case" = missing_picture_windowed ] && awaitWhiteBackground $x $y
    endWithEscape "$window"
    ;;
first_picture_missing)
    # Every slot from the failed one on is empty: the show runs on white.
    windowed
    run
    dismissWarning
    window=$(displayWindow)
    checkShow $(((screenWidth - 800) / 2)) $(((screenHeight - 600) / 2)) "$white"
    endWithEscape "$window"
    ;;
*)
    fail "unknown case"
    ;;
esac
[ ! -s "$out" ] || fail "printed on stdout"
exit 0
