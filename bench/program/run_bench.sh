#!/bin/sh
# run_bench.sh BUILD_DIR [RUNS]: measures the program under a fresh 1024x768 Xvfb, from outside:
#  - the time from the click on "Run" to the first frame on the screen (windowed), and the
#    program's peak memory, with the demo pictures and with five 4000 x 3000 pictures, RUNS times
#    each (default 5), and the large set's figures as a ratio to and a difference from the demo
#    set's, in the same run;
#  - frames presented per second and CPU time per frame over a 10 second windowed run.
# The program is not changed for this: frames are counted by a preloaded SDL_GL_SwapWindow, the
# first frame is seen by polling a screen pixel (tests/support/x_probe lit).
set -eu
build=$(cd "$1" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] || [ "${RUN_BENCH_INSIDE:-}" != 1 ]; then
    RUN_BENCH_INSIDE=1 exec "$here/../../tests/support/with-display" xvfb 1024x768 none \
        sh "$0" "$build" "$runs"
fi
ovelin=$build/shell/ovelin
probe=$build/tests/support/x_probe
counter=$build/bench/program/libswap_counter.so
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/demo" "$work/large"
"$build/tools/demo_pictures/demo_pictures" "$work/demo"
"$build/tools/demo_pictures/demo_pictures" "$work/large" 4000 3000

case=bench
err=/dev/null
. "$here/../../tests/support/desktop.sh"

# Starts the show in folder $1 and chooses "Windowed"; leaves its pid in pid.
startWindowed() {
    (cd "$1" && exec env ${2:+LD_PRELOAD=$2} ${3:+SWAP_COUNTER_FILE=$3} "$ovelin") &
    pid=$!
    findDialog
    click windowed
}

stop() {
    "$probe" find Ovelin 10 >/dev/null
    xdotool key Escape
    wait $pid
}

for set in demo large; do
    total=0
    list=""
    peaks=""
    peakTotal=0
    i=0
    while [ $i -lt $runs ]; do
        startWindowed "$work/$set"
        # A point of the drawing area away from where the dialog was: black until the first frame.
        "$probe" lit $((112 + 50)) $((84 + 50)) 20 >"$work/seen" &
        watcher=$!
        clicked=$(date +%s%N)
        click run
        wait $watcher
        ms=$((($(cat "$work/seen") - clicked) / 1000000))
        list="$list $ms"
        total=$((total + ms))
        peak=$(($(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") / 1024))
        peaks="$peaks $peak"
        peakTotal=$((peakTotal + peak))
        stop
        i=$((i + 1))
    done
    echo "click on Run to first frame, $set pictures (ms):$list; mean $((total / runs))"
    echo "peak memory, $set pictures (MiB):$peaks; mean $((peakTotal / runs))"
    eval "${set}Time=$total ${set}Peak=$peakTotal"
done
awk -v lt="$largeTime" -v dt="$demoTime" -v lp="$largePeak" -v dp="$demoPeak" -v n="$runs" 'BEGIN {
        printf "4000 x 3000 against demo pictures: %.1f times the time to the first frame, ", lt / dt
        printf "%+d MiB of peak memory\n", (lp - dp) / n
    }'

ticks=$(getconf CLK_TCK)
cpuTicks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}
startWindowed "$work/demo" "$counter" "$work/frames"
click run
"$probe" find Ovelin 10 >/dev/null
sleep 1
before=$(cpuTicks $pid)
startedAt=$(date +%s%N)
sleep 10
after=$(cpuTicks $pid)
endedAt=$(date +%s%N)
stop
read -r frames first last <"$work/frames"
awk -v f="$frames" -v a="$first" -v b="$last" -v c=$((after - before)) -v t="$ticks" \
    -v w=$((endedAt - startedAt)) 'BEGIN {
        rate = (f - 1) / ((b - a) / 1e9)
        printf "frames presented: %d, %.1f per second\n", f, rate
        printf "CPU over 10 s of showing: %.2f s, %.1f ms per frame\n", c / t, c / t * 1000 / (rate * w / 1e9)
    }'
