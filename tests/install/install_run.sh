#!/bin/sh
# install_run.sh CASE CMAKE CPACK BUILD_DIR X_PROBE SOURCE_DIR WORKDIR: installs what BUILD_DIR built into a
# scratch prefix in WORKDIR, whose path is long and has spaces, quotes, a dollar sign and letters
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
#  screensaver xscreensaver's settings dialog, on the X display in DISPLAY, with the hack as
#              installed: it reads the hack's settings without a complaint, and its preview of
#              the hack shows the demo pictures.
set -eu
case=$1
cmake=$2
cpack=$3
build=$4
probe=$5
source=$6
work=$7
rm -rf "$work"
mkdir -p "$work"
err=$work/err.txt
pid=
version=$(dpkg-parsechangelog -l "$source/dist/changelog" -SVersion)
releaseDate=$(date -u -d "$(dpkg-parsechangelog -l "$source/dist/changelog" -SDate)" +%F)

. "$(dirname "$0")/../support/desktop.sh"

prefix="$work/an install prefix with spaces, 'quotes', \"double quotes\", \$dollars and ünïcödé"
id=org.ovelin.ovelin
entry=$prefix/share/applications/$id.desktop
pictures=$prefix/share/ovelin/pictures
hack=$prefix/libexec/xscreensaver/ovelin
saverEntry=$prefix/share/applications/screensavers/ovelin.desktop
saverSettings=$prefix/share/xscreensaver/config/ovelin.xml
sizes="32 48 64 128 256"
# Rendered as a reader sees them, in a terminal of 80 columns that shows every letter.
export LC_ALL=C.UTF-8 MANWIDTH=80

install() {
    "$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" 2>"$err" ||
        fail "cmake --install failed"
}

# The value of KEY in the menu entry $1.
entryValue() {
    sed -n "s/^$2=//p" "$1"
}

# The arguments of the menu entry $1's Exec, one a line, read as the Desktop Entry rules say: the
# value's escapes, then words split at spaces outside double quotes, in which a backslash takes
# the next character as it is. A field code other than %% fails.
execArguments() {
    entryValue "$1" Exec | awk '{
        value = ""
        for (i = 1; i <= length($0); i++) {
            c = substr($0, i, 1)
            if (c == "\\") {
                c = substr($0, ++i, 1)
                c = c == "s" ? " " : c == "n" ? "\n" : c == "t" ? "\t" : c == "r" ? "\r" : c
            }
            value = value c
        }
        word = ""; quoted = 0; any = 0
        for (i = 1; i <= length(value); i++) {
            c = substr(value, i, 1)
            if (quoted && c == "\\") { word = word substr(value, ++i, 1); continue }
            if (c == "\"") { quoted = !quoted; any = 1; continue }
            if (!quoted && c == " ") { if (any) print word; word = ""; any = 0; continue }
            if (c == "%" && substr(value, ++i, 1) != "%") exit 1
            word = word c; any = 1
        }
        if (any) print word
        exit quoted
    }'
}

# checkQuiet WHAT FILE: FILE, a tool's report, is empty.
checkQuiet() {
    [ ! -s "$2" ] || fail "$1: $(cat "$2")"
}

# checkMetainfo ROOT: the software centres' entry under ROOT (a prefix) is valid to the last
# pedantic note, and names the menu entry beside it.
checkMetainfo() {
    metainfo=$1/share/metainfo/$id.metainfo.xml
    appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$work/appstream.txt" 2>&1 ||
        fail "the metainfo is not valid: $(cat "$work/appstream.txt")"
    ! grep -q '^[EWIP]:' "$work/appstream.txt" ||
        fail "appstreamcli notes: $(cat "$work/appstream.txt")"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    [ -s "$1/share/applications/$id.desktop" ] || fail "no menu entry $id.desktop beside the metainfo"
    grep -q "<release version=\"$version\" date=\"$releaseDate\"" "$metainfo" ||
        fail "the metainfo's release is not the changelog's $version of $releaseDate"
}

