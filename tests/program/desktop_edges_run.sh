#!/bin/sh
# desktop_edges_run.sh: the same arguments and steps as program_run.sh, and these steps besides,
# for the edges of a desktop: two monitors, tiling window managers, a window manager's own full
# screen. The steps are defined first; program_run.sh then runs them with its own.

# The user leaves the pointer at X,Y of the screen.
step_pointer_at() {
    set -- $(echo "$1" | tr , ' ')
    input mousemove "$1" "$2"
    wantedPointer="$1 $2"
    within 10 eval '[ "$(pointerNow)" = "$wantedPointer" ]' || fail "the pointer is not at $1 $2"
}

# pointerNow: where the pointer is on the screen, "X Y".
pointerNow() { xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/'; }

# The pointer is where the user left it, at X,Y, or, for run, where the click on "Run" left it.
step_pointer_kept() {
    if [ "$1" = run ]; then
        set -- $(controlRect run)
        set -- $((left + $1 + $3 / 2)) $((top + $2 + $4 / 2))
    else
        set -- $(echo "$1" | tr , ' ')
    fi
    wantedPointer="$1 $2"
    within 10 eval '[ "$(pointerNow)" = "$wantedPointer" ]' ||
        fail "the pointer is at $(pointerNow), not where the user left it at $1 $2"
}

# The pointer, where it is, shows nothing.
step_hidden_pointer() { "$probe" cursor hidden 10 || fail "the pointer shows"; }

# A click where the pointer is: over the show, it leaves the keyboard with the show.
step_click_here() { input click 1; }

# The user moves the pointer to the middle of monitor INDEX (from 1, in the order of x_probe
# monitors), and a window manager with a desktop on each monitor gives that monitor's the focus.
step_focus_monitor() {
    set -- $("$probe" monitors | sed -n "${1}p")
    input mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
    wantedViewport="$1 $2"
    within 10 eval '[ "$(currentViewport)" = "$wantedViewport" ]' ||
        fail "the desktop at $(currentViewport) has the focus, not the one at $1 $2"
}

# currentViewport: the corner of the desktop that has the focus, "X Y".
currentViewport() {
    current=$(xprop -root _NET_CURRENT_DESKTOP | sed 's/.* = //')
    xprop -root _NET_DESKTOP_VIEWPORT | sed 's/.* = //' | tr -d , |
        awk -v desktop="$current" '{ print $(2 * desktop + 1), $(2 * desktop + 2) }'
}

# The full-screen window as the window manager gives it, X,Y,WIDTHxHEIGHT on the screen; the
# drawing area fitted into its part on the show's monitor at the monitor's mode now (see fitted).
step_window_at() {
    set -- $(echo "$1" | tr ,x '  ')
    window=$("$probe" find "$showTitle" 10) || fail "no display window"
    checkGeometry "$window" "$@"
    set -- $("$probe" monitors | grep "^$monitorX $monitorY ") "$@"
    shownLeft=$(($5 > $1 ? $5 : $1)) shownTop=$(($6 > $2 ? $6 : $2))
    shownRight=$(($5 + $7 < $1 + $3 ? $5 + $7 : $1 + $3))
    shownBottom=$(($6 + $8 < $2 + $4 ? $6 + $8 : $2 + $4))
    fittedInto $shownLeft $shownTop $((shownRight - shownLeft)) $((shownBottom - shownTop))
}

# The first picture's sun where the picture has it in the drawing area: the drawing area is
# shown whole, not cropped by a window larger than what the user sees.
step_sun_in_place() {
    "$probe" shows 60 $(region 540 352 40 40 sun 0.8) || fail "the sun is not in its place"
}

# The drawing area is at X,Y of the screen, WIDTHxHEIGHT pixels large (see fitted).
step_area() {
    wantedArea=$(echo "$1" | tr ,x '  ')
    [ "$x $y $across $down" = "$wantedArea" ] ||
        fail "the drawing area is at $x $y, $across x $down, not $wantedArea"
}

# No guardian runs for the show: it changed no mode.
step_unguarded() { ! guardianOf $showPid >/dev/null || fail "a guardian runs for the show"; }

# The pointer is on the show's monitor, hidden, and stays there when the user pushes it across
# the monitor's right edge: the show keeps it while it has the keyboard. Fresh frames once it has
# the keyboard say that the show has taken it in; a move down by one pixel after the push says
# when the push has been taken.
step_pointer_held() {
    "$probe" cursor hidden 10 || fail "the pointer shows"
    step_focus
    freshFrames
    set -- $("$probe" monitors | grep "^$monitorX $monitorY ")
    right=$(($1 + $3)) middle=$(($2 + $4 / 2))
    input mousemove $((right - 2)) $middle
    wantedPointer="$((right - 2)) $middle"
    within 10 eval '[ "$(pointerNow)" = "$wantedPointer" ]' || fail "the pointer is not at $wantedPointer"
    input mousemove_relative 100 0 mousemove_relative 0 1
    within 10 eval '[ "$(pointerNow | cut -d" " -f2)" = $((middle + 1)) ]' ||
        fail "the pointer did not move down"
    [ "$(pointerNow | cut -d' ' -f1)" -lt $right ] ||
        fail "the pointer left the show's monitor for $(pointerNow)"
}

# The window manager is asked, as its user would ask it, to end the full screen of the display
# window: to remove it, or to toggle it.
step_windowed_by_wm() { wmctrl -i -r "$window" -b "$1",fullscreen; }

. "$(dirname "$0")/program_run.sh"
