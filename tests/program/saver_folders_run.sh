#!/bin/sh
# saver_folders_run.sh OVELIN DEMO_PICTURES X_PROBE WORKDIR FORM: the show as xscreensaver's only
# hack, on the X display in DISPLAY (see tests/support/with-display), with its pictures' folder
# given in one of the forms xscreensaver and its settings dialog hand over:
#   tilde            --folder ~/pictures, the ~ left for the program, as xscreensaver passes it
#   chosen-file      --folder ~/pictures/Image1.jpg, a file, as the settings dialog's chooser gives
#   image-directory  no folder, and imageDirectory: ~/pictures in ~/.xscreensaver
#   none             no folder and no imageDirectory: the demo pictures installed with the show
# The folder the form names holds the demo pictures, every other one none, so that a show of any
# other folder comes out white: xscreensaver blanks the screen, the show draws in its window the
# named folder's first picture below hanging ribbons, tells no failure, and ends at the unblanking.
set -eu
ovelin=$1
demoPictures=$2
probe=$3
work=$4
form=$5
case=$(basename "$work")
rm -rf "$work"
mkdir -p "$work"
err=$work/xscreensaver.txt
saver=
saverHome=

. "$(dirname "$0")/../support/desktop.sh"

cleanUp() {
    # xscreensaver takes its own processes down with it.
    [ -z "$saver" ] || kill $saver 2>/dev/null || true
    [ -z "$saverHome" ] || rm -rf "$saverHome"
}
trap cleanUp EXIT

# xscreensaver will not run as root: an unprivileged user, in a home of its own where the show, its
# demo pictures (where the program's folder says they are installed) and the folders lie.
asSaverUser() {
    env HOME="$saverHome" setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
saverHome=$(mktemp -d)
mkdir -p "$saverHome/bin" "$saverHome/share/ovelin/pictures" "$saverHome/pictures"
cp "$ovelin" "$saverHome/bin/ovelin"
setting=
case $form in
tilde) arguments='--folder ~/pictures' shown=pictures ;;
chosen-file) arguments='--folder ~/pictures/Image1.jpg' shown=pictures ;;
image-directory) arguments= setting='imageDirectory:	~/pictures' shown=pictures ;;
none) arguments= shown=share/ovelin/pictures ;;
*) fail "unknown form $form" ;;
esac
"$demoPictures" "$saverHome/$shown"
# The chooser names a file that is there.
[ "$form" != chosen-file ] || [ -f "$saverHome/pictures/Image1.jpg" ] || fail "no file to choose"
cat >"$saverHome/.xscreensaver" <<END
mode: one
selected: 0
timeout: 1:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
$setting
programs: GL: "Ovelin" $saverHome/bin/ovelin --root $arguments \\n
END
chown -R 65534:65534 "$saverHome"
chmod 755 "$saverHome"
asSaverUser xscreensaver -no-splash >"$err" 2>&1 &
saver=$!
within 10 asSaverUser xscreensaver-command -time >/dev/null 2>&1 || fail "xscreensaver is not up"

# Blanked: the show xscreensaver started, with the arguments as written, in xscreensaver's
# window.
"$probe" snapshot "$work/screen-before" || fail "no snapshot of the screen"
asSaverUser xscreensaver-command -activate >/dev/null || fail "xscreensaver refused -activate"
within 10 eval 'pid=$(pgrep -f "^$saverHome/bin/ovelin --root")' || fail "xscreensaver started no show"
started=$(tr '\0' ' ' <"/proc/$pid/cmdline")
[ "$started" = "$saverHome/bin/ovelin --root ${arguments:+$arguments }" ] ||
    fail "xscreensaver started '$started'"
window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$window" ] || fail "xscreensaver gave the show no window"
fitted
showing sunset
! grep '^ovelin: ' "$err" || fail "the show told of a failure"

asSaverUser xscreensaver-command -deactivate >/dev/null || fail "xscreensaver refused -deactivate"
within 10 eval '! kill -0 $pid 2>/dev/null' || fail "the show still runs after the unblanking"
"$probe" same "$work/screen-before" 10 || fail "the screen is not as it was before the blanking"
exit 0
