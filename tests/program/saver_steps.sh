# A screensaver's show: under xscreensaver, or in a window it is given.
# Sourced by program_run.sh, whose variables and helpers (and desktop.sh's) the steps use.

# xscreensaver itself, as an unprivileged user (it will not run as root) in a home of its own,
# whose settings name the show as its only hack, in xscreensaver's OpenGL visual, with no fading
# and no lock. The show is copied where that user can reach it, wherever the build lies, as an
# install lays it out (bin/ovelin, its demo pictures in share/ovelin/pictures). FORM is how the
# pictures' folder reaches the show, as xscreensaver and its settings dialog hand it over:
#   given            (the default) --root ~/pictures with the ~ expanded, as a shell would
#   tilde            --root --folder ~/pictures, the ~ left for the program, as xscreensaver passes it
#   chosen-file      --root --folder ~/pictures/Image1.jpg, the file the settings' chooser gives
#   image-directory  --root, and imageDirectory: ~/pictures in ~/.xscreensaver
#   none             --root alone: the demo pictures installed with the show
# Only the folder the form names holds the pictures, so that a show of any other comes out white.
# xscreensaver's log, the show's stderr among it, is what a failure prints.
step_xscreensaver() {
    saverHome=$(mktemp -d)
    mkdir -p "$saverHome/bin" "$saverHome/share/ovelin/pictures" "$saverHome/pictures"
    cp "$ovelin" "$saverHome/bin/ovelin"
    setting=
    shown=pictures
    case ${1:-given} in
    given) hackArguments="--root $saverHome/pictures" ;;
    tilde) hackArguments='--root --folder ~/pictures' ;;
    chosen-file) hackArguments='--root --folder ~/pictures/Image1.jpg' ;;
    image-directory) hackArguments=--root setting='imageDirectory:	~/pictures' ;;
    none) hackArguments=--root shown=share/ovelin/pictures ;;
    *) fail "no such form of the folder: $1" ;;
    esac
    cp "$work"/Image*.jpg "$saverHome/$shown/"
    cat >"$saverHome/.xscreensaver" <<EOF
mode: one
selected: 0
timeout: 1:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
$setting
programs: GL: "Ovelin" $saverHome/bin/ovelin $hackArguments \n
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
    within 10 eval 'pid=$(pgrep -f "^$saverHome/bin/ovelin --root")' || fail "xscreensaver started no show"
    # With the arguments as its settings have them.
    started=$(tr '\0' ' ' <"/proc/$pid/cmdline")
    [ "$started" = "$saverHome/bin/ovelin $hackArguments " ] || fail "xscreensaver started '$started'"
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

# The show told of no picture that failed.
step_no_failure_told() { ! grep '^ovelin: ' "$err" || fail "the show told of a failure"; }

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

# A window of the test's own over the band left of the drawing area, then gone: the server paints
# the band in the given window's grey, and the show, which presents only what changes, presents the
# whole window again, black there once more.
step_uncovered() {
    rm -f "$work/cover.txt"
    "$probe" window "${x}x$down" >"$work/cover.txt" &
    cover=$!
    within 10 test -s "$work/cover.txt" || fail "no window over the band"
    kill $cover
    wait $cover 2>/dev/null || true
    "$probe" shows 10 "0,$y,$x,$down,black,0.99" || fail "the band stays as the window over it left it"
}

# Given a window id that names no window: one clear line, status 1.
step_no_such_window() {
    status=0
    "$ovelin" --window-id 0x1ffffff0 "$work" >"$out" 2>"$err" || status=$?
    [ "$status" = 1 ] || fail "status $status, not 1"
    [ "$(wc -l <"$err")" = 1 ] && grep -q "there is no window 0x1ffffff0" "$err" ||
        fail "not one clear line"
}
