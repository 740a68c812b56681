#!/bin/sh
# dialog_run.sh CASE DRIVER SEND_CLOSE_REQUEST X_PROBE WORKDIR: runs the dialog driver on the X
# display in DISPLAY, works the dialog as a user would (xdotool), and checks the mode the driver
# prints, its exit status, and for "layout" where the controls show on the screen.
set -eu
case=$1
driver=$2
sendClose=$3
probe=$4
work=$5
mkdir -p "$work"
out=$work/out.txt
err=$work/err.txt

. "$(dirname "$0")/../support/desktop.sh"

if [ "$case" = no_display ]; then
    checkNoDisplay "$driver"
    exit 0
fi

"$driver" >"$out" 2>"$err" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

findDialog
window=$dialog
checkGeometry "$window" $left $top 248 160

stillShown() {
    kill -0 $pid 2>/dev/null || fail "the dialog ended after $1"
    [ "$("$probe" count 'Intro Setup')" = 1 ] || fail "hidden after $1"
}

# The client area as one line per pixel: "x y rrggbb".
pixels() {
    convert "$1" -crop "248x160+$left+$top" +repage -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),\([0-9]*\): .*#\([0-9A-Fa-f]\{6\}\).*/\1 \2 \3/p'
}

# Bounding box "x y width height" of the pixels unlike the background at (2, 2) within
# X Y W H.
inkBox() {
    awk -v X="$2" -v Y="$3" -v W="$4" -v H="$5" '
        $1 == 2 && $2 == 2 { background = $3 }
        { colour[$1, $2] = $3 }
        END {
            minX = 9999; minY = 9999; maxX = -1; maxY = -1
            for (x = X; x < X + W; x++) for (y = Y; y < Y + H; y++)
                if (((x, y) in colour) && colour[x, y] != background) {
                    if (x < minX) minX = x; if (x > maxX) maxX = x
                    if (y < minY) minY = y; if (y > maxY) maxY = y
                }
            print minX, minY, maxX - minX + 1, maxY - minY + 1
        }' "$1"
}

# Dark pixels (all three channels below 0x50) within X Y W H.
darkCount() {
    awk -v X="$2" -v Y="$3" -v W="$4" -v H="$5" '
        function dark(c) { return ("0x" c) + 0 < 80 }
        $1 >= X && $1 < X + W && $2 >= Y && $2 < Y + H {
            r = substr($3, 1, 2); g = substr($3, 3, 2); b = substr($3, 5, 2)
            if (dark(r) && dark(g) && dark(b)) n++
        }
        END { print n + 0 }' "$1"
}

# Each check below reads a pixel file, prints what is wrong and fails, or passes quietly.

# The radio button at row CHECKED shows a mark (a dark dot), the one at row UNCHECKED none.
markAt() {
    checked=$(darkCount "$1" 80 "$2" 16 30)
    unchecked=$(darkCount "$1" 80 "$3" 16 30)
    [ "$checked" -gt $((unchecked + 6)) ] || {
        echo "no check mark at row $2: $checked dark pixels against $unchecked"
        return 1
    }
}

# Every control where the layout puts it, in a 10 pixel font, "800x600x32" checked.
laidOut() {
    # Push buttons and the group box: their drawing fills exactly their rectangles.
    for control in "8 128 108 30" "133 128 108 30" "8 10 233 110"; do
        set -- $control
        box=$(inkBox "$pixelFile" $(($1 - 2)) $(($2 - 2)) $(($3 + 4)) $(($4 + 4)))
        [ "$box" = "$control" ] || {
            echo "control at $control drawn at $box"
            return 1
        }
    done
    # Radio buttons: mark and text within the rectangle, the mark at its left edge, the whole
    # vertically centred.
    for control in "80 40 108 30" "80 70 108 30"; do
        set -- $control
        set -- "$@" $(inkBox "$pixelFile" $(($1 - 2)) $(($2 - 2)) $(($3 + 4)) $(($4 + 4)))
        middle=$(($6 * 2 + $8 - ($2 * 2 + $4)))
        [ "$5" -ge "$1" ] && [ "$5" -le $(($1 + 4)) ] && [ "$6" -ge "$2" ] &&
            [ $(($6 + $8)) -le $(($2 + $4)) ] && [ "$middle" -ge -2 ] && [ "$middle" -le 2 ] || {
            echo "radio button at $1 $2 drawn at $5 $6 $7 $8"
            return 1
        }
    done
    # Text of a 10 pixel font: "Run" rises 6 to 9 rows, and the mark and text of "800x600x32"
    # take 60 to 76 columns (FLTK's own 14 pixels would take over 100).
    set -- $(inkBox "$pixelFile" 12 132 100 22) $(inkBox "$pixelFile" 78 38 112 34)
    [ "$4" -ge 6 ] && [ "$4" -le 9 ] && [ "$7" -ge 60 ] && [ "$7" -le 76 ] || {
        echo "text of the wrong size: \"Run\" $4 rows high, \"800x600x32\" $7 columns wide"
        return 1
    }
    markAt "$pixelFile" 40 70
}

# settle NAME CHECK ARGUMENTS...: screenshots into $work/NAME.png until CHECK passes on them,
# for up to ten seconds, as the dialog repaints in its own time.
settle() {
    name=$1
    shift
    deadline=$(($(date +%s) + 10))
    while :; do
        import -window root "$work/$name.png"
        pixelFile=$work/$name.txt
        pixels "$work/$name.png" >"$pixelFile"
        problem=$("$@") && return 0
        [ "$(date +%s)" -lt "$deadline" ] || fail "$problem"
    done
}

case $case in
run | wm_run | wm_close) ;;
windowed_run) click 1005 ;;
windowed_fullscreen_run) click 1005 && click 1004 ;;
windowed_exit) click 1005 ;;
windowed_close) click 1005 ;;
keys)
    click 1005
    click 1003
    settle before markAt "$work/before.txt" 70 40
    stillShown "a click on the group box"
    # Keys that could move the focus, press a button or close the dialog; then a click, which is
    # handled after them: once its mark shows, so would anything the keys did.
    xdotool key Escape Return Tab Tab space Left Up KP_Enter
    click 1004
    settle barrier markAt "$work/barrier.txt" 40 70
    stillShown "the keys"
    click 1005
    settle after markAt "$work/after.txt" 70 40
    # Nothing that the keys could do shows: no focus mark, no pressed button.
    changed=$(compare -metric AE -crop "248x160+$left+$top" "$work/before.png" "$work/after.png" \
        null: 2>&1 || true)
    [ "$changed" = 0 ] || fail "the dialog looks different after the keys: $changed pixels"
    ;;
layout)
    settle screen laidOut
    # A click on "Windowed" moves the mark there.
    click 1005
    settle windowed markAt "$work/windowed.txt" 70 40
    ;;
*) fail "unknown case" ;;
esac

case $case in
windowed_exit | layout) click 1002 ;;
windowed_close) "$sendClose" "$window" ;;
wm_close) wmctrl -c 'Intro Setup' ;;
*) click 1001 ;;
esac

within 10 eval '! kill -0 $pid 2>/dev/null' || fail "the dialog did not end"
trap - EXIT
status=0
wait $pid || status=$?
[ "$status" = 0 ] || fail "driver status $status"
case $case in
run | wm_run | windowed_fullscreen_run) expected=Fullscreen ;;
windowed_run | keys) expected=Windowed ;;
*) expected=Exit ;;
esac
[ "$(cat "$out")" = "$expected" ] || fail "printed '$(cat "$out")', not $expected"
