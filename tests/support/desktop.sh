# Shell functions that the desktop tests share; sourced. The sourcing script sets $case (the
# case's name), $err (the file that holds the program's stderr), $work (a folder of its own) and
# $probe (the x_probe tool). Nothing here waits a fixed time before a check: every wait polls
# with a deadline.

fail() {
    echo "FAIL ($case): $*" >&2
    [ -s "$err" ] && sed 's/^/stderr: /' "$err" >&2
    exit 1
}

# within SECONDS COMMAND...: runs COMMAND until it succeeds, for at most SECONDS; its status.
within() {
    deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# checkGeometry WINDOW X Y WIDTH HEIGHT: the window's client area on the screen.
checkGeometry() {
    geometry=$(xwininfo -id "$1")
    echo "$geometry" | grep -q "Absolute upper-left X:  $2\$" || fail "not at x $2"
    echo "$geometry" | grep -q "Absolute upper-left Y:  $3\$" || fail "not at y $3"
    echo "$geometry" | grep -q "Width: $4\$" || fail "not $4 wide"
    echo "$geometry" | grep -q "Height: $5\$" || fail "not $5 high"
}

# checkNoDisplay COMMAND: with no display to open, whether DISPLAY is unset or names a dead
# server, COMMAND ends with status 1, one clear line on stderr and nothing on stdout.
checkNoDisplay() {
    for display in unset :4093; do
        status=0
        if [ "$display" = unset ]; then
            env -u DISPLAY "$1" >"$work/out.txt" 2>"$err" || status=$?
        else
            DISPLAY=$display "$1" >"$work/out.txt" 2>"$err" || status=$?
        fi
        [ "$status" = 1 ] || fail "status $status with DISPLAY $display"
        [ ! -s "$work/out.txt" ] || fail "printed on stdout with DISPLAY $display"
        [ "$(wc -l <"$err")" = 1 ] || fail "not one line on stderr with DISPLAY $display"
        grep -q "cannot open the display" "$err" || fail "unclear stderr with DISPLAY $display"
    done
}

# findDialog: waits for the launch dialog and sets $dialog, the screen's size ($screenWidth,
# $screenHeight) and the corner of the dialog's client area, $left and $top (frame metrics are 0:
# the client area is 248 x 160, centred, whether a window manager frames it or not).
findDialog() {
    dialog=$("$probe" find 'Intro Setup' 10) || fail "no launch dialog on the screen"
    set -- $(xdotool getdisplaygeometry)
    screenWidth=$1
    screenHeight=$2
    left=$(((screenWidth - 248) / 2))
    top=$(((screenHeight - 160) / 2))
}

# click ID: a click on a point of the dialog control's pixel rectangle; for the group box 1003,
# a point inside its frame away from the radio buttons.
click() {
    case $1 in
    1001) x=62 y=143 ;;
    1002) x=187 y=143 ;;
    1003) x=30 y=100 ;;
    1004) x=134 y=55 ;;
    1005) x=134 y=85 ;;
    esac
    xdotool mousemove $((left + x)) $((top + y)) click 1
}

# hasProperty WINDOW PATTERN: the window's properties (xprop) hold a line that matches PATTERN.
hasProperty() {
    xprop -id "$1" | grep -q -- "$2"
}
