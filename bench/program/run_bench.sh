#!/bin/sh
# run_bench.sh BUILD_DIR [RUNS [NAME...]]: measures the program under a fresh 1024x768 Xvfb, from
# outside, and its start step by step from inside (step_timer, preloaded; the program is not
# changed):
#  - for each set of pictures, RUNS times (default 5): the time from the click on "Run" (as the
#    dialog reads it from the X server) to the first frame on the screen (windowed), or to the
#    warning box where a picture is refused; the steps of it that no start can do without (SDL's
#    window, the GL context, libjpeg's decode, the upload through gluBuild2DMipmaps, the first
#    frame, from its first GL call to the end of its swap) and the others (SDL's video start, the
#    resize, the rest: the dialog's end, the render set-up, the calls between), with the total as
#    a ratio to the unavoidable steps of the same run; min and median of each; and the program's
#    peak memory;
#  - frames presented per second over 30 s of showing (more than 3 full cycles of at most 8.8 s:
#    the slowest roll's 7.2 s, the fade's 1.6 s), the fewest in any one second, and CPU time per
#    frame.
# The sets: the demo pictures, at their own size and enlarged to 4000 x 3000; five real
# photographs (Plasma's wallpapers, from the plasma-workspace-wallpapers package) enlarged with a
# fine grain to the bytes a camera writes, at 4000 x 3000 and 6000 x 4000 and progressive at
# 24 MP; one 100 MP progressive photograph among the demo pictures; and each costly file of the
# decoder's regressions as Image2.jpg among them.
# The photographs are made once into BUILD_DIR/bench/program/photos. NAMEs, where given, pick the
# sets (by the names the table shows) and "frames", the frame rate.
set -eu
build=$(cd "$1" && pwd)
runs=${2:-5}
shift $(($# < 2 ? $# : 2))
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] || [ "${RUN_BENCH_INSIDE:-}" != 1 ]; then
    RUN_BENCH_INSIDE=1 exec "$here/../../tests/support/with-display" xvfb 1024x768 none \
        sh "$0" "$build" "$runs" "$@"
fi
picked="$*"
wanted() {
    [ -z "$picked" ] || case " $picked " in *" $1 "*) true ;; *) false ;; esac
}
ovelin=$build/shell/ovelin
probe=$build/tests/support/x_probe
stats=$build/bench/stats/bench_stats
timer=$build/bench/program/libstep_timer.so
regressions=$here/../../fuzz/decode_picture/regressions
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$here/../../tests/support/desktop.sh"
case=bench
err=/dev/null

# makePhotos FOLDER WIDTH HEIGHT [progressive]: Image1.jpg to Image5.jpg, five wallpaper
# photographs cut to the aspect and enlarged, with a grain like a sensor's, at quality 92, 4:2:0.
wallpapers=/usr/share/wallpapers
photoNames="EveningGlow FallenLeaf OneStandsOut Path ColorfulCups"
makePhotos() {
    [ ! -f "$1/done" ] || return 0
    mkdir -p "$1"
    i=1
    for name in $photoNames; do
        source=$wallpapers/$name/contents/images/2560x1600.jpg
        [ -f "$source" ] || fail "no $source: install plasma-workspace-wallpapers"
        convert "$source" -resize "$2x$3^" -gravity center -extent "$2x$3" -attenuate 0.3 \
            +noise Gaussian -sampling-factor 2x2 -quality 92 \
            ${4:+-interlace JPEG} "$1/Image$i.jpg" 2>/dev/null
        i=$((i + 1))
    done
    touch "$1/done"
}

# withDemo FOLDER FILE SLOT: the demo pictures with FILE as Image<SLOT>.jpg.
withDemo() {
    mkdir -p "$1"
    "$build/tools/demo_pictures/demo_pictures" "$1"
    cp "$2" "$1/Image$3.jpg"
}

