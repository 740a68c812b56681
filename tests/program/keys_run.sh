#!/bin/sh
# keys_run.sh OVELIN X_PROBE WORKDIR: a photo library of three photos of a colour each (black,
# the yellow x_probe calls sun, the orange it calls sunset), shown by name in a window on the X
# display in DISPLAY, steered by its keys as a user would:
#   held as long as the case runs, Right shows the next photo and Left the one before, and Right
#     after Left comes forward again through those gone back over; the time from each key to its
#     photo on the screen is printed;
#   not held, so that the show moves all the time, Space freezes the screen, no pixel changing for
#     3 s, drawn again as it stood where another window covered it, and Space again lets it go on.
set -eu
ovelin=$1
probe=$2
. "$(dirname "$0")/../support/desktop.sh"
newCase "$3"
pictures=$work/pictures
mkdir "$pictures"
convert -size 800x600 xc:'#000000' "$pictures/1.png"
convert -size 800x600 xc:'#ffe000' "$pictures/2.png"
convert -size 800x600 xc:'#ff8000' "$pictures/3.png"

cleanUp() { [ -z "$pid" ] || kill -9 $pid 2>/dev/null || true; }
trap cleanUp EXIT

# start ARGUMENT...: the show of the library in a window; sets $window and the drawing area.
start() {
    "$ovelin" --windowed --order name "$@" "$pictures" 2>"$err" &
    pid=$!
    window=$("$probe" find "$showTitle" 30) || fail "no display window"
    fitted
}

# ends: Escape ends the show with status 0.
ends() {
    input key Escape
    within 10 eval '! kill -0 $pid 2>/dev/null' || fail "still running after Escape"
    status=0
    wait $pid || status=$?
    pid=
    [ $status -eq 0 ] || fail "exit status $status"
}

# photo COLOUR: the middle of the drawing area shows the photo of COLOUR, clear.
photo() {
    "$probe" shows 10 "$(region 100 100 600 400 "$1" 0.98)"
}

# key KEY COLOUR: KEY brings the photo of COLOUR; the milliseconds it took are printed.
key() {
    from=$(date +%s%N)
    input key "$1"
    photo "$2" || fail "no $2 photo after $1"
    echo "$1: $2 photo in $((($(date +%s%N) - from) / 1000000)) ms"
}

start --hold 600
photo black || fail "no black photo first"
key Right sun
key Right sunset
key Left sun
key Left black
key Right sun
key Right sunset
ends

start --hold 0
"$probe" frames $x $y $across $down 3 20 || fail "the show does not move"
input key space
"$probe" still $x $y $across $down 3 15 || fail "the screen did not stand still after Space"
# Covered by another window and uncovered, the paused show is drawn again as it stood, on a
# server that keeps nothing of a covered window.
"$probe" snapshot "$work/paused"
"$probe" window "$("$probe" screen | cut -d' ' -f1)" >"$work/cover.txt" &
cover=$!
within 10 test -s "$work/cover.txt" || fail "no window to cover the show with"
kill $cover
wait $cover 2>/dev/null || true
"$probe" same "$work/paused" 10 || fail "the paused show was not drawn again once uncovered"
input key space
"$probe" frames $x $y $across $down 3 10 || fail "the show did not go on after Space again"
ends
[ ! -s "$err" ] || fail "something said"
