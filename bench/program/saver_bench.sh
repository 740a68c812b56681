#!/bin/sh
# saver_bench.sh BUILD_DIR [ROUNDS [SECONDS [BASELINE_BUILD_DIR]]]: what the show costs as a
# screensaver, measured from outside under a fresh 2560x1440 Xvfb, on the same pictures (the five
# demo pictures), in ROUNDS rounds (default 3) that take the programs in turn, so that a change in
# the machine's load falls on all of them alike; the table gives each row's median over the rounds.
# In each round, at 800 x 600 and at 1920 x 1080, on 2 and on 4 processors (taskset -c F-(F+1),
# F-(F+3), F the FIRST_CPU of the environment, 0 by default):
#  - the show as xscreensaver runs it, in a window of the bench's own (--window-id), at its
#    defaults (30 frames a second), shown, covered by another window and with its window unmapped;
#  - Debian's glslideshow (xscreensaver-gl), a GL picture show of the same kind, in the same
#    window (-window-id), at its own defaults, with these pictures as its image folder;
#  - the show at glslideshow's frame rate of that round (--fps), for equal frame rates;
#  - the same show built from another tree (BASELINE_BUILD_DIR, e.g. the commit before a change),
#    at 30 frames a second, when one is given.
# Each over SECONDS (default 10) after the pictures are up: the CPU time of all the program's
# threads (and of the helpers it has waited for) per second, which is the share of one core, the
# frames presented per second, the CPU time per frame, the main thread's share, and the X
# server's CPU per second meanwhile (what presenting costs it). Then the show's ratios to
# glslideshow; then, on all processors at 800 x 600, the dialog-started windowed show, which polls
# between frames by design, and the time from a SIGTERM to the saver's exit, five times, against
# the 100 ms a screensaver's manager may allow a hack to end in. Frames are counted by a preloaded
# swap_counter; nothing in the programs is changed for this.
set -eu
build=$(cd "$1" && pwd)
rounds=${2:-3}
seconds=${3:-10}
baseline=
[ -z "${4:-}" ] || baseline=$(cd "$4" && pwd)
first=${FIRST_CPU:-0}
cpus=0-$(($(nproc --all) - 1))
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] || [ "${RUN_BENCH_INSIDE:-}" != 1 ]; then
    RUN_BENCH_INSIDE=1 exec "$here/../../tests/support/with-display" xvfb 2560x1440 none \
        sh "$0" "$build" "$rounds" "$seconds" "$baseline"
fi
# The X server with-display started for this run: a child of the shell that runs this one.
server=$(ps -o pid=,comm= --ppid "$PPID" | awk '$2 == "Xvfb" { print $1 }')
ovelin=$build/shell/ovelin
probe=$build/tests/support/x_probe
counter=$build/bench/program/libswap_counter.so
glslideshow=/usr/libexec/xscreensaver/glslideshow
[ -x "$glslideshow" ] || { echo "saver_bench.sh: no $glslideshow (apt-get install xscreensaver-gl)" >&2; exit 1; }
work=$(mktemp -d)
given=
cover=
trap '[ -z "$given" ] || kill $given 2>/dev/null; [ -z "$cover" ] || kill $cover 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/pictures" "$work/home"
"$build/tools/demo_pictures/demo_pictures" "$work/pictures"
# glslideshow takes its pictures as xscreensaver's image grabber finds them: from the folder
# named in ~/.xscreensaver, through the grabber on xscreensaver's path.
cat >"$work/home/.xscreensaver" <<EOF
imageDirectory: $work/pictures
chooseRandomImages: True
grabDesktopImages: False
EOF

. "$here/../../tests/support/desktop.sh"
case=bench
err=/dev/null

# openWindow WIDTHxHEIGHT: a fresh window of the bench's own, at the screen's top left, in
# $window (its prober's pid in $given), for the programs to draw in.
openWindow() {
    [ -z "$given" ] || { kill $given; wait $given 2>/dev/null || true; }
    rm -f "$work/window"
    "$probe" window "$1" >"$work/window" &
    given=$!
    within 10 test -s "$work/window"
    window=$(cat "$work/window")
}

stats=$build/bench/stats/bench_stats
# The CPU time, in clock ticks, of the process's threads and of the children it has waited for;
# of its main thread alone; of the X server.
cpuTicks() { "$stats" cpu "/proc/$1/stat" children; }
mainThreadTicks() { "$stats" cpu "/proc/$1/task/$1/stat"; }
serverTicks() { if [ -n "$server" ]; then "$stats" cpu "/proc/$server/stat"; else echo 0; fi; }
runs=$work/runs
frames() {
    read -r count first last <"$1"
    echo "$count"
}

