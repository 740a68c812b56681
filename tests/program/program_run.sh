#!/bin/sh
# program_run.sh OVELIN DEMO_PICTURES X_PROBE SEND_CLOSE_REQUEST FAST_CLOCK WORKDIR STEP...: runs
# the program on the X display in DISPLAY (see tests/support/with-display), in WORKDIR with the
# demo pictures, and takes the STEPs in order: each works the program as a user would (xdotool,
# wmctrl) or looks at the screen (x_probe, xprop) and fails the case when it finds what it looks
# for missing. A step is a name, with an argument after a colon where it takes one; the steps are
# the functions step_NAME below. After the last step, nothing may have been printed on stdout.
set -eu
ovelin=$1
demoPictures=$2
probe=$3
sendClose=$4
fastClock=$5
work=$6
shift 6
case=$(basename "$work")
rm -rf "$work"
mkdir -p "$work"
out=$work/out.txt
err=$work/err.txt
pid=
shows=
panel=
mapsWatcher=
ownWindow=
saver=
saverHome=
watchers=
preload=
videoDriver=
runtimeDir=
closed=
addressSpace=
processors=
desktop=

. "$(dirname "$0")/../support/desktop.sh"

"$demoPictures" "$work"
cleanUp() {
    # xscreensaver takes its own processes down with it.
    [ -z "$saver" ] || kill $saver 2>/dev/null || true
    for process in $shows "$ownWindow" $watchers; do
        [ -z "$process" ] || kill -9 $process 2>/dev/null || true
    done
    for helper in $panel $mapsWatcher; do kill $helper 2>/dev/null; done
    [ -z "$saverHome" ] || rm -rf "$saverHome"
    [ -z "$runtimeDir" ] || rm -rf "$runtimeDir"
    true
}
trap cleanUp EXIT

running() { kill -0 $pid 2>/dev/null; }

# ended SECONDS WHAT: waits at most SECONDS for the program to end and sets $status to its exit
# status.
ended() {
    within "$1" eval '! running' || fail "still running $1 s after $2"
    status=0
    wait $pid || status=$?
    pid=
}

# --- Before the program starts.

# The pictures' folder without ImageN.jpg.
step_without() { rm "$work/Image$1.jpg"; }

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
            ${runtimeDir:+"XDG_RUNTIME_DIR=$runtimeDir"} "$ovelin" "$@"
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
        window=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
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

# --- The launch dialog.

# The dialog was mapped once, at its size and with its hints: no window came and went before it.
step_dialog_mapped_once() {
    within 10 grep -q "^$dialogWidth $dialogHeight Ovelin\$" "$work/maps.txt" ||
        fail "the dialog was not mapped at its size with its class: $(cat "$work/maps.txt")"
    [ "$(grep -c -v watching "$work/maps.txt")" = 1 ] ||
        fail "more than one dialog mapped: $(grep -v watching "$work/maps.txt" | tr '\n' ';')"
}

step_click() { click "$1"; }

# Run, and the dialog is gone from the server and the window manager's list before the display
# window exists.
step_run() {
    click run
    "$probe" alone "$showTitle" "$dialogTitle" 10 ||
        fail "the launch dialog was still there when the display window was made"
}

step_close_dialog() { "$sendClose" "$dialog"; }

# The dialog's client area is centred on the monitor the program's windows go on.
step_dialog_centred() {
    checkGeometry "$dialog" $((monitorX + (screenWidth - dialogWidth) / 2)) \
        $((monitorY + (screenHeight - dialogHeight) / 2)) $dialogWidth $dialogHeight
}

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

# --- The display window.

# The display window on the screen, on the monitor the program's windows go on: its drawing area
# centred, at the top left corner, or over the whole monitor (screen); sets $window and, for the
# drawing area, its corner ($x and $y) and the size it is shown at ($across and $down). A show
# drawn as a Wayland window (wayland-screen) has no X window: it covers the whole monitor.
step_window() {
    if [ "$1" = wayland-screen ]; then
        window=
        "$probe" gone "$showTitle" 0 || fail "the show has an X window"
        fittedInto $monitorX $monitorY $screenWidth $screenHeight
        return
    fi
    window=$("$probe" find "$showTitle" 10) || fail "no display window"
    case $1 in
    centred) checkGeometry "$window" $((monitorX + (screenWidth - showWidth) / 2)) \
        $((monitorY + (screenHeight - showHeight) / 2)) $showWidth $showHeight ;;
    corner) checkGeometry "$window" $monitorX $monitorY $showWidth $showHeight ;;
    screen) checkGeometry "$window" $monitorX $monitorY $screenWidth $screenHeight ;;
    esac
    fitted
}

