# Endings: how the show is ended and what it leaves and says; the X errors and the lost
# connection it must come through or end on.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# Another client destroys the display window: from then on the display refuses what the show asks
# of its window with X errors, which must neither end nor hang it: the show answers an end signal
# as before.
step_window_destroyed() {
    "$probe" destroy "$window"
    "$probe" gone "$showTitle" 10 || fail "the display window is still there"
    running || fail "ended by the X errors"
}

# The display closes the show's connection, as the X server does to a client killed with xkill:
# the program ends with status 1 and one line that says so (the desktop, where the mode was
# changed, is the guardian's to give back).
step_connection_killed() {
    xdotool windowkill "${window:-$dialog}"
    step_ends 1
    [ "$(wc -l <"$err")" = 1 ] && grep -q "^ovelin: lost the connection to the display$" "$err" ||
        fail "not one clear line"
}

# Ends the running show by ENDING (escape, close for the window manager's close, close-request
# for WM_DELETE_WINDOW sent to the display window, or a signal's name) and checks its status.
step_end() {
    case $1 in
    escape) input key Escape ;;
    close) wmctrl -c "$showTitle" ;;
    close-request) "$sendClose" "$window" ;;
    window-gone) kill $ownWindow ;;
    *) kill -"$1" $pid ;;
    esac
    ended 5 "$1"
    case $1 in
    escape | close | close-request | window-gone | INT | TERM | HUP) expected=0 ;;
    SEGV) expected=139 ;;
    ABRT) expected=134 ;;
    BUS) expected=135 ;;
    FPE) expected=136 ;;
    ILL) expected=132 ;;
    KILL) expected=137 ;;
    esac
    [ "$status" = "$expected" ] || fail "status $status after $1, not $expected"
}

# The program ends by itself with STATUS.
step_ends() {
    ended 10 "what went before"
    [ "$status" = "$1" ] || fail "status $status, not $1"
}

# No OpenGL: one line on stderr that says so and names GLX.
step_says_no_opengl() {
    [ "$(wc -l <"$err")" = 1 ] && grep -q "OpenGL.*GLX" "$err" || fail "not one clear line"
}

# Too little memory: one line on stderr that says so and names the limit.
step_says_not_enough_memory() {
    [ "$(wc -l <"$err")" = 1 ] && grep -q "not enough memory.*$addressSpace MB (ulimit -v)" "$err" ||
        fail "not one clear line"
}

step_nothing_said() { [ ! -s "$err" ] || fail "printed on stderr"; }

step_no_window_left() { [ "$("$probe" count "$showTitle")" = 0 ] || fail "a display window is left"; }

# With no display to open, one clear line and status 1.
step_no_display() { checkNoDisplay "$ovelin"; }
