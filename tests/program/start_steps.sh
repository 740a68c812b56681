# The program's start: what a case sets up before it (the pictures, the environment, limits,
# a panel or a window of its own), the start itself, and watches on the windows it makes.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# The pictures' folder without ImageN.jpg.
step_without() { rm "$work/Image$1.jpg"; }

# ImageN.jpg under a camera's name: a folder given without Image1.jpg is a photo library, and this
# picture one of its photos.
step_as_photo() { mv "$work/Image$1.jpg" "$work/DSC_000$1.JPG"; }

# The pictures' folder a photo library of one photo, the first demo picture under a name of its
# own, which every start from here on is given (see launch).
step_library() {
    mv "$work/Image1.jpg" "$work/sunset.jpg"
    rm "$work"/Image*.jpg
    libraryFolder=$work
}

# No session bus: none named in the environment, none at $XDG_RUNTIME_DIR/bus.
step_no_session_bus() { preload="$preload -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR"; }

# The show runs through its pictures four times as fast, its clocks and nothing else sped up.
# ld.so splits LD_PRELOAD at spaces: the library goes by its name, found in LD_LIBRARY_PATH.
step_fast_clock() { preload=${fastClock##*/}; }

# A desktop panel across the top of the screen: a dock that reserves its strip.
step_panel() {
    "$probe" panel >"$work/panel.txt" &
    panel=$!
    within 10 test -s "$work/panel.txt" || fail "no panel"
}

# The program starts with these of its standard descriptors closed (0, 1, 2, by commas).
step_closed() { closed=$(echo "$1" | tr , ' '); }

# The program starts with its address space limited to MEGABYTES (ulimit -v).
step_address_space() { addressSpace=$1; }

# The program may run only on these processors (taskset's list, "0,1" or "0-14").
step_processors() { processors=$1; }

# The program draws through SDL's video driver NAME (x11, wayland) rather than the one it picks.
# A desktop session has a runtime folder, where Wayland's library looks for the compositor; it is
# short, as /run/user/UID is, since a socket's path there has at most 107 bytes.
step_video_driver() {
    videoDriver=$1
    [ -n "${XDG_RUNTIME_DIR:-}" ] || runtimeDir=$(mktemp -d)
}

# A window of the test's own, as a screensaver's manager or a settings dialog's preview gives one
# to draw in: WIDTHxHEIGHT, or the screen's size (screen), at the top left; sets $window.
step_own_window() {
    size=$1
    [ "$size" != screen ] || size=$("$probe" screen | cut -d' ' -f1)
    "$probe" window "$size" >"$work/own-window.txt" &
    ownWindow=$!
    within 10 test -s "$work/own-window.txt" || fail "no window of the test's own"
    window=$(cat "$work/own-window.txt")
}

# launch ARGUMENT...: starts the program in the pictures' folder with the ARGUMENTs, as the steps
# before have set it up, with XSCREENSAVER_WINDOW=$saverWindow where that is set. A background job
# of a script starts with SIGINT ignored; it is put back as a terminal would. A crash leaves no
# core file in the pictures' folder. Each program started is a show of the case's, numbered from 1
# in the order they started (see on).
launch() {
    # The desktop as the first start found it, for desktop-back.
    [ -n "$desktop" ] || desktop=$(desktopNow)
    ulimit -c 0
    (
        cd "$work"
        [ -z "$addressSpace" ] || ulimit -v $((addressSpace * 1024))
        for descriptor in $closed; do eval "exec $descriptor>&-"; done
        exec ${processors:+taskset -c $processors} env -u XSCREENSAVER_WINDOW \
            --default-signal=INT ${saverWindow:+XSCREENSAVER_WINDOW=$saverWindow} \
            ${preload:+"LD_LIBRARY_PATH=${fastClock%/*}" "LD_PRELOAD=$preload" FAST_CLOCK=4} \
            ${videoDriver:+SDL_VIDEODRIVER=$videoDriver} \
            ${runtimeDir:+"XDG_RUNTIME_DIR=$runtimeDir"} "$ovelin" "$@" ${libraryFolder:+"$libraryFolder"}
    ) >"$out" 2>"$err" &
    pid=$!
    showPid=$pid
    shows="$shows $pid"
}

# Starts the program, with no arguments.
step_launch() {
    saverWindow=
    launch
}

# Starts the program (see launch). HOW is nothing, for the dialog, which it waits for; an option
# that starts the show without it (--windowed, --fullscreen); or how a screensaver's hack is
# started, given the folder: window-id, in the window of the test's own by its id; root-env,
# --root with that window in XSCREENSAVER_WINDOW; root, on the root window, which becomes
# $window. A show in a given window is then looked for in it (see fitted).
step_start() {
    saverWindow=
    [ -z "${1:-}" ] || screenBefore=$("$probe" screen) || fail "no screen to look at"
    case ${1:-} in
    window-id) set -- --window-id "$window" "$work" ;;
    root-env)
        set -- --root "$work"
        saverWindow=$window
        ;;
    root)
        set -- -root "$work"
        window=$("$probe" root)
        ;;
    esac
    launch "$@"
    case ${1:-} in
    '') findDialog ;;
    --window-id | --root | -root) fitted ;;
    *) monitorSize ;;
    esac
}

# The steps from here on are about show NUMBER, in the order they started.
step_on() {
    pid=$(echo $shows | cut -d' ' -f"$1")
    showPid=$pid
}

# From here on, whether a window titled as the program's WHAT (show, dialog, box) is ever made
# (see unseen).
step_watch() {
    eval "title=\$${1}Title"
    "$probe" watch "$title" 60 >"$work/watch-$1.txt" &
    eval "watcher_$1=$!"
    watchers="$watchers $!"
    within 10 grep -q watching "$work/watch-$1.txt" || fail "the watcher did not start"
}

# No window titled as the program's WHAT was made from the watch until now.
step_unseen() {
    eval "watcher=\$watcher_$1"
    kill -TERM $watcher
    wait $watcher
    grep -q unseen "$work/watch-$1.txt" || fail "a window of the $1's title was made"
}

# From here on, every time a window titled as the dialog is mapped (see dialog-mapped-once).
step_watch_dialog_maps() {
    "$probe" maps "$dialogTitle" >"$work/maps.txt" &
    mapsWatcher=$!
    within 10 grep -q watching "$work/maps.txt" || fail "the watcher did not start"
}

# No session bus was launched for the show: libdbus's autolaunch leaves an unmapped window of
# its own on the display, holding the bus's address, for as long as the display lives.
step_no_bus_launched() {
    ! "$probe" holding _DBUS_SESSION_BUS_ADDRESS || fail "a session bus was launched for the show"
}
