# The display mode and the desktop: the full-screen show's switch, the monitors, and the
# desktop as the program found it, given back.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# The display runs in the mode WIDTHxHEIGHT (a real switch, where it is not the screen's first).
step_mode() {
    within 10 screenIs "$1 *" || fail "the display is at $("$probe" screen), not $1"
}

# A real switch of the show's monitor to 800 x 600, and the window manager knows the window as
# full screen.
step_switched() {
    step_monitor_switched
    within 10 hasProperty "$window" "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_FULLSCREEN" ||
        fail "not full screen to the window manager"
}

# The same for a window manager that knows nothing of full screen.
step_monitor_switched() {
    within 10 eval '"$probe" monitors | grep -q "^$monitorX $monitorY 800 600\$"' ||
        fail "the show's monitor is not at 800 x 600: $("$probe" monitors | tr '\n' ';')"
}

# The other monitor keeps its place and mode: "X Y WIDTH HEIGHT".
step_monitor_kept() {
    "$probe" monitors | grep -q "^$(echo "$1" | tr , ' ')\$" ||
        fail "no monitor $1 left: $("$probe" monitors | tr '\n' ';')"
}

step_above_panel() { "$probe" above "$window" "$(cat "$work/panel.txt")" || fail "below the panel"; }

# screenIs PATTERN: the screen's size and millimetres ("1024x768 270x203") match PATTERN.
screenIs() {
    case $("$probe" screen) in $1) return 0 ;; esac
    return 1
}

# The user sets the screen to WIDTHxHEIGHT by hand.
step_by_hand() { xrandr -s "$1" && step_mode "$1"; }

# desktopNow: the screen's size and millimetres and each monitor's place and mode, on one line.
desktopNow() { echo $("$probe" screen; "$probe" monitors); }

# The screen as it is now is the desktop's own, which desktop-back looks for (and not the screen
# the first start found).
step_remember_desktop() { desktop=$(desktopNow); }

# The desktop as the program found it: the screen's own size and millimetres and every monitor's
# place and mode within a second, no guardian and no window of the program left.
step_desktop_back() {
    within 1 eval '[ "$(desktopNow)" = "$desktop" ]' ||
        fail "screen $(desktopNow) a second after the end, not $desktop"
    for show in $shows; do
        within 5 eval '! guardianOf $show >/dev/null' || fail "the guardian is left"
    done
    "$probe" gone "$showTitle" 5 || fail "a display window is left"
}
