# The show as a Wayland window, in weston's scene.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# The show's Wayland window (SDL_VIDEODRIVER=wayland) in the compositor's scene, WIDTHxHEIGHT.
step_wayland_window() {
    wanted=$1
    within 10 eval '[ "$(waylandWindowSize)" = "$wanted" ]' ||
        fail "the show's Wayland window is '$(waylandWindowSize)', not $wanted"
}

# waylandWindowSize: the size of the show's view in weston's scene, WIDTHxHEIGHT; fails while
# there is none.
waylandWindowSize() {
    weston-debug scene-graph 2>/dev/null | "$places" wayland-window "$showTitle"
}
