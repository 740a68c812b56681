#!/bin/sh
# library_bench.sh BUILD_DIR [RUNS]: a photo library under a fresh 1024x768 Xvfb, beside feh
# (-r -z) and xscreensaver's glslideshow on the same folders:
#  - the time from the start to the first picture on the screen, and the peak memory 10 s later,
#    for folders of 5, 1,000 and 100,000 photos (hard links of one 800 x 600 photo, in folders
#    of 1,000; a folder's first photo twice), RUNS times each (default 3), min and median;
#  - the frame intervals (median, 99th percentile and worst, from every presented frame as the
#    preloaded frame counter sees it, from the first frame to 60 s past the first picture) while
#    photos of 0.5, 24 and 100 MP load: of the show (about 8 pictures loaded) beside glslideshow
#    (a picture every 10 s, the shortest its settings offer: 6 loaded), and of the show's five
#    named pictures, with nothing to load. feh draws no animation: it shows a picture and waits,
#    so it has no frame intervals to measure.
#  - the same, of Ovelin alone, for a folder of 3 photos among LIBRARY_BENCH_NOISE other files
#    (default 1,000,000; 0 for none), and for a library of one photo beside links to /proc,
#    /sys and /dev (with the lines it prints);
#  - the time from a photo moved into a library of 300 (black ones) during the show to its being
#    on the screen, RUNS times.
# LIBRARY_BENCH_SIZES, where set, names the folder sizes to measure (none: only the intervals);
# LIBRARY_BENCH_INTERVALS=0 leaves the intervals out.
set -eu
build=$(cd "$1" && pwd)
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] || [ "${LIBRARY_BENCH_INSIDE:-}" != 1 ]; then
    LIBRARY_BENCH_INSIDE=1 exec "$here/../../tests/support/with-display" xvfb 1024x768 none \
        sh "$0" "$build" "$runs"
fi
ovelin=$build/shell/ovelin
probe=$build/tests/support/x_probe
counter=$build/bench/program/libswap_counter.so
work=$build/bench/program/library
case=bench
err=/dev/null
. "$here/../../tests/support/desktop.sh"

# library COUNT: a folder of COUNT photos, made once.
library() {
    folder=$work/$1
    if [ ! -f "$folder/done" ]; then
        rm -rf "$folder"
        mkdir -p "$folder"
        convert -size 800x600 plasma:fractal -quality 90 "$folder/photo.jpg"
        # A file takes 65,000 links at most: a copy of the photo for each folder of 1,000, and
        # perl's link, not a process a link.
        perl -MFile::Copy -e '
            my ($folder, $count) = @ARGV;
            for (my $i = 1; $i < $count; ++$i) {
                my $sub = "$folder/" . int($i / 1000);
                if (!-d $sub) { mkdir $sub or die; copy("$folder/photo.jpg", "$sub/first.jpg") or die; }
                link("$sub/first.jpg", "$sub/IMG_$i.JPG") or die;
            }' "$folder" "$1"
        touch "$folder/done"
    fi
    echo "$folder"
}

# glslideshow takes its pictures where xscreensaver's settings say, a home of its own, through
# xscreensaver-getimage, which it finds on the PATH: without either it shows colour bars.
home=$work/home
mkdir -p "$home"

# start PROGRAM FOLDER [OPTION...]: starts PROGRAM on FOLDER in an 800 x 600 window centred on
# the screen, through $measured (a command that runs the one after it) where set.
measured=
start() {
    program=$1
    folder=$2
    shift 2
    case $program in
    ovelin) $measured "$ovelin" --windowed "$folder" "$@" 2>"$work/err" & ;;
    feh) feh -r -z -g 800x600+112+84 "$folder" 2>/dev/null & ;;
    glslideshow)
        printf 'imageDirectory: %s\nchooseRandomImages: True\n' "$folder" >"$home/.xscreensaver"
        rm -rf "$home/.cache"
        PATH=/usr/libexec/xscreensaver:$PATH HOME=$home $measured \
            /usr/libexec/xscreensaver/glslideshow -geometry 800x600+112+84 "$@" 2>/dev/null &
        ;;
    esac
    pid=$!
}

# A point of the 800 x 600 window, black until its first picture.
litX=$((112 + 400))
litY=$((84 + 500))

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure PROGRAM FOLDER: RUNS starts of PROGRAM on FOLDER, as a row of the table below: the first
# picture's time, min and median, and the peak memory 10 s later; of Ovelin, with the lines it
# printed on stderr in the first run.
measure() {
    : >"$work/times"
    : >"$work/memory"
    for run in $(seq "$runs"); do
        begun=$(date +%s%N)
        start $1 "$2"
        lit=$("$probe" lit $litX $litY 120) || lit=
        [ -z "$lit" ] || echo $(((lit - begun) / 1000000)) >>"$work/times"
        sleep 10
        awk '/VmHWM/ { print int($2 / 1024) }' /proc/$pid/status >>"$work/memory"
        kill $pid 2>/dev/null
        wait $pid 2>/dev/null || true
        [ $run -gt 1 ] || lines=$(wc -l <"$work/err")
    done
    printf '%-12s %8s %18s %18s %14s %s\n' $1 "$3" "$(sort -n "$work/times" | head -1)" \
        "$(median <"$work/times")" "$(median <"$work/memory")" \
        "$([ $1 != ovelin ] || echo "($lines lines on stderr)")"
}

