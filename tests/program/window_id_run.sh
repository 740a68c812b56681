#!/bin/sh
# window_id_run.sh OVELIN DEMO_PICTURES X_PROBE SEND_CLOSE_REQUEST FAST_CLOCK WORKDIR STEP...: the
# steps of program_run.sh, and these, about windows given with --window-id that the show cannot
# draw in.

# Given an input-only window of the test's own, the program ends with status 1 and one line that
# says why.
step_input_only_window() {
    "$probe" window 200x150 input-only >"$work/input-only.txt" &
    watchers="$watchers $!"
    within 10 test -s "$work/input-only.txt" || fail "no input-only window"
    given=$(cat "$work/input-only.txt")
    status=0
    "$ovelin" --window-id "$given" "$work" >"$out" 2>"$err" || status=$?
    [ "$status" = 1 ] || fail "status $status, not 1"
    [ "$(wc -l <"$err")" = 1 ] && grep -q "the window $given is input-only" "$err" ||
        fail "not one line that says the window is input-only"
}

. "$(dirname "$0")/program_run.sh"