# start CPUS COMMAND...: starts COMMAND on the CPUs with the frame counter preloaded (its pid in
# $pid) and waits until it shows its pictures: past their loading and the first second of frames.
start() {
    startCpus=$1
    shift
    rm -f "$work/frames"
    (cd "$work/pictures" && exec env LD_PRELOAD="$counter" SWAP_COUNTER_FILE="$work/frames" \
        HOME="$work/home" PATH="/usr/libexec/xscreensaver:$PATH" taskset -c "$startCpus" "$@") \
        >/dev/null 2>&1 &
    pid=$!
}
shown() {
    within 20 test -s "$work/frames"
    within 20 eval '[ "$(frames "$work/frames")" -ge 60 ]'
}

# measure LABEL: measures the program started last for $seconds, as a run of LABEL; the frames
# it presented per second in $lastRate.
measure() {
    cpuBefore=$(cpuTicks $pid)
    mainBefore=$(mainThreadTicks $pid)
    serverBefore=$(serverTicks)
    framesBefore=$(frames "$work/frames")
    startedAt=$(date +%s%N)
    sleep "$seconds"
    cpuAfter=$(cpuTicks $pid)
    mainAfter=$(mainThreadTicks $pid)
    serverAfter=$(serverTicks)
    framesAfter=$(frames "$work/frames")
    endedAt=$(date +%s%N)
    echo "$1|$((cpuAfter - cpuBefore))|$((mainAfter - mainBefore))|$((serverAfter - serverBefore))|$((framesAfter - framesBefore))|$((endedAt - startedAt))" >>"$runs"
    lastRate=$("$stats" rate $((framesAfter - framesBefore)) $((endedAt - startedAt)))
}

# measureUnseen LABEL: the program started last, covered by a window over the whole screen, then
# with its window unmapped; a second to settle before each.
measureUnseen() {
    "$probe" window 2560x1440 >/dev/null &
    cover=$!
    sleep 1
    measure "$1, covered"
    kill $cover
    wait $cover 2>/dev/null || true
    cover=
    xdotool windowunmap "$window"
    sleep 1
    measure "$1, unmapped"
    xdotool windowmap "$window"
}

# stop: ends the program started last with SIGTERM, as a screensaver's manager does.
stop() {
    kill -TERM $pid
    # A hack ends by the signal itself; the shell would say so.
    { wait $pid; } 2>/dev/null || true
}

echo "$rounds rounds of $seconds s each, the five demo pictures; the programs on CPUs $first-$((first + 1)) and $first-$((first + 3))"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
round=1
while [ $round -le "$rounds" ]; do
    for set in $first-$((first + 1)) $first-$((first + 3)); do
        for size in 800x600 1920x1080; do
            openWindow $size
            label="$set, $size"
            start $set "$ovelin" --window-id "$window" "$work/pictures"
            shown
            measure "$label, saver at its defaults, shown"
            measureUnseen "$label, saver at its defaults"
            stop
            start $set "$glslideshow" -window-id "$window"
            shown
            measure "$label, glslideshow at its defaults, shown"
            stop
            start $set "$ovelin" --window-id "$window" --fps "$lastRate" "$work/pictures"
            shown
            measure "$label, saver at glslideshow's rate, shown"
            stop
            if [ -n "$baseline" ]; then
                start $set "$baseline/shell/ovelin" --window-id "$window" --fps 30 "$work/pictures"
                shown
                measure "$label, baseline build at 30, shown"
                stop
            fi
        done
    done
    round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Medians over the rounds:"
echo
echo "| CPUs, size, program, state | CPU s per s | frames per s | ms CPU per frame | main thread | X server CPU s per s | runs |"
echo "|---|---|---|---|---|---|---|"
"$stats" shares "$runs"
echo
for set in $first-$((first + 1)) $first-$((first + 3)); do
    for size in 800x600 1920x1080; do
        "$stats" ratio "$runs" "$set, $size, saver at its defaults, shown" "$set, $size, glslideshow at its defaults, shown"
        "$stats" ratio "$runs" "$set, $size, saver at glslideshow's rate, shown" "$set, $size, glslideshow at its defaults, shown"
    done
done
echo

openWindow 800x600
start $cpus "$ovelin"
findDialog
click windowed
click run
shown
measure "$cpus, 800x600, dialog-started windowed show"
xdotool key Escape
wait $pid
grep '^[^|]*dialog-started' "$runs" >"$work/dialog"
"$stats" shares "$work/dialog"
echo

# From the signal to the end of the process, the show running in the given window.
list=""
worst=0
for run in 1 2 3 4 5; do
    taskset -c "$cpus" "$ovelin" --window-id "$window" "$work/pictures" >/dev/null 2>&1 &
    pid=$!
    "$probe" frames 100 100 600 400 5 20
    signalled=$(date +%s%N)
    kill -TERM $pid
    status=0
    wait $pid || status=$?
    ms=$((($(date +%s%N) - signalled) / 1000000))
    [ "$status" = 0 ] || echo "saver_bench.sh: status $status after SIGTERM" >&2
    list="$list $ms"
    [ $ms -le $worst ] || worst=$ms
done
echo "SIGTERM to the saver's exit (ms):$list; at most $worst, against 100"
