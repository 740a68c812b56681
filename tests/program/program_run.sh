#!/bin/sh
# program_run.sh OVELIN DEMO_PICTURES X_PROBE SEND_CLOSE_REQUEST FAST_CLOCK WORKDIR STEP...: runs
# the program on the X display in DISPLAY (see tests/support/with-display), in WORKDIR with the
# demo pictures, and takes the STEPs in order: each works the program as a user would (xdotool,
# wmctrl) or looks at the screen (x_probe, xprop) and fails the case when it finds what it looks
# for missing. A step is a name, with an argument after a colon where it takes one; the steps are
# the functions step_NAME of the *_steps.sh files beside this one, a file a concern. After the last
# step, nothing may have been printed on stdout.
set -eu
ovelin=$1
demoPictures=$2
probe=$3
sendClose=$4
fastClock=$5
here=$(dirname "$0")
. "$here/../support/desktop.sh"
newCase "$6"
shift 6
shows=
panel=
mapsWatcher=
ownWindow=
saver=
saverHome=
watchers=
preload=
videoDriver=
runtimeDir=
closed=
addressSpace=
processors=
desktop=
libraryFolder=

"$demoPictures" "$work"
cleanUp() {
    # xscreensaver takes its own processes down with it.
    [ -z "$saver" ] || kill $saver 2>/dev/null || true
    for process in $shows "$ownWindow" $watchers; do
        [ -z "$process" ] || kill -9 $process 2>/dev/null || true
    done
    for helper in $panel $mapsWatcher; do kill $helper 2>/dev/null; done
    [ -z "$saverHome" ] || rm -rf "$saverHome"
    [ -z "$runtimeDir" ] || rm -rf "$runtimeDir"
    true
}
trap cleanUp EXIT

running() { kill -0 $pid 2>/dev/null; }

# ended SECONDS WHAT: waits at most SECONDS for the program to end and sets $status to its exit
# status.
ended() {
    within "$1" eval '! running' || fail "still running $1 s after $2"
    status=0
    wait $pid || status=$?
    pid=
}

for room in "$here"/*_steps.sh; do . "$room"; done

runSteps "$@"
[ ! -s "$out" ] || fail "printed on stdout"
exit 0
