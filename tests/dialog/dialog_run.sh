#!/bin/sh
# dialog_run.sh DRIVER SEND_CLOSE_REQUEST X_PROBE WORKDIR STEP...: runs the dialog driver on the X
# display in DISPLAY, and takes the STEPs in order: each works the dialog as a user would
# (xdotool) or looks at it on the screen (x_probe). A step is a name, with an argument after a
# colon where it takes one: the functions step_NAME below. The last step ends the dialog.
set -eu
driver=$1
sendClose=$2
probe=$3
. "$(dirname "$0")/../support/desktop.sh"
newCase "$4"
shift 4

trap '[ -z "$pid" ] || kill $pid 2>/dev/null || true' EXIT

# Starts the driver and waits for the dialog, centred.
step_start() {
    "$driver" >"$out" 2>"$err" &
    pid=$!
    findDialog
    dialogCentred
}

stillShown() {
    kill -0 $pid 2>/dev/null || fail "the dialog ended after $1"
    [ "$("$probe" count "$dialogTitle")" = 1 ] || fail "hidden after $1"
}

# inkBox X Y WIDTH HEIGHT: the bounding box, in the client area, of what is drawn within the
# rectangle, against the dialog's background (its pixel at 2, 2).
inkBox() {
    set -- $("$probe" ink $((left + $1)) $((top + $2)) "$3" "$4" $((left + 2)) $((top + 2)))
    [ "$1" = none ] && echo none || echo $(($1 - left)) $(($2 - top)) "$3" "$4"
}

# darkIn X Y WIDTH HEIGHT: how many dark pixels are within the rectangle of the client area.
darkIn() { "$probe" dark $((left + $1)) $((top + $2)) "$3" "$4"; }

# Each check below prints what is wrong and fails, or passes quietly.

# The radio button CONTROL shows a mark (a dark dot), the other one none.
markAt() {
    set -- $(controlRect "$1") $(controlRect "$2")
    checked=$(darkIn "$1" "$2" $(scaled 16) $(scaled 30))
    unchecked=$(darkIn "$5" "$6" $(scaled 16) $(scaled 30))
    [ "$checked" -gt $((unchecked + 6)) ] || {
        echo "no check mark at row $2: $checked dark pixels against $unchecked"
        return 1
    }
}

# Every control where the layout puts it, in a 10 pixel font at the dialog's scale, "800x600x32"
# checked.
laidOut() {
    # Push buttons and the group box: their drawing fills exactly their rectangles.
    for control in run exit group; do
        set -- $(controlRect $control)
        box=$(inkBox $(($1 - 2)) $(($2 - 2)) $(($3 + 4)) $(($4 + 4)))
        [ "$box" = "$*" ] || {
            echo "$control at $* drawn at $box"
            return 1
        }
    done
    # Radio buttons: mark and text within the rectangle, the mark at its left edge, the whole
    # vertically centred.
    for control in fullscreen windowed; do
        set -- $(controlRect $control)
        set -- "$@" $(inkBox $(($1 - 2)) $(($2 - 2)) $(($3 + 4)) $(($4 + 4)))
        middle=$(($6 * 2 + $8 - ($2 * 2 + $4)))
        [ "$5" -ge "$1" ] && [ "$5" -le $(($1 + $(scaled 4))) ] && [ "$6" -ge "$2" ] &&
            [ $(($6 + $8)) -le $(($2 + $4)) ] && [ "$middle" -ge -$(scaled 2) ] &&
            [ "$middle" -le $(scaled 2) ] || {
            echo "$control at $1 $2 drawn at $5 $6 $7 $8"
            return 1
        }
    done
    # Text of a 10 pixel font: "Run" rises 6 to 9 rows, and the mark and text of "800x600x32"
    # take 60 to 76 columns (FLTK's own 14 pixels would take over 100); at the dialog's scale.
    set -- $(inkBox $(scaled 12) $(scaled 132) $(scaled 100) $(scaled 22)) \
        $(inkBox $(scaled 78) $(scaled 38) $(scaled 112) $(scaled 34))
    [ "$4" -ge $(scaled 6) ] && [ "$4" -le $(scaled 9) ] && [ "$7" -ge $(scaled 60) ] &&
        [ "$7" -le $(scaled 76) ] || {
        echo "text of the wrong size: \"Run\" $4 rows high, \"800x600x32\" $7 columns wide"
        return 1
    }
    markAt fullscreen windowed
}

# settle CHECK WORD...: runs the check until it passes, for up to ten seconds, as the dialog
# repaints in its own time; fails with what it last found wrong.
settle() {
    within 10 eval "problem=\$($*)" || fail "$problem"
}

# screenshot NAME: the dialog's client area, into $work/NAME.png.
screenshot() {
    import -window root -crop "${dialogWidth}x${dialogHeight}+$left+$top" +repage "$work/$1.png"
}

# The check mark is on the radio button CONTROL.
step_mark() {
    other=fullscreen
    [ "$1" != fullscreen ] || other=windowed
    settle markAt "$1" "$other"
}

step_laid_out() { settle laidOut; }

# Keys that could move the focus, press a button or close the dialog do nothing: no focus mark,
# no pressed button, no end. The click after them is handled after them: once its mark shows, so
# would anything the keys did. Starts and ends with "Windowed" checked.
step_keys_do_nothing() {
    click windowed
    click group
    settle markAt windowed fullscreen
    stillShown "a click on the group box"
    screenshot before
    input key Escape Return Tab Tab space Left Up KP_Enter
    click fullscreen
    settle markAt fullscreen windowed
    stillShown "the keys"
    click windowed
    settle markAt windowed fullscreen
    screenshot after
    changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
    [ "$changed" = 0 ] || fail "the dialog looks different after the keys: $changed pixels"
}

step_close_request() { "$sendClose" "$dialog"; }

step_wm_close() { wmctrl -c "$dialogTitle"; }

# The dialog ends, and the driver prints the mode chosen.
step_prints() {
    within 10 eval '! kill -0 $pid 2>/dev/null' || fail "the dialog did not end"
    status=0
    wait $pid || status=$?
    pid=
    [ "$status" = 0 ] || fail "driver status $status"
    [ "$(cat "$out")" = "$1" ] || fail "printed '$(cat "$out")', not $1"
}

step_no_display() { checkNoDisplay "$driver"; }

runSteps "$@"
exit 0
