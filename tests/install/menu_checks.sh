# The program started as a desktop's menu starts it.
# Sourced by install_run.sh, whose variables and helpers the checks use.

# Starts the program as a desktop launcher does with no files to open: in the entry's Path, or
# else the home folder (a fresh one, without pictures), with the Exec line's arguments.
startFromMenu() {
    home=$work/home
    mkdir -p "$home"
    folder=$(entryValue "$entry" Path)
    execArguments "$entry" >"$work/exec.txt" || fail "Exec cannot be read: $(entryValue "$entry" Exec)"
    set --
    while IFS= read -r argument; do set -- "$@" "$argument"; done <"$work/exec.txt"
    # On a session bus, as a desktop has one: without it, libdbus would start a bus of its own
    # for SDL and note it in ~/.dbus.
    (cd "${folder:-$home}" && HOME=$home exec dbus-run-session -- "$@") >"$out" 2>"$err" &
    pid=$!
    trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; true' EXIT
}

checkMenuEntry() {
    startFromMenu
    findDialog
    click windowed
    click run
    "$probe" find Ovelin 10 >/dev/null || fail "no display window"
    x=$(((screenWidth - 800) / 2))
    y=$(((screenHeight - 600) / 2))
    "$probe" lit $((x + 50)) $((y + 50)) 10 >/dev/null || fail "no frame on the screen"
    # The bottom rows of the drawing area, where the ribbons arrive last, as those of Image1.jpg.
    convert "$pictures/Image1.jpg" -crop 800x10+0+590 +repage "$work/bottom.ppm"
    "$probe" like $x $((y + 590)) "$work/bottom.ppm" 0.05 10 ||
        fail "the first demo picture is not on the screen"
    xdotool key Escape
    within 5 eval '! kill -0 $pid 2>/dev/null' || fail "still running 5 s after Escape"
    status=0
    wait $pid || status=$?
    pid=
    [ "$status" = 0 ] || fail "status $status after Escape"
    [ ! -s "$out" ] || fail "printed on stdout"
    # The show keeps nothing between runs.
    [ -z "$(ls -A "$home")" ] || fail "wrote into the home folder: $(find "$home" -mindepth 1)"
}

# GLib reads the menu entry as the desktop does: it starts the same program on the same folder as
# execArguments says.
checkLauncher() {
    # With no session bus to reach, GLib starts none of its own.
    mkdir -p "$work/launcher-home"
    HOME=$work/launcher-home DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent GIO_TEST_MARK=$work \
        gio launch "$entry" 2>"$err" || fail "gio cannot launch the menu entry"
    # The program that gio started, told from the other tests' by the mark in its environment.
    launched() {
        for launched in $(pgrep -x ovelin); do
            { tr '\0' '\n' <"/proc/$launched/environ"; } 2>/dev/null |
                grep -qxF "GIO_TEST_MARK=$work" && return 0
        done
        return 1
    }
    within 10 launched || fail "nothing launched from the menu entry"
    tr '\0' '\n' <"/proc/$launched/cmdline" >"$work/launched.txt"
    kill -TERM "$launched"
    within 10 eval '! kill -0 $launched 2>/dev/null' || fail "the launched program does not end on SIGTERM"
    execArguments "$entry" | cmp -s - "$work/launched.txt" ||
        fail "gio started $(cat "$work/launched.txt"), not what Exec says"
}