# The window manager is asked, as its user would ask it, to place the display window at X,Y with
# the size WIDTHxHEIGHT (resized-by-wm:X,Y,WIDTHxHEIGHT), to make it full screen
# (fullscreen-by-wm) or to maximise it (maximised-by-wm); one that obeys whatever the window's
# fixed size says gives it another size. Once it has, the drawing area's place is set as fitted
# does.
step_resized_by_wm() {
    set -- $(echo "$1" | tr ,x '  ')
    changedSize wmctrl -i -r "$window" -e "0,$1,$2,$3,$4"
}
step_fullscreen_by_wm() { changedSize wmctrl -i -r "$window" -b add,fullscreen; }
step_maximised_by_wm() { changedSize wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz; }

# changedSize REQUEST...: makes the request until the window has another size than the drawing
# area's (a window manager that has not taken the window in hand yet may let a request pass).
changedSize() {
    request="$*"
    within 10 eval '$request; [ "$("$probe" geometry "$window" | cut -d" " -f3-)" != "$showWidth $showHeight" ]' ||
        fail "the window manager kept the size: $("$probe" geometry "$window")"
    fitted
}

# The show's Wayland window (SDL_VIDEODRIVER=wayland) in the compositor's scene, WIDTHxHEIGHT.
step_wayland_window() {
    wanted=$1
    within 10 eval '[ "$(waylandWindowSize)" = "$wanted" ]' ||
        fail "the show's Wayland window is '$(waylandWindowSize)', not $wanted"
}