printf '%-12s %8s %18s %18s %14s\n' program photos "first picture min" "median (ms)" "peak MiB"
for count in ${LIBRARY_BENCH_SIZES-5 1000 100000}; do
    folder=$(library $count)
    for program in ovelin feh glslideshow; do
        measure $program "$folder" $count
    done
done

noise=${LIBRARY_BENCH_NOISE-1000000}
if [ "$noise" -gt 0 ]; then
    folder=$work/noise-$noise
    if [ ! -f "$folder.done" ]; then
        rm -rf "$folder"
        mkdir -p "$folder"
        perl -e 'for my $i (1 .. $ARGV[1]) {
                open(my $f, ">", sprintf("%s/file%07d.txt", $ARGV[0], $i)) or die; print $f "notes\n"; }' \
            "$folder" "$noise"
        for n in 1 2 3; do convert -size 800x600 plasma:fractal -quality 90 "$folder/IMG_$n.jpg"; done
        touch "$folder.done"
    fi
    measure ovelin "$folder" "3+$noise"
fi
folder=$work/kernel-links
rm -rf "$folder"
mkdir -p "$folder"
convert -size 800x600 plasma:fractal -quality 90 "$folder/photo.jpg"
ln -s /proc "$folder/proc"
ln -s /sys "$folder/sys"
ln -s /dev "$folder/dev"
measure ovelin "$folder" "1+links"

# A photo moved into a library of 300 black ones: the time until it is on the screen, along the
# bottom of the window where it stands clear of the ribbons.
folder=$work/landing
if [ ! -f "$folder/done" ]; then
    rm -rf "$folder"
    mkdir -p "$folder/photos"
    convert -size 800x600 xc:black "$folder/photos/IMG_0.jpg"
    for n in $(seq 1 299); do ln "$folder/photos/IMG_0.jpg" "$folder/photos/IMG_$n.jpg"; done
    "$build/tools/demo_pictures/demo_pictures" "$folder"
    touch "$folder/done"
fi
printf '\n%-40s %s\n' "a photo moved into 300 photos" "on the screen after (s)"
for run in $(seq "$runs"); do
    mv "$folder/photos/landed.jpg" "$folder/Image1.jpg" 2>/dev/null || true
    "$ovelin" --windowed "$folder/photos" 2>/dev/null &
    pid=$!
    "$probe" lit $litX $litY 120 >/dev/null
    sleep 20
    begun=$(date +%s%N)
    mv "$folder/Image1.jpg" "$folder/photos/landed.jpg"
    if "$probe" shows 300 "112,$((84 + 570)),800,20,sunset,0.5" >/dev/null; then
        printf '%-40s %s\n' "run $run" "$(echo "($(date +%s%N) - $begun) / 1000000000" | bc -l | cut -c1-5)"
    else
        printf '%-40s %s\n' "run $run" "not within 300"
    fi
    kill $pid
    wait $pid 2>/dev/null || true
done

[ "${LIBRARY_BENCH_INTERVALS:-1}" != 0 ] || exit 0
# Frame intervals while pictures load: every presented frame's time, as the frame counter has it.
photo() {
    file=$work/photo-$1x$2.jpg
    [ -f "$file" ] || "$build/tests/render/write_large_photo" "$file" "$1" "$2"
    folder=$work/photos-$1x$2
    rm -rf "$folder"
    mkdir -p "$folder"
    for n in 1 2 3 4 5 6; do ln "$file" "$folder/IMG_000$n.JPG"; done
    echo "$folder"
}
measured="env LD_PRELOAD=$counter SWAP_COUNTER_TIMES=$work/times"
printf '\n%-12s %-16s %8s %12s %12s %12s\n' program "photos loading" frames "median (ms)" \
    "p99 (ms)" "worst (ms)"
# The named five first: nothing loads while the show shows them.
for size in named 800x600 6000x4000 12288x8192; do
    if [ $size = named ]; then
        folder=$work/named
        mkdir -p "$folder"
        "$build/tools/demo_pictures/demo_pictures" "$folder"
    else
        folder=$(photo ${size%x*} ${size#*x})
    fi
    for program in ovelin glslideshow; do
        [ $size != named ] || [ $program = ovelin ] || continue
        case $program in
        ovelin) start ovelin "$folder" ;;
        glslideshow) start glslideshow "$folder" -duration 10 ;;
        esac
        "$probe" lit $litX $litY 120 >/dev/null
        sleep 60
        kill $pid
        wait $pid || true
        sort -n "$work/times" | awk 'NR > 1 { print ($1 - last) / 1e6 } { last = $1 }' |
            sort -n >"$work/intervals"
        awk -v program=$program -v name="$size" '{ v[NR] = $1 } END {
            printf "%-12s %-16s %8d %12.1f %12.1f %12.1f\n", program, name, NR,
                v[int((NR + 1) / 2)], v[int(NR * 0.99)], v[NR] }' "$work/intervals"
    done
done
echo "feh: no frame intervals (it draws no animation)"
