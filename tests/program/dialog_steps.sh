# The launch dialog, as the program shows it.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# The dialog was mapped once, at its size and with its hints: no window came and went before it.
step_dialog_mapped_once() {
    within 10 grep -q "^$dialogWidth $dialogHeight Ovelin\$" "$work/maps.txt" ||
        fail "the dialog was not mapped at its size with its class: $(cat "$work/maps.txt")"
    [ "$(grep -c -v watching "$work/maps.txt")" = 1 ] ||
        fail "more than one dialog mapped: $(grep -v watching "$work/maps.txt" | tr '\n' ';')"
}

# Run, and the dialog is gone from the server and the window manager's list before the display
# window exists.
step_run() {
    click run
    "$probe" alone "$showTitle" "$dialogTitle" 10 ||
        fail "the launch dialog was still there when the display window was made"
}

step_close_dialog() { "$sendClose" "$dialog"; }

# The dialog's client area is centred on the monitor the program's windows go on.
step_dialog_centred() { dialogCentred; }

# The user moves the dialog to the middle of the monitor INDEX (from 1, in the order of x_probe
# monitors): the program's windows go on that one from now on, where no monitor is RandR's primary.
step_dialog_to_monitor() {
    set -- $("$probe" monitors | sed -n "${1}p")
    monitorX=$1 monitorY=$2 screenWidth=$3 screenHeight=$4
    left=$((monitorX + (screenWidth - dialogWidth) / 2))
    top=$((monitorY + (screenHeight - dialogHeight) / 2))
    xdotool windowmove "$dialog" $left $top
    within 10 eval '[ "$("$probe" geometry "$dialog")" = "$left $top $dialogWidth $dialogHeight" ]' ||
        fail "the dialog did not move to $left $top: $("$probe" geometry "$dialog")"
}

# The dialog as its template describes it to a window manager: a dialog, with the keyboard,
# without a taskbar entry, with a caption and a close box, which cannot be resized or maximised.
step_dialog_as_template() {
    hasProperty "$dialog" "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" ||
        fail "the dialog is not a dialog to the window manager"
    "$probe" focus "$dialogTitle" 10 || fail "the dialog has not the keyboard"
    hasProperty "$dialog" "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_SKIP_TASKBAR" ||
        fail "the dialog has a taskbar entry"
    hasProperty "$dialog" 'WM_CLASS(STRING) = "ovelin", "Ovelin"' || fail "the dialog's class"
    hasProperty "$dialog" "_NET_WM_ICON(CARDINAL) = .*Icon (32 x 32)" || fail "the dialog has no icon"
    hasProperty "$dialog" "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a," ||
        fail "the dialog asks for more than a caption with a close box"
    actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
    echo "$actions" | grep -q CLOSE || fail "the dialog cannot be closed: $actions"
    ! echo "$actions" | grep -q -e MAXIMIZE -e RESIZE || fail "the dialog can be resized: $actions"
}