# checkScreensaver PREFIX HACK: the hack under PREFIX is a link to the program there, a path
# relative to where it lies; the screensaver's entry starts it with --root (the show in the window
# the screensaver names) and is valid; its settings are well-formed and name it with its label.
checkScreensaver() {
    [ -L "$1/libexec/xscreensaver/ovelin" ] || fail "no hack in libexec/xscreensaver"
    [ "$(readlink "$1/libexec/xscreensaver/ovelin")" = ../../bin/ovelin ] ||
        fail "the hack is not a link to the program beside it: $(readlink "$1/libexec/xscreensaver/ovelin")"
    desktop-file-validate "$1/share/applications/screensavers/ovelin.desktop" >"$work/validate.txt" 2>&1 ||
        fail "the screensaver's entry is not valid: $(cat "$work/validate.txt")"
    execArguments "$1/share/applications/screensavers/ovelin.desktop" >"$work/exec.txt"
    printf '%s\n' "$2" --root | cmp -s - "$work/exec.txt" ||
        fail "the screensaver's entry does not start the hack with --root: $(cat "$work/exec.txt")"
    [ "$(entryValue "$1/share/applications/screensavers/ovelin.desktop" TryExec)" = "$2" ] ||
        fail "the screensaver's entry does not try the hack"
    xmllint --noout "$1/share/xscreensaver/config/ovelin.xml" 2>"$work/xmllint.txt" ||
        fail "the hack's settings are not well-formed: $(cat "$work/xmllint.txt")"
    grep -q '<screensaver name="ovelin" _label="Ovelin" gl="yes">' "$1/share/xscreensaver/config/ovelin.xml" ||
        fail "the hack's settings do not name it"
}

# checkManPage PAGE PICTURES LINT_LEVEL: the man page in section 1 renders without a warning,
# names the demo pictures' folder whole, and mandoc finds nothing at LINT_LEVEL or above.
checkManPage() {
    gzip -t "$1" || fail "the man page is not gzip'ed"
    man --warnings -l "$1" >"$work/man.txt" 2>"$work/man_err.txt" || fail "the man page does not render"
    checkQuiet "man warns" "$work/man_err.txt"
    grep -q "^OVELIN(1) .* OVELIN(1)\$" "$work/man.txt" || fail "the man page is not in section 1"
    grep -q " $releaseDate .*OVELIN(1)\$" "$work/man.txt" || fail "the man page is not dated $releaseDate"
    for heading in SYNOPSIS OPTIONS "EXIT STATUS" ENVIRONMENT FILES AUTHORS COPYRIGHT "SEE ALSO"; do
        grep -q "^$heading\$" "$work/man.txt" || fail "the man page has no $heading"
    done
    for variable in DISPLAY XSCREENSAVER_WINDOW SDL_VIDEODRIVER; do
        grep -q "^       $variable\$" "$work/man.txt" || fail "ENVIRONMENT does not name $variable"
    done
    grep -q "ovelin \[--fullscreen | --windowed\] \[--order ORDER\] \[FOLDER\]" "$work/man.txt" ||
        fail "no synopsis in the man page"
    grep -q -- "-h, --help" "$work/man.txt" || fail "the man page does not name -h"
    for option in --fullscreen --windowed "-root, --root" "-window-id, --window-id ID" \
        "--folder FOLDER"; do
        grep -qxF -- "       $option" "$work/man.txt" || fail "the man page does not name $option"
    done
    grep -qx "   As a screensaver" "$work/man.txt" || fail "the man page does not tell of the screensaver"
    # A path is printed whole, on a line of its own, however long: a reader copies it.
    grep -qxF "              $2" "$work/man.txt" || fail "the man page does not name $2 whole"
    mandoc -T lint -W "$3" "$1" >"$work/mandoc.txt" 2>&1 || true
    checkQuiet "mandoc -T lint" "$work/mandoc.txt"
}

