#!/bin/sh
# unseen_run.sh: program_run.sh (same arguments) with the steps of a show whose window cannot be
# seen for a while: it draws nothing then, and must draw again as soon as it can be seen.

# The window the show draws in ($window) is unmapped, then mapped again: the show presents new
# frames in it.
step_unmapped_then_mapped() {
    xdotool windowunmap "$window"
    running || fail "ended when its window was unmapped"
    xdotool windowmap "$window"
    freshFrames
}

# A window of the test's own covers the whole screen, then goes: the show presents new frames.
step_covered_then_uncovered() {
    "$probe" window "$("$probe" screen | cut -d' ' -f1)" >"$work/cover.txt" &
    cover=$!
    within 10 test -s "$work/cover.txt" || fail "no window to cover the show with"
    running || fail "ended when its window was covered"
    kill $cover
    wait $cover 2>/dev/null || true
    freshFrames
}

. "$(dirname "$0")/program_run.sh"
