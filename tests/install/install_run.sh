#!/bin/sh
# install_run.sh CASE CMAKE CPACK BUILD_DIR X_PROBE EXEC_ARGUMENTS SOURCE_DIR WORKDIR: installs
# what BUILD_DIR built into a scratch prefix in WORKDIR, whose path is long and has spaces, quotes, a dollar sign and letters
# beyond ASCII, and checks one side of it:
#  files       what is installed: the program, the menu entry, the icons, the man page, the
#              software centres' entry, the licence, the demo pictures, the program as
#              xscreensaver's hack with its settings and the screensaver's entry;
#  package     the .deb that cpack makes: lintian finds nothing in it, its binary is hardened,
#              its dependencies and the paths its menu entry names;
#  elsewhere   the package the same whether made twice or built from another folder; with a
#              web home given, its Homepage and screenshots; root, then the user whose build it
#              is, installing from it;
#  menu_entry  the program started as the menu starts it, from the entry's Exec and Path, on the
#              X display in DISPLAY: the dialog, "Windowed", "Run", a demo picture on the
#              screen, Escape, status 0, and nothing written into the home folder;
#  screensaver an install into /usr/local, in a mount namespace of its own, then MATE's
#              screensaver and xscreensaver's settings dialog on the X display in DISPLAY: the
#              install links the hack and its settings where those look for them, MATE's shows the
#              demo pictures, and the settings dialog reads the hack's settings without a
#              complaint and previews it;
#  no_proc     the hack where /proc is not mounted, on the X display in DISPLAY: the demo
#              pictures on the root window.
# The checks of each case are in the *_checks.sh files beside this one.
set -eu
cmake=$2
cpack=$3
build=$4
probe=$5
execArguments=$6
source=$7
. "$(dirname "$0")/../support/desktop.sh"
newCase "$8"
# The case is the one named, whatever its folder is called.
case=$1
version=$(dpkg-parsechangelog -l "$source/dist/changelog" -SVersion)
releaseDate=$(date -u -d "$(dpkg-parsechangelog -l "$source/dist/changelog" -SDate)" +%F)

prefix="$work/an install prefix with spaces, 'quotes', \"double quotes\", \$dollars and ünïcödé"
id=org.ovelin.ovelin
entry=$prefix/share/applications/$id.desktop
pictures=$prefix/share/ovelin/pictures
hack=$prefix/libexec/xscreensaver/ovelin
sizes="32 48 64 128 256"
# Rendered as a reader sees them, in a terminal of 80 columns that shows every letter.
export LC_ALL=C.UTF-8 MANWIDTH=80

install() {
    "$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" 2>"$err" ||
        fail "cmake --install failed"
}

# entryValue ENTRY KEY: the value of KEY in the menu entry ENTRY.
entryValue() { "$execArguments" "$1" "$2"; }

# execArguments ENTRY: the arguments of the menu entry's Exec, one a line, as a desktop reads them
# (tests/support/exec_arguments.h); fails for a field code other than %% or a quote left open.
execArguments() { "$execArguments" "$1"; }

# checkQuiet WHAT FILE: FILE, a tool's report, is empty.
checkQuiet() {
    [ ! -s "$2" ] || fail "$1: $(cat "$2")"
}

for room in "$(dirname "$0")"/*_checks.sh; do . "$room"; done

case $case in
files)
    install
    checkFiles
    ;;
package) checkPackage ;;
elsewhere)
    checkReproducible
    checkWebHome
    checkRootThenUser
    ;;
menu_entry)
    install
    checkLauncher
    checkMenuEntry
    ;;
screensaver) checkScreensavers ;;
no_proc) checkWithoutProc ;;
*) fail "unknown case" ;;
esac
exit 0