checkFiles() {
    [ -x "$prefix/bin/ovelin" ] || fail "no program"
    for i in 1 2 3 4 5; do
        [ -s "$pictures/Image$i.jpg" ] || fail "no demo picture Image$i.jpg"
    done

    desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || {
        cat "$work/validate.txt" >&2
        fail "the menu entry is not valid"
    }
    execArguments "$entry" >"$work/exec.txt" || fail "Exec cannot be read: $(entryValue "$entry" Exec)"
    printf '%s\n' "$prefix/bin/ovelin" "$pictures" | cmp -s - "$work/exec.txt" ||
        fail "Exec does not start the installed program on the demo pictures: $(cat "$work/exec.txt")"
    [ "$(entryValue "$entry" StartupWMClass)" = Ovelin ] || fail "StartupWMClass not Ovelin"
    icon=$(entryValue "$entry" Icon)

    # Each size is the 32 x 32 icon scaled up with the nearest pixel: the same colours, no
    # blend of two; a whole multiple of 32 is each pixel made a square.
    small=$prefix/share/icons/hicolor/32x32/apps/$icon.png
    [ "$(convert "$small" -format '%[hex:p{5,0}]' info:)" = C81010FF ] ||
        fail "the 32 x 32 icon does not show the icon's colours"
    colours=$(identify -format %k "$small")
    for size in $sizes; do
        png=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
        [ -s "$png" ] || fail "no $size x $size icon $icon.png"
        [ "$(identify -format '%w %h' "$png")" = "$size $size" ] || fail "$png not $size x $size"
        [ "$(identify -format %k "$png")" = "$colours" ] ||
            fail "the $size x $size icon has other colours than the icon"
        [ $((size % 32)) = 0 ] || continue
        convert "$small" -sample "${size}x$size" "$work/scaled.png"
        differing=$(compare -metric AE "$png" "$work/scaled.png" null: 2>&1) || true
        [ "$differing" = 0 ] || fail "the $size x $size icon differs from the icon made larger"
    done

    # The page's source has a line as long as the path: all but style notes.
    checkManPage "$prefix/share/man/man1/ovelin.1.gz" "$pictures" warning
    grep -qxF "              $hack" "$work/man.txt" || fail "the man page does not name $hack whole"
    checkMetainfo "$prefix"
    checkScreensaver "$prefix" "$hack"
    cmp -s "$prefix/share/doc/ovelin/copyright" "$source/dist/copyright" ||
        fail "no copyright file"
    zcat "$prefix/share/doc/ovelin/changelog.gz" | cmp -s - "$source/dist/changelog" ||
        fail "no changelog"
    grep -q "^Copyright (c) 2026 Ovelin developers\$" "$source/LICENSE" || fail "no licence"
}

# makePackage BUILD OUT: the .deb that cpack makes of BUILD, in OUT; its path in $deb.
makePackage() {
    "$cpack" -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2.txt" 2>"$err" || fail "cpack failed"
    deb=$(ls "$2"/ovelin_*.deb)
}

# The package as Debian would take it: lintian, to its pedantic notes, finds nothing; the binary
# has the hardening dpkg-buildflags asks for; Depends names the libraries the program is linked
# with, found by dpkg-shlibdeps; its files are those of a /usr install.
checkPackage() {
    makePackage "$build" "$work/package"
    lintian --display-info --pedantic "$deb" >"$work/lintian.txt" 2>&1 || true
    ! grep -q '^[EWIPX]: ' "$work/lintian.txt" || fail "lintian: $(cat "$work/lintian.txt")"
    dpkg-deb -x "$deb" "$work/unpacked"
    binary=$work/unpacked/usr/bin/ovelin
    [ -x "$binary" ] || fail "no /usr/bin/ovelin in the package"
    readelf -d "$binary" | grep -q 'FLAGS.*BIND_NOW' || fail "the binary does not bind now"
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "the binary has no read-only relocations"
    readelf --dyn-syms -W "$binary" >"$work/symbols.txt"
    grep -q ' __stack_chk_fail' "$work/symbols.txt" || fail "the binary has no stack protector"
    grep -Eq ' __[a-z]+_chk' "$work/symbols.txt" || fail "the binary calls no fortified function"

    depends=$(dpkg-deb -f "$deb" Depends)
    # One package name a line, alternatives included.
    echo "$depends" | tr ',|' '\n\n' | awk '{ print $1 }' >"$work/depends.txt"
    for library in libsdl2-2.0-0 libfltk1.3 libjpeg62-turbo libpixman-1-0 libgl1 libglu1-mesa \
        libsystemd0 libx11-6 libxrandr2 libstdc++6 libc6; do
        grep -qxF "$library" "$work/depends.txt" || fail "Depends lacks $library: $depends"
    done
    usr=$work/unpacked/usr
    execArguments "$usr/share/applications/$id.desktop" >"$work/exec.txt"
    printf '%s\n' /usr/bin/ovelin /usr/share/ovelin/pictures | cmp -s - "$work/exec.txt" ||
        fail "the package's menu entry does not start /usr/bin/ovelin on /usr/share/ovelin/pictures"
    checkManPage "$usr/share/man/man1/ovelin.1.gz" /usr/share/ovelin/pictures style
    grep -qxF "              /usr/libexec/xscreensaver/ovelin" "$work/man.txt" ||
        fail "the package's man page does not name /usr/libexec/xscreensaver/ovelin"
    checkMetainfo "$usr"
    checkScreensaver "$usr" /usr/libexec/xscreensaver/ovelin
    [ "$(dpkg-deb -f "$deb" Suggests)" = xscreensaver ] || fail "the package does not suggest xscreensaver"
    for size in $sizes; do
        [ -s "$usr/share/icons/hicolor/${size}x$size/apps/ovelin.png" ] ||
            fail "no $size x $size icon in the package"
    done
}