photos=$build/bench/program/photos
makePhotos "$photos/4000x3000" 4000 3000
makePhotos "$photos/6000x4000" 6000 4000
makePhotos "$photos/6000x4000-progressive" 6000 4000 progressive
if [ ! -f "$photos/12288x8192-progressive.jpg" ]; then
    convert "$wallpapers/Path/contents/images/2560x1600.jpg" -resize '12288x8192^' \
        -gravity center -extent 12288x8192 -attenuate 0.3 +noise Gaussian -sampling-factor 2x2 \
        -quality 92 -interlace JPEG "$photos/12288x8192-progressive.jpg" 2>/dev/null
fi
mkdir "$work/demo" "$work/demo-4000x3000"
"$build/tools/demo_pictures/demo_pictures" "$work/demo"
"$build/tools/demo_pictures/demo_pictures" "$work/demo-4000x3000" 4000 3000
withDemo "$work/100mp" "$photos/12288x8192-progressive.jpg" 1
sets="demo:$work/demo demo-4000x3000:$work/demo-4000x3000 4000x3000:$photos/4000x3000"
sets="$sets 6000x4000:$photos/6000x4000"
sets="$sets 24mp-progressive:$photos/6000x4000-progressive 100mp-progressive:$work/100mp"
for costly in "$regressions"/costly-*.jpg; do
    [ -f "$costly" ] || continue
    name=$(basename "$costly" .jpg)
    withDemo "$work/$name" "$costly" 2
    sets="$sets $name:$work/$name"
done

# Starts the show in folder $1 with the step timer writing to $2 and chooses "Windowed"; leaves
# its pid in pid.
startWindowed() {
    (cd "$1" && exec env LD_PRELOAD="$timer" STEP_TIMER_FILE="$2" "$ovelin") &
    pid=$!
    findDialog
    click windowed
}

stop() {
    xdotool windowfocus "$("$probe" find "$showTitle" 10)"
    "$probe" focus "$showTitle" 10 || fail "the show does not get the keyboard"
    xdotool key Escape
    wait $pid
}

# A point of the drawing area away from where the dialog was and from where the box stands:
# black until the first frame.
litX=$((112 + 50))
litY=$((84 + 50))

# seen: waits for the first frame or the warning box, whichever comes first, and prints the time
# it was seen; a box is dismissed.
seen() {
    "$probe" lit $litX $litY 60 >"$work/lit" &
    litPid=$!
    "$probe" find "$boxTitle" 60 >"$work/box" &
    boxPid=$!
    while kill -0 $litPid 2>/dev/null && kill -0 $boxPid 2>/dev/null; do
        sleep 0.002
    done
    at=$(date +%s%N)
    if [ -s "$work/lit" ]; then
        kill $boxPid 2>/dev/null || true
        wait $boxPid 2>/dev/null || true
        echo "frame $(cat "$work/lit")"
    else
        kill $litPid 2>/dev/null || true
        wait $litPid 2>/dev/null || true
        echo "box $at"
        xdotool windowfocus "$(cat "$work/box")"
        "$probe" focus "$boxTitle" 10 || fail "the warning box does not get the keyboard"
        xdotool key Return
    fi
}

printf '%-18s %-6s %6s %6s %6s %7s %6s %6s %6s %6s %6s %6s %6s %5s %5s\n' set "" total video \
    window context decode resize upload frame1 other limit ratio end MiB
for entry in $sets; do
    set=${entry%%:*}
    folder=${entry#*:}
    wanted "$set" || continue
    : >"$work/runs"
    i=0
    while [ $i -lt "$runs" ]; do
        startWindowed "$folder" "$work/steps"
        click run
        seen >"$work/seen"
        peak=$("$stats" peak $pid)
        stop
        "$stats" start "$work/seen" "$work/steps" "$peak" >>"$work/runs"
        i=$((i + 1))
    done
    "$stats" summary "$set" "$work/runs"
done

# The frame rate: 30 s from the first frame on, the demo pictures.
wanted frames || exit 0
startWindowed "$work/demo" "$work/steps"
click run
"$probe" lit $litX $litY 60 >/dev/null
before=$("$stats" cpu /proc/$pid/stat)
startedAt=$(date +%s%N)
sleep 30
after=$("$stats" cpu /proc/$pid/stat)
endedAt=$(date +%s%N)
stop
"$stats" frames "$work/steps" "$startedAt" "$endedAt" $((after - before))
