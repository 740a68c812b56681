#!/bin/sh
# caption_run.sh OVELIN X_PROBE WRITE_DATED_PHOTO WORKDIR: a photo library of one photo whose EXIF
# data says it was taken on 14 March 2021, shown in a window on the X display in DISPLAY with its
# date as a caption, held as long as the case runs: the date, as the C locale writes one
# (03/14/21), is read by OCR (tesseract) off the screen's pixels of the drawing area's
# bottom-right corner. The last crop read is left in WORKDIR (corner.png, corner.txt).
set -eu
ovelin=$1
probe=$2
writeDatedPhoto=$3
. "$(dirname "$0")/../support/desktop.sh"
newCase "$4"
pictures=$work/pictures
mkdir "$pictures"
"$writeDatedPhoto" "$pictures/IMG_0001.JPG" 1600 1200 "2021:03:14 15:09:26"

cleanUp() { [ -z "$pid" ] || kill -9 $pid 2>/dev/null || true; }
trap cleanUp EXIT

LC_ALL=C.UTF-8 "$ovelin" --windowed --caption date --hold 600 "$pictures" 2>"$err" &
pid=$!
window=$("$probe" find "$showTitle" 30) || fail "no display window"
fitted

# readDate: the date is among the words OCR finds in the bottom-right quarter of the drawing
# area, as the screen shows it.
readDate() {
    import -window root -crop "$((across / 2))x$((down / 4))+$((x + across / 2))+$((y + down * 3 / 4))" \
        +repage "$work/corner.png" 2>/dev/null || return 1
    tesseract "$work/corner.png" "$work/corner" --psm 11 >/dev/null 2>&1 || return 1
    grep -q "03/14/21" "$work/corner.txt"
}
within 30 readDate || fail "no date read in the corner: '$(tr '\n' ' ' <"$work/corner.txt")'"
kill -TERM $pid
within 5 eval '! kill -0 $pid 2>/dev/null' || fail "still running after SIGTERM"
wait $pid || fail "status $? after SIGTERM"
pid=