# The same source gives the same package, byte for byte: cpack twice on one build, and once on a
# build of its own, configured with the first one's flags from a clone at a path that is long,
# has spaces and letters beyond ASCII (a link to the source stands for the clone), into a build
# folder of the same kind, and built from the program's targets alone.
checkElsewhere() {
    makePackage "$build" "$work/first"
    first=$deb
    makePackage "$build" "$work/second"
    cmp "$first" "$deb" >"$work/cmp.txt" 2>&1 || fail "two packages of one build differ: $(cat "$work/cmp.txt")"
    place="$work/a clone in a folder whose name is long, has spaces and ünïcödé letters"
    mkdir -p "$place"
    ln -s "$source" "$place/ovelin"
    elsewhere="$place/ovelin build"
    # The first build's compilers, flags and what the package names.
    names='CPPFLAGS\|CMAKE_BUILD_TYPE\|CMAKE_C_COMPILER\|CMAKE_CXX_COMPILER\|CMAKE_[A-Z_]*FLAGS'
    names="$names\\|CPACK_PACKAGE_CONTACT\\|OVELIN_HOMEPAGE\\|OVELIN_SCREENSHOTS_URL"
    sed -n "s/^\\($names\\):[A-Z]*=\\(.*\\)/-D\\1=\\2/p" "$build/CMakeCache.txt" >"$work/flags.txt"
    set --
    while IFS= read -r flag; do set -- "$@" "$flag"; done <"$work/flags.txt"
    "$cmake" -S "$place/ovelin" -B "$elsewhere" -DBUILD_TESTING=OFF "$@" >"$work/configure.txt" 2>"$err" ||
        fail "the clone elsewhere does not configure"
    "$cmake" --build "$elsewhere" --parallel 2 >"$work/build.txt" 2>"$err" ||
        fail "the clone elsewhere does not build"
    makePackage "$elsewhere" "$work/elsewhere"
    cmp "$first" "$deb" >"$work/cmp.txt" 2>&1 ||
        fail "the package built elsewhere differs: $(cat "$work/cmp.txt")"

    # With a web home, the package names it and the metainfo shows the screenshots from it.
    home=https://ovelin.example.org
    "$cmake" -DOVELIN_HOMEPAGE=$home -DOVELIN_SCREENSHOTS_URL=$home/docs "$elsewhere" \
        >"$work/configure.txt" 2>"$err" || fail "the clone elsewhere does not configure with a web home"
    makePackage "$elsewhere" "$work/web_home"
    [ "$(dpkg-deb -f "$deb" Homepage)" = $home ] || fail "the package does not name its home page"
    dpkg-deb -x "$deb" "$work/web_home/unpacked"
    checkMetainfo "$work/web_home/unpacked/usr"
    for picture in frame dialog; do
        grep -qF "<image>$home/docs/$picture.png</image>" \
            "$work/web_home/unpacked/usr/share/metainfo/$id.metainfo.xml" ||
            fail "the metainfo shows no $picture.png from the web home"
    done

    # Installed by root and then by the user whose build it is, who then removes it: only root
    # can play both, here with nobody as the user.
    [ "$(id -u)" = 0 ] || return 0
    asUser() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    chown 65534:65534 "$place"
    chown -R 65534:65534 "$elsewhere"
    "$cmake" --install "$elsewhere" --prefix "$work/root's prefix" >"$work/install.txt" 2>"$err" ||
        fail "root cannot install"
    # Nothing but CMake's own list of what it installed.
    written=$(find "$elsewhere" -user 0 ! -path "$elsewhere/install_manifest.txt")
    [ -z "$written" ] || fail "root's install wrote into the build: $written"
    mkdir "$work/user's prefix"
    chown 65534:65534 "$work/user's prefix"
    asUser "$cmake" --install "$elsewhere" --prefix "$work/user's prefix" >"$work/install.txt" \
        2>"$err" || fail "the user cannot install after root did"
    asUser rm -r "$elsewhere" 2>"$err" || fail "the user cannot remove the build after root installed from it"
}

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
    (cd "${folder:-$home}" && HOME=$home exec dbus-run-session -- "$@") >"$work/out.txt" 2>"$err" &
    pid=$!
    trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; true' EXIT
}

