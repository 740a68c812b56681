#!/bin/sh
# install_run.sh CASE CMAKE CPACK BUILD_DIR X_PROBE WORKDIR: installs what BUILD_DIR built into a
# scratch prefix in WORKDIR and checks one side of it:
#  files       what is installed: the program, the menu entry, the icons, the man page, the
#              demo pictures;
#  package     the .deb that cpack makes: its dependencies and the paths its menu entry names;
#  menu_entry  the program started as the menu starts it, from the entry's Exec and Path, on the
#              X display in DISPLAY: the dialog, "Windowed", "Run", a demo picture on the
#              screen, Escape, status 0.
set -eu
case=$1
cmake=$2
cpack=$3
build=$4
probe=$5
work=$6
rm -rf "$work"
mkdir -p "$work"
err=$work/err.txt
pid=

. "$(dirname "$0")/../support/desktop.sh"

prefix=$work/prefix
entry=$prefix/share/applications/ovelin.desktop
pictures=$prefix/share/ovelin/pictures
sizes="32 48 64 128 256"

install() {
    "$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" 2>"$err" ||
        fail "cmake --install failed"
}

# The value of KEY in the menu entry $1.
entryValue() {
    sed -n "s/^$2=//p" "$1"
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
    [ "$(entryValue "$entry" Exec)" = "\"$prefix/bin/ovelin\" \"$pictures\"" ] ||
        fail "Exec does not start the installed program on the demo pictures"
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

    page=$prefix/share/man/man6/ovelin.6.gz
    gzip -t "$page" || fail "the man page is not gzip'ed"
    MANWIDTH=100 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man_err.txt" ||
        fail "the man page does not render"
    [ ! -s "$work/man_err.txt" ] || fail "man warns: $(cat "$work/man_err.txt")"
    grep -q "ovelin \[FOLDER\]" "$work/man.txt" || fail "no synopsis in the man page"
    grep -q "$pictures/Image1.jpg" "$work/man.txt" || fail "the man page names other pictures"
}

# The package's Depends must name the libraries the program is linked with, found by
# dpkg-shlibdeps, and its files the paths of a /usr install.
checkPackage() {
    "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.txt" \
        2>"$err" || fail "cpack failed"
    deb=$(ls "$work"/package/ovelin_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    # One package name a line, alternatives included.
    echo "$depends" | tr ',|' '\n\n' | awk '{ print $1 }' >"$work/depends.txt"
    for library in libsdl2-2.0-0 libfltk1.3 libjpeg62-turbo libswscale6 libgl1 libglu1-mesa \
        libsystemd0 libx11-6 libxrandr2 libstdc++6 libc6; do
        grep -qxF "$library" "$work/depends.txt" || fail "Depends lacks $library: $depends"
    done
    dpkg-deb -x "$deb" "$work/unpacked"
    [ -x "$work/unpacked/usr/bin/ovelin" ] || fail "no /usr/bin/ovelin in the package"
    [ "$(entryValue "$work/unpacked/usr/share/applications/ovelin.desktop" Exec)" = \
        '"/usr/bin/ovelin" "/usr/share/ovelin/pictures"' ] ||
        fail "the package's menu entry does not start /usr/bin/ovelin on /usr/share/ovelin/pictures"
    for size in $sizes; do
        [ -s "$work/unpacked/usr/share/icons/hicolor/${size}x$size/apps/ovelin.png" ] ||
            fail "no $size x $size icon in the package"
    done
}

# Starts the program as a desktop launcher does with no files to open: in the entry's Path, or
# else the home folder (a fresh one, without pictures), with the Exec line's arguments.
startFromMenu() {
    exec=$(entryValue "$entry" Exec)
    case $exec in *%*) fail "Exec has field codes: $exec" ;; esac
    home=$work/home
    mkdir -p "$home"
    folder=$(entryValue "$entry" Path)
    eval "set -- $exec"
    (cd "${folder:-$home}" && HOME=$home exec "$@") >"$work/out.txt" 2>"$err" &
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
}

case $case in
files)
    install
    checkFiles
    ;;
package) checkPackage ;;
menu_entry)
    install
    checkMenuEntry
    ;;
*) fail "unknown case" ;;
esac
exit 0
