#!/bin/sh
# saver_bench.sh BUILD_DIR [SECONDS] [CPUS]: what the show costs as a screensaver, measured from
# outside under a fresh 1024x768 Xvfb, in one run, on the same pictures (the five demo pictures)
# and the same CPUs (taskset -c CPUS; all of them by default):
#  - the show as xscreensaver runs it, in an 800 x 600 window of the bench's own (--window-id),
#    where it waits between frames;
#  - the dialog-started windowed show, 800 x 600, which polls between frames by design;
#  - Debian's glslideshow (xscreensaver-gl), a GL picture show of the same kind, in the same
#    window (-window-id), with its own settings and these pictures as its image folder;
# each over SECONDS (default 10) of showing, after the pictures are up: the CPU time of all the
# program's threads (and of the helpers it has waited for), its share of one core, the frames
# presented and the CPU time per frame; and the share of a core that the main thread takes alone,
# which runs the frame loop (the renderer's threads draw the frames). Then the time from a SIGTERM to the saver's exit, five
# times, against the 100 ms a screensaver's manager may allow a hack to end in.
# Frames are counted by a preloaded swap_counter; nothing in the programs is changed for this.
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-10}
cpus=${3:-0-$(($(nproc --all) - 1))}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] || [ "${RUN_BENCH_INSIDE:-}" != 1 ]; then
    RUN_BENCH_INSIDE=1 exec "$here/../../tests/support/with-display" xvfb 1024x768 none \
        sh "$0" "$build" "$seconds" "$cpus"
fi
ovelin=$build/shell/ovelin
probe=$build/tests/support/x_probe
counter=$build/bench/program/libswap_counter.so
glslideshow=/usr/libexec/xscreensaver/glslideshow
[ -x "$glslideshow" ] || { echo "saver_bench.sh: no $glslideshow (apt-get install xscreensaver-gl)" >&2; exit 1; }
work=$(mktemp -d)
given=
trap '[ -z "$given" ] || kill $given 2>/dev/null; rm -rf "$work"' EXIT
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

"$probe" window 800x600 >"$work/window" &
given=$!
within 10 test -s "$work/window"
window=$(cat "$work/window")

stats=$build/bench/stats/bench_stats
# The CPU time, in clock ticks, of the process's threads and of the children it has waited for;
# of its main thread alone.
cpuTicks() { "$stats" cpu "/proc/$1/stat" children; }
mainThreadTicks() { "$stats" cpu "/proc/$1/task/$1/stat"; }
frames() {
    read -r count first last <"$1"
    echo "$count"
}

# measure NAME COMMAND...: starts COMMAND on the CPUs with the frame counter preloaded (its pid in
# $pid), waits until it shows its pictures, then measures it for $seconds and prints its line.
measure() {
    name=$1
    shift
    rm -f "$work/frames"
    (cd "$work/pictures" && exec env LD_PRELOAD="$counter" SWAP_COUNTER_FILE="$work/frames" \
        HOME="$work/home" PATH="/usr/libexec/xscreensaver:$PATH" taskset -c "$cpus" "$@") \
        >/dev/null 2>&1 &
    pid=$!
    if [ "$name" = "dialog-started windowed show" ]; then
        findDialog
        click windowed
        click run
    fi
    # Past the loading of the first pictures and the first second of frames.
    within 20 test -s "$work/frames"
    within 20 eval '[ "$(frames "$work/frames")" -ge 60 ]'
    cpuBefore=$(cpuTicks $pid)
    mainBefore=$(mainThreadTicks $pid)
    framesBefore=$(frames "$work/frames")
    startedAt=$(date +%s%N)
    sleep "$seconds"
    cpuAfter=$(cpuTicks $pid)
    mainAfter=$(mainThreadTicks $pid)
    framesAfter=$(frames "$work/frames")
    endedAt=$(date +%s%N)
    "$stats" share "$name" $((cpuAfter - cpuBefore)) $((mainAfter - mainBefore)) \
        $((framesAfter - framesBefore)) $((endedAt - startedAt))
}

echo "CPUs $cpus, $seconds s each, 800 x 600, the five demo pictures"
measure "saver (--window-id)" "$ovelin" --window-id "$window" "$work/pictures"
kill -TERM $pid
wait $pid
measure "dialog-started windowed show" "$ovelin"
xdotool key Escape
wait $pid
measure "glslideshow (-window-id)" "$glslideshow" -window-id "$window"
kill -TERM $pid
# It ends by the signal itself; the shell would say so.
{ wait $pid; } 2>/dev/null || true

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