# The bottom rows of the drawing area, where the ribbons arrive last, against the same rows of
# Image1.jpg: 0 for the same pixels, 1 for the opposite.
bottomDifference() {
    import -window root -crop "800x10+$1+$(($2 + 590))" +repage "$work/screen.png"
    convert "$pictures/Image1.jpg" -crop 800x10+0+590 +repage "$work/picture.png"
    compare -metric RMSE "$work/screen.png" "$work/picture.png" null: 2>&1 |
        sed -n 's/.*(\(.*\)).*/\1/p'
}

showsFirstPicture() {
    awk -v d="$(bottomDifference "$1" "$2")" 'BEGIN { exit !(d != "" && d < 0.05) }'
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
    within 10 showsFirstPicture $x $y || fail "the first demo picture is not on the screen"
    xdotool key Escape
    within 5 eval '! kill -0 $pid 2>/dev/null' || fail "still running 5 s after Escape"
    status=0
    wait $pid || status=$?
    pid=
    [ "$status" = 0 ] || fail "status $status after Escape"
    [ ! -s "$work/out.txt" ] || fail "printed on stdout"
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

# xscreensaver's settings dialog, as an unprivileged user (it will not run as root), with the hack
# as installed into a prefix that user can reach as its only one, and the installed settings in
# the place it reads them from: a folder of the system's, which only a mount namespace of the
# test's own changes. It reads them without a complaint and previews the hack, given no folder,
# in a window of its own: the demo pictures under the ribbons.
checkSettingsDialog() {
    [ "$(id -u)" = 0 ] || fail "a mount namespace and another user need root"
    saverPrefix=$(mktemp -d)
    trap 'rm -rf "$saverPrefix"; [ -z "$pid" ] || kill $pid 2>/dev/null; true' EXIT
    chmod 755 "$saverPrefix"
    "$cmake" --install "$build" --prefix "$saverPrefix" >"$work/install.txt" 2>"$err" ||
        fail "cmake --install failed"
    saverHack=$saverPrefix/libexec/xscreensaver/ovelin
    mkdir "$saverPrefix/home"
    cat >"$saverPrefix/home/.xscreensaver" <<EOF
mode: one
selected: 0
programs: GL: $saverHack --root \n
EOF
    chown -R 65534:65534 "$saverPrefix/home"
    err=$work/settings.txt
    unshare -m sh -c 'mount --bind "$1" /usr/share/xscreensaver/config &&
        exec env HOME="$2" setpriv --reuid=65534 --regid=65534 --clear-groups \
            xscreensaver-settings --debug' \
        sh "$saverPrefix/share/xscreensaver/config" "$saverPrefix/home" >"$err" 2>&1 &
    pid=$!
    within 20 eval 'preview=$(pgrep -f "^$saverHack --root --window-id ")' ||
        fail "xscreensaver-settings does not preview the hack"
    grep -q "reading /usr/share/xscreensaver/config/ovelin.xml" "$err" ||
        fail "xscreensaver-settings did not read the hack's settings"
    ! grep "ovelin.xml" "$err" | grep -qv "reading /usr/share/xscreensaver/config/ovelin.xml" ||
        fail "xscreensaver-settings complains of the hack's settings"
    window=$(tr '\0' '\n' <"/proc/$preview/cmdline" | sed -n '/^--window-id$/{n;p;}')
    fitted
    showing sunset
    kill $pid
    within 10 eval '! kill -0 $preview 2>/dev/null' || fail "the preview outlives the settings dialog"
    pid=
}

case $case in
files)
    install
    checkFiles
    ;;
package) checkPackage ;;
elsewhere) checkElsewhere ;;
menu_entry)
    install
    checkLauncher
    checkMenuEntry
    ;;
screensaver) checkSettingsDialog ;;
*) fail "unknown case" ;;
esac
exit 0