# waylandWindowSize: the size of the show's view in weston's scene, WIDTHxHEIGHT; fails while
# there is none.
waylandWindowSize() {
    set -- $(weston-debug scene-graph 2>/dev/null | grep -A1 "role xdg_toplevel, .*top-level window '$showTitle'" |
        sed -n 's/.*position: (\(-*[0-9]*\), \(-*[0-9]*\)) -> (\(-*[0-9]*\), \(-*[0-9]*\)).*/\1 \2 \3 \4/p')
    [ $# = 4 ] && echo "$(($3 - $1))x$(($4 - $2))"
}

# Asks for the display window to be WIDTHxHEIGHT, the way a window manager that ignores the
# window's fixed size would; waits for that size and sets the drawing area's place as fitted does.
step_resize() {
    wanted="${1%x*} ${1#*x}"
    xdotool windowsize "$window" $wanted
    within 10 eval '[ "$("$probe" geometry "$window" | cut -d" " -f3-)" = "$wanted" ]' ||
        fail "not resized to $1"
    fitted
}

# What the window asks of a window manager: windowed, decorations and a fixed size; full screen,
# no decorations and above all others; the icon and the program's class in both.
step_look() {
    hasProperty "$window" "_NET_WM_ICON(CARDINAL) = .*Icon (32 x 32)" || fail "no icon"
    hasProperty "$window" 'WM_CLASS(STRING) = "ovelin", "Ovelin"' || fail "not of the class Ovelin"
    if [ "$1" = windowed ]; then
        hasProperty "$window" "program specified minimum size: 800 by 600" || fail "resizable"
        hasProperty "$window" "program specified maximum size: 800 by 600" || fail "resizable"
        # Functions: move, minimise, close; decorations: border, title, menu, minimise.
        hasProperty "$window" "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x2c, 0x3a," ||
            fail "not a captioned window with close and minimise only"
        ! hasProperty "$window" "_NET_WM_STATE_ABOVE" || fail "windowed but top-most"
    else
        hasProperty "$window" "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x20, 0x0," ||
            fail "full screen with a caption or border"
        hasProperty "$window" "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_ABOVE" ||
            fail "full screen but not top-most"
    fi
}

# What the window manager lets the user do with the windowed show: close and minimise, no
# maximise or resize.
step_closable_minimisable() {
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    echo "$actions" | grep -q CLOSE && echo "$actions" | grep -q MINIMIZE ||
        fail "not closable and minimisable: $actions"
    ! echo "$actions" | grep -q -e MAXIMIZE -e RESIZE || fail "resizable: $actions"
}

step_focus() { "$probe" focus "$showTitle" 10 || fail "the display window has not the keyboard"; }

# The show runs in the drawing area, on a picture of COLOUR (see showing).
step_show() { showing "$1"; }

# Once the show has gone past the picture that failed, the background is white behind the
# ribbons.
step_white_after() {
    "$probe" shows 60 $(region 0 1 800 6 red 0.1) $(region 0 586 800 10 white 0.5) ||
        fail "no white background behind the ribbons after the pictures that loaded"
}

# The show presents new frames. A frame starts only once the messages before it were dispatched,
# so what was sent before has been handled.
freshFrames() {
    "$probe" frames $x $y $across $down 2 10 || fail "no new frames"
}

step_pointer() {
    input mousemove $((x + across / 2)) $((y + down / 2))
    "$probe" cursor "$1" 10 || fail "pointer not $1"
}

# Keys other than Escape are swallowed: the show still presents frames after them.
step_other_keys() {
    input key a space Return F1 Up KP_Enter
    freshFrames
    running || fail "ended by a key other than Escape"
}

# A resize is refused: once the window manager has handled a later request, the size stands (where
# the window is, the window manager may change to fit the size asked for).
step_resize_refused() {
    wmctrl -i -r "$window" -e 0,-1,-1,1000,700
    wmctrl -i -r "$window" -b add,above
    within 10 hasProperty "$window" _NET_WM_STATE_ABOVE || fail "the window manager is not answering"
    found=$("$probe" geometry "$window")
    [ "${found#* * }" = "$showWidth $showHeight" ] || fail "resized to ${found#* * }"
    wmctrl -i -r "$window" -b remove,above
}

# Minimised and restored, the show goes on.
step_minimise_restore() {
    xdotool windowminimize "$window"
    within 10 hasProperty "$window" "window state: Iconic" || fail "not minimised"
    running || fail "ended when minimised"
    wmctrl -i -a "$window"
    within 10 hasProperty "$window" "window state: Normal" || fail "not restored"
    freshFrames
}

# The display runs in the mode WIDTHxHEIGHT (a real switch, where it is not the screen's first).
step_mode() {
    within 10 screenIs "$1 *" || fail "the display is at $("$probe" screen), not $1"
}

# A real switch of the show's monitor to 800 x 600, and the window manager knows the window as
# full screen.
step_switched() {
    step_monitor_switched
    within 10 hasProperty "$window" "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_FULLSCREEN" ||
        fail "not full screen to the window manager"
}

# The same for a window manager that knows nothing of full screen.
step_monitor_switched() {
    within 10 eval '"$probe" monitors | grep -q "^$monitorX $monitorY 800 600\$"' ||
        fail "the show's monitor is not at 800 x 600: $("$probe" monitors | tr '\n' ';')"
}

# The other monitor keeps its place and mode: "X Y WIDTH HEIGHT".
step_monitor_kept() {
    "$probe" monitors | grep -q "^$(echo "$1" | tr , ' ')\$" ||
        fail "no monitor $1 left: $("$probe" monitors | tr '\n' ';')"
}

step_above_panel() { "$probe" above "$window" "$(cat "$work/panel.txt")" || fail "below the panel"; }

# Another client destroys the display window: from then on the display refuses what the show asks
# of its window with X errors, which must neither end nor hang it: the show answers an end signal
# as before.
step_window_destroyed() {
    "$probe" destroy "$window"
    "$probe" gone "$showTitle" 10 || fail "the display window is still there"
    running || fail "ended by the X errors"
}

# The display closes the show's connection, as the X server does to a client killed with xkill:
# the program ends with status 1 and one line that says so (the desktop, where the mode was
# changed, is the guardian's to give back).
step_connection_killed() {
    xdotool windowkill "${window:-$dialog}"
    step_ends 1
    [ "$(wc -l <"$err")" = 1 ] && grep -q "^ovelin: lost the connection to the display$" "$err" ||
        fail "not one clear line"
}

# The show draws all of its drawing area, as large as the window shows it: its four corners come
# out of black, whatever the show's cycle has on the screen.
step_drawn_everywhere() {
    for corner in "$x $y" "$((x + across - 3)) $y" "$x $((y + down - 3))" \
        "$((x + across - 3)) $((y + down - 3))"; do
        set -- $corner
        "$probe" lit $(($1 + 1)) $(($2 + 1)) 10 >/dev/null || fail "nothing drawn at $1 $2"
    done
}

# A frame of the show on the screen.
step_lit() {
    "$probe" lit $((x + across / 2)) $((y + down / 2)) 10 >/dev/null || fail "no frame on the screen"
}

# COUNT display windows on the screen.
step_shows() {
    wanted=$1
    within 10 eval '[ "$("$probe" count "$showTitle")" = $wanted ]' ||
        fail "$("$probe" count "$showTitle") display windows, not $wanted"
}

# --- The display guardian.

# The guardian of the show, while it runs; its process id.
guardianOf() {
    pgrep -f "^ovelin --display-guardian $1\$"
}

# The show's guardian is killed; sets $guardian.
step_kill_guardian() {
    guardian=$(guardianOf $showPid) || fail "no guardian"
    kill -KILL $guardian
}

# A guardian that ended before its show leaves no zombie: the show waits for it.
step_guardian_reaped() {
    within 5 eval '! kill -0 $guardian 2>/dev/null' ||
        fail "the guardian is left as $(ps -o stat= -p $guardian) in the process table"
}

# Once the guardian of the show that ended has gone, the display is still in the mode the other
# show runs in.
step_mode_kept() {
    within 5 eval '! guardianOf $showPid >/dev/null' || fail "the guardian is left"
    screenIs '800x600 *' || fail "the display is at $("$probe" screen) while another show runs"
}

# The show's standard descriptors that were closed at its start, and its guardian's, are its
# own: on /dev/null.
step_streams_ours() {
    for process in $showPid $(guardianOf $showPid); do
        for descriptor in $closed; do
            [ "$(readlink /proc/$process/fd/$descriptor)" = /dev/null ] ||
                fail "descriptor $descriptor of $process is $(readlink /proc/$process/fd/$descriptor)"
        done
    done
}

# --- The warning box of a picture that failed.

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

step_no_second_box() { [ "$("$probe" count "$boxTitle")" = 0 ] || fail "a second warning box"; }

step_box_gone() { "$probe" gone "$boxTitle" 5 || fail "the warning box is left"; }

# No session bus was launched for the show: libdbus's autolaunch leaves an unmapped window of
# its own on the display, holding the bus's address, for as long as the display lives.
step_no_bus_launched() {
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
        ! xprop -id "$id" _DBUS_SESSION_BUS_ADDRESS | grep -q ' = ' ||
            fail "a session bus was launched for the show"
    done
}

# --- A screensaver's show.

# xscreensaver itself, as an unprivileged user (it will not run as root) in a home of its own,
# whose settings name the show, given the pictures' folder, as its only hack, in xscreensaver's
# OpenGL visual, with no fading and no lock. The show and its pictures are copied where that user
# can reach them, wherever the build lies. xscreensaver's log, the show's stderr among it, is
# what a failure prints.
step_xscreensaver() {
    saverHome=$(mktemp -d)
    mkdir "$saverHome/pictures"
    cp "$ovelin" "$saverHome/ovelin"
    cp "$work"/Image*.jpg "$saverHome/pictures/"
    cat >"$saverHome/.xscreensaver" <<EOF
mode: one
selected: 0
timeout: 1:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: GL: "Ovelin" $saverHome/ovelin --root $saverHome/pictures \n
EOF
    chown -R 65534:65534 "$saverHome"
    chmod 755 "$saverHome"
    err=$work/xscreensaver.txt
    asSaverUser xscreensaver -no-splash >"$err" 2>&1 &
    saver=$!
    within 10 asSaverUser xscreensaver-command -time >/dev/null 2>&1 || fail "xscreensaver is not up"
}

asSaverUser() {
    env HOME="$saverHome" setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}

# xscreensaver blanks the screen and starts the show in its window; sets $pid (the show's, which
# xscreensaver started), $window (xscreensaver's, as the show's environment names it) and where
# the drawing area lies in it (see fitted). The screen as it was before is kept for deactivate.
step_activate() {
    "$probe" snapshot "$work/screen-before" || fail "no snapshot of the screen"
    asSaverUser xscreensaver-command -activate >/dev/null || fail "xscreensaver refused -activate"
    within 10 eval 'pid=$(pgrep -f "^$saverHome/ovelin --root")' || fail "xscreensaver started no show"
    window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
    [ -n "$window" ] || fail "xscreensaver gave the show no window"
    fitted
}

# xscreensaver unblanks: the show has ended and the screen is as it was before the blanking.
step_deactivate() {
    asSaverUser xscreensaver-command -deactivate >/dev/null || fail "xscreensaver refused -deactivate"
    within 10 eval '! kill -0 $pid 2>/dev/null' || fail "the show still runs after the unblanking"
    pid=
    "$probe" same "$work/screen-before" 10 || fail "the screen is not as it was before the blanking"
}

# The screen keeps the size and millimetres it had before the program started, and no guardian
# runs: the display mode is left alone.
step_screen_kept() {
    [ "$("$probe" screen)" = "$screenBefore" ] ||
        fail "the screen is $("$probe" screen), not $screenBefore"
    ! pgrep -f "^ovelin --display-guardian $showPid\$" >/dev/null || fail "a guardian runs"
}

# The window the show was given is there and shown once the show has ended, not destroyed.
step_window_left() {
    xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' ||
        fail "the given window was not left as it was given"
}

# The picture N that failed is told in one line on stderr that names it and its folder.
step_says_reason() {
    [ "$(grep -c '^ovelin: ' "$err")" = 1 ] && grep -q "^ovelin: Image$1.jpg in $work: " "$err" ||
        fail "not one line that names Image$1.jpg"
}

# Given a window id that names no window: one clear line, status 1.
step_no_such_window() {
    status=0
    "$ovelin" --window-id 0x1ffffff0 "$work" >"$out" 2>"$err" || status=$?
    [ "$status" = 1 ] || fail "status $status, not 1"
    [ "$(wc -l <"$err")" = 1 ] && grep -q "there is no window 0x1ffffff0" "$err" ||
        fail "not one clear line"
}

# --- Endings.

# Ends the running show by ENDING (escape, close for the window manager's close, close-request
# for WM_DELETE_WINDOW sent to the display window, or a signal's name) and checks its status.
step_end() {
    case $1 in
    escape) input key Escape ;;
    close) wmctrl -c "$showTitle" ;;
    close-request) "$sendClose" "$window" ;;
    window-gone) kill $ownWindow ;;
    *) kill -"$1" $pid ;;
    esac
    ended 5 "$1"
    case $1 in
    escape | close | close-request | window-gone | INT | TERM | HUP) expected=0 ;;
    SEGV) expected=139 ;;
    ABRT) expected=134 ;;
    BUS) expected=135 ;;
    FPE) expected=136 ;;
    ILL) expected=132 ;;
    KILL) expected=137 ;;
    esac
    [ "$status" = "$expected" ] || fail "status $status after $1, not $expected"
}

