# The display guardian, the copy of the program that gives the desktop back.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# The guardian of the show, while it runs; its process id.
guardianOf() {
    pgrep -f "^ovelin --display-guardian $1\$"
}

# The show's guardian is killed; sets $guardian.
step_kill_guardian() {
    guardian=$(guardianOf $showPid) || fail "no guardian"
    kill -KILL $guardian
}

# A guardian that ended before its show leaves no zombie: the show waits for it.
step_guardian_reaped() {
    within 5 eval '! kill -0 $guardian 2>/dev/null' ||
        fail "the guardian is left as $(ps -o stat= -p $guardian) in the process table"
}

# Once the guardian of the show that ended has gone, the display is still in the mode the other
# show runs in.
step_mode_kept() {
    within 5 eval '! guardianOf $showPid >/dev/null' || fail "the guardian is left"
    screenIs '800x600 *' || fail "the display is at $("$probe" screen) while another show runs"
}

# The show's standard descriptors that were closed at its start, and its guardian's, are its
# own: on /dev/null.
step_streams_ours() {
    for process in $showPid $(guardianOf $showPid); do
        for descriptor in $closed; do
            [ "$(readlink /proc/$process/fd/$descriptor)" = /dev/null ] ||
                fail "descriptor $descriptor of $process is $(readlink /proc/$process/fd/$descriptor)"
        done
    done
}
