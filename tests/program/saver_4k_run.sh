#!/bin/sh
# saver_4k_run.sh OVELIN X_PROBE WORKDIR: the show as a screensaver on the root window of a 3840 x
# 2160 screen (see tests/support/with-display), where its drawing area covers 2880 x 2160 pixels,
# given a 4000 x 3000 photo of fine stripes, 12 of its pixels from one to the next (8.6 on the
# screen): a texture made for 800 x 600 (1024 x 512) cannot hold them, one made for the size shown
# can. A crop of the screen below the ribbons, taken until it shows the picture alone, must keep
# at least half the stripes' contrast that the photo has at that size; the crop and the photo's
# own at that size are left in WORKDIR (crop.png, ideal.png), and the show's peak resident memory
# is printed.
set -eu
ovelin=$1
probe=$2
work=$3
case=$(basename "$work")
rm -rf "$work"
mkdir -p "$work/pictures"
err=$work/err.txt
pid=

. "$(dirname "$0")/../support/desktop.sh"

cleanUp() { [ -z "$pid" ] || kill -9 $pid 2>/dev/null || true; }
trap cleanUp EXIT

# Grey stripes across the photo, 6 pixels dark and 6 light, in every one of the five pictures:
# a dark and a light band stacked 250 times, which costs a fraction of a second (a tile of the
# pair, drawn pixel by pixel on every processor, took minutes on a busy machine).
convert -size 4000x6 xc:gray20 -size 4000x6 xc:gray80 -append -write mpr:pair +delete \
    mpr:pair -duplicate 249 -append -quality 95 "$work/pictures/Image1.jpg"
for n in 2 3 4 5; do cp "$work/pictures/Image1.jpg" "$work/pictures/Image$n.jpg"; done

env -u XSCREENSAVER_WINDOW "$ovelin" --root "$work/pictures" >"$work/out.txt" 2>"$err" &
pid=$!
window=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
fitted
[ "$across" = 2880 ] && [ "$down" = 2160 ] || fail "the drawing area is $across x $down"

# 400 x 200 pixels at the middle of the area's bottom edge, where the ribbons arrive last; and the
# same of the photo scaled to the area's size.
crop=400x200+$((x + across / 2 - 200))+$((y + down - 220))
convert "$work/pictures/Image1.jpg" -resize 2880x2160! -crop "$crop" +repage -colorspace gray \
    "$work/ideal.png"
# contrast IMAGE: the standard deviation of its grey, 0 to 1.
contrast() { convert "$1" -colorspace gray -format '%[fx:standard_deviation]' info:; }
wanted=$(contrast "$work/ideal.png")
# The crop shows the picture alone: no ribbon's red in it (the fade's white only takes contrast
# away), and the stripes' contrast kept.
sharp() {
    import -window root -crop "$crop" +repage "$work/crop.png" 2>/dev/null || return 1
    [ "$(convert "$work/crop.png" -fx 'abs(r-g)' -format '%[fx:maxima>0.1]' info:)" = 0 ] || return 1
    found=$(contrast "$work/crop.png")
    [ "$(echo "$found $wanted" | awk '{ print ($1 >= $2 / 2) }')" = 1 ]
}
within 60 sharp || fail "stripes of contrast $found on the screen, the photo's $wanted"
echo "contrast of the stripes: on the screen $found, the photo at 2880 x 2160 $wanted"
echo "peak resident memory: $(sed -n 's/^VmHWM:[[:space:]]*//p' /proc/$pid/status)"
kill -TERM $pid
within 5 eval '! kill -0 $pid 2>/dev/null' || fail "still running after SIGTERM"
wait $pid || fail "status $? after SIGTERM"
pid=
