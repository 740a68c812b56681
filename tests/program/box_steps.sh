# The warning box of a picture that failed.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# One box, above the display window; sets $box.
step_warning() {
    box=$("$probe" find "$boxTitle" 10) || fail "no warning box"
    [ "$("$probe" count "$boxTitle")" = 1 ] || fail "more than one warning box"
    window=$("$probe" find "$showTitle" 10) || fail "no display window"
    "$probe" above "$box" "$window" || fail "warning box below the display window"
}

# Dismissed with Return, once it has the keyboard.
step_return_on_warning() {
    xdotool windowfocus "$box"
    "$probe" focus "$boxTitle" 10 || fail "the warning box does not get the keyboard"
    input key Return
    "$probe" gone "$boxTitle" 10 || fail "warning box still there after Return"
}

# Dismissed with a click on its OK button, centred in its lower part.
step_click_on_warning() {
    set -- $("$probe" geometry "$box")
    input mousemove $(($1 + $3 / 2)) $(($2 + $4 - 26)) click 1
    "$probe" gone "$boxTitle" 10 || fail "warning box still there after a click on OK"
}

# Started with no folder where Image1.jpg is not: one line names the folder and how a folder of
# photos is shown.
step_says_where() {
    grep -qxF "ovelin: no Image1.jpg in $work, the folder the show runs in; to show a folder of photos, name it: ovelin ~/Pictures" "$err" ||
        fail "no line that names the folder and how to show one of photos"
}

step_no_second_box() { [ "$("$probe" count "$boxTitle")" = 0 ] || fail "a second warning box"; }

step_box_gone() { "$probe" gone "$boxTitle" 5 || fail "the warning box is left"; }