# The program ends by itself with STATUS.
step_ends() {
    ended 10 "what went before"
    [ "$status" = "$1" ] || fail "status $status, not $1"
}

# No OpenGL: one line on stderr that says so and names GLX.
step_says_no_opengl() {
    [ "$(wc -l <"$err")" = 1 ] && grep -q "OpenGL.*GLX" "$err" || fail "not one clear line"
}

# Too little memory: one line on stderr that says so and names the limit.
step_says_not_enough_memory() {
    [ "$(wc -l <"$err")" = 1 ] && grep -q "not enough memory.*$addressSpace MB (ulimit -v)" "$err" ||
        fail "not one clear line"
}

step_nothing_said() { [ ! -s "$err" ] || fail "printed on stderr"; }

step_no_window_left() { [ "$("$probe" count "$showTitle")" = 0 ] || fail "a display window is left"; }

# screenIs PATTERN: the screen's size and millimetres ("1024x768 270x203") match PATTERN.
screenIs() {
    case $("$probe" screen) in $1) return 0 ;; esac
    return 1
}

# The user sets the screen to WIDTHxHEIGHT by hand.
step_by_hand() { xrandr -s "$1" && step_mode "$1"; }

# desktopNow: the screen's size and millimetres and each monitor's place and mode, on one line.
desktopNow() { echo $("$probe" screen; "$probe" monitors); }

# The screen as it is now is the desktop's own, which desktop-back looks for (and not the screen
# the first start found).
step_remember_desktop() { desktop=$(desktopNow); }

# The desktop as the program found it: the screen's own size and millimetres and every monitor's
# place and mode within a second, no guardian and no window of the program left.
step_desktop_back() {
    within 1 eval '[ "$(desktopNow)" = "$desktop" ]' ||
        fail "screen $(desktopNow) a second after the end, not $desktop"
    for show in $shows; do
        within 5 eval '! guardianOf $show >/dev/null' || fail "the guardian is left"
    done
    "$probe" gone "$showTitle" 5 || fail "a display window is left"
}

# With no display to open, one clear line and status 1.
step_no_display() { checkNoDisplay "$ovelin"; }

runSteps "$@"
[ ! -s "$out" ] || fail "printed on stdout"
exit 0
