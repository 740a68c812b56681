#!/bin/sh
# library_soak.sh BUILD_DIR [MINUTES]: a photo library's show left running for MINUTES (default
# 120), in a window and as a screensaver's hack in a plain 800 x 600 window of its own
# (--window-id), side by side on one 2400 x 700 Xvfb, both on one library of 200 photos of every
# format the show reads (copies of Plasma's ten 5120 x 2880 wallpapers as JPEG, and at 2560 x 1440
# as PNG, WebP, HEIC, AVIF, GIF and TIFF), 5 of which are removed and 5 others added each minute. Every 30 s it writes
# a line for each show to BUILD_DIR/bench/program/soak/samples.tsv: the minute, the show, its
# resident memory (kB), open descriptors and threads, and its decode helper's resident memory and
# process id. At the end it prints, for each show and each quarter of the run, the resident
# memory's smallest and largest sample, and the descriptors' and threads' range.
set -eu
build=$(cd "$1" && pwd)
minutes=${2:-120}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] || [ "${LIBRARY_SOAK_INSIDE:-}" != 1 ]; then
    LIBRARY_SOAK_INSIDE=1 exec "$here/../../tests/support/with-display" xvfb 2400x700 none \
        sh "$0" "$build" "$minutes"
fi
ovelin=$build/shell/ovelin
probe=$build/tests/support/x_probe
work=$build/bench/program/soak
wallpapers=/usr/share/wallpapers
mkdir -p "$work"

# The base photos, made once: each wallpaper as a JPEG, and as one other format in turn, at a
# size whose pixels the decoders' bound allows whatever the file's bytes (a wallpaper compresses
# so well in AVIF that it would not be allowed at its own size).
base=$work/base
if [ ! -f "$base/done" ]; then
    rm -rf "$base"
    mkdir -p "$base"
    n=0
    for source in "$wallpapers"/*/contents/images/5120x2880.*; do
        name=$(basename "$(dirname "$(dirname "$(dirname "$source")")")")
        convert "$source" -quality 90 "$base/$name.jpg"
        set -- png webp heic avif gif tif
        shift $((n % 6))
        convert "$source" -resize 2560x1440 "$base/$name.$1"
        n=$((n + 1))
    done
    touch "$base/done"
fi
ls "$base"/*.* >"$work/base.txt"
baseCount=$(wc -l <"$work/base.txt")

# photo NUMBER: the base photo a photo of that number is a copy of.
photo() {
    sed -n "$(($1 % baseCount + 1))p" "$work/base.txt"
}

library=$work/library
rm -rf "$library"
mkdir -p "$library"
for n in $(seq 1 200); do
    source=$(photo $n)
    cp "$source" "$library/photo-$n.${source##*.}"
done

samples=$work/samples.tsv
printf 'minute\tshow\trss_kB\tfds\tthreads\thelper_rss_kB\thelper\n' >"$samples"

"$probe" window 800x600 >"$work/window.txt" &
ownWindow=$!
given=
until [ -n "$given" ]; do
    sleep 0.1
    given=$(cat "$work/window.txt")
done
"$ovelin" --windowed "$library" 2>"$work/windowed.err" &
windowed=$!
"$ovelin" --window-id "$given" "$library" 2>"$work/saver.err" &
saver=$!
trap 'kill $windowed $saver $ownWindow 2>/dev/null || true' EXIT

status() {
    awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0
}

# sample MINUTE: a line for each show.
sample() {
    for show in windowed saver; do
        eval "pid=\$$show"
        helper=$(pgrep -P "$pid" -f -- --decode-helper || echo 0)
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" $show "$(status "$pid" VmRSS)" \
            "$(ls "/proc/$pid/fd" | wc -l)" "$(status "$pid" Threads)" \
            "$(status "$helper" VmRSS)" "$helper" >>"$samples"
    done
}

next=201
oldest=1
started=$(date +%s)
for minute in $(seq 1 "$minutes"); do
    for half in 0 30; do
        until [ $(($(date +%s) - started)) -ge $(((minute - 1) * 60 + half)) ]; do sleep 1; done
        kill -0 $windowed && kill -0 $saver || { echo "a show ended" >&2; exit 1; }
        sample "$(awk -v m="$minute" -v h=$half 'BEGIN { printf "%.1f", m - 1 + h / 60 }')"
    done
    for n in 1 2 3 4 5; do
        rm -f "$library/photo-$oldest".*
        oldest=$((oldest + 1))
        source=$(photo $next)
        cp "$source" "$library/photo-$next.${source##*.}"
        next=$((next + 1))
    done
done
sample "$minutes"

awk -F '\t' -v minutes="$minutes" 'NR > 1 {
    quarter = int($1 * 4 / minutes); if (quarter > 3) quarter = 3
    key = $2 " " quarter
    if (!(key in low) || $3 < low[key]) low[key] = $3
    if ($3 > high[key]) high[key] = $3
    if (!(key in fdLow) || $4 < fdLow[key]) fdLow[key] = $4
    if ($4 > fdHigh[key]) fdHigh[key] = $4
    if (!(key in thLow) || $5 < thLow[key]) thLow[key] = $5
    if ($5 > thHigh[key]) thHigh[key] = $5
    if ($6 > helperHigh[key]) helperHigh[key] = $6
} END {
    printf "%-9s %-14s %-18s %-10s %-10s %s\n", "show", "minutes", "RSS MiB (min-max)", "fds", "threads", "helper RSS max MiB"
    for (show = 0; show < 2; ++show) {
        name = show == 0 ? "windowed" : "saver"
        for (q = 0; q < 4; ++q) {
            key = name " " q
            printf "%-9s %-14s %-18s %-10s %-10s %d\n", name, (q * minutes / 4) "-" ((q + 1) * minutes / 4),
                int(low[key] / 1024) "-" int(high[key] / 1024), fdLow[key] "-" fdHigh[key],
                thLow[key] "-" thHigh[key], int(helperHigh[key] / 1024)
        }
    }
}' "$samples"
echo "stderr of the windowed show: $(wc -l <"$work/windowed.err") lines; of the saver: $(wc -l <"$work/saver.err") lines"
