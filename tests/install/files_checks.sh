# What an install puts where: the program, the menu entry, the icons, the man page, the software
# centres' entry, the screensaver's parts, the licence and the demo pictures.
# Sourced by install_run.sh, whose variables and helpers the checks use.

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
# relative to where it lies; the screensaver's entry is valid, shown while the hack is there, and
# starts it by its name with --root (the show in the window the screensaver names): MATE's
# screensaver looks a hack's name up in the system's hack folders, and runs none it finds by a
# path elsewhere. Its settings are well-formed and name it with its label.
checkScreensaver() {
    [ -L "$1/libexec/xscreensaver/ovelin" ] || fail "no hack in libexec/xscreensaver"
    [ "$(readlink "$1/libexec/xscreensaver/ovelin")" = ../../bin/ovelin ] ||
        fail "the hack is not a link to the program beside it: $(readlink "$1/libexec/xscreensaver/ovelin")"
    desktop-file-validate "$1/share/applications/screensavers/ovelin.desktop" >"$work/validate.txt" 2>&1 ||
        fail "the screensaver's entry is not valid: $(cat "$work/validate.txt")"
    execArguments "$1/share/applications/screensavers/ovelin.desktop" >"$work/exec.txt"
    printf '%s\n' ovelin --root | cmp -s - "$work/exec.txt" ||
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
    grep -q "ovelin \[--fullscreen | --windowed\] \[OPTION...\] \[FOLDER\]" "$work/man.txt" ||
        fail "no synopsis in the man page"
    grep -q "ovelin --root | --window-id ID \[OPTION...\] \[--folder FOLDER | FOLDER\]" "$work/man.txt" ||
        fail "no synopsis of the screensaver in the man page"
    grep -q -- "-h, --help" "$work/man.txt" || fail "the man page does not name -h"
    for option in --fullscreen --windowed "-root, --root" "-window-id ID, --window-id=ID" \
        --fps=N --folder=FOLDER --fit=HOW --order=ORDER \
        --hold=SECONDS --caption=WHAT; do
        grep -qxF -- "       $option" "$work/man.txt" || fail "the man page does not name $option"
    done
    grep -qx "   As a screensaver" "$work/man.txt" || fail "the man page does not tell of the screensaver"
    grep -qx "              ovelin ~/Pictures" "$work/man.txt" ||
        fail "the man page does not open with how to show a folder of photos"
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
    # The scalable icon, drawn as the desktop draws icons (librsvg), is the same pixels at any
    # size: here at 32 and at 256 pixels.
    svg=$prefix/share/icons/hicolor/scalable/apps/$icon.svg
    xmllint --noout "$svg" 2>"$work/xmllint.txt" || fail "the scalable icon is not well-formed"
    for size in 32 256; do
        rsvg-convert -w $size -h $size "$svg" -o "$work/drawn.png" || fail "librsvg cannot draw $svg"
        differing=$(compare -metric AE "$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png" \
            "$work/drawn.png" null: 2>&1) || true
        [ "$differing" = 0 ] || fail "the scalable icon at $size x $size differs from the icon"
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
    # The licence installed is the project's: the copyright file names LICENSE's holder and ends
    # in its terms, in the file's form (a space before each line, a dot for a blank one).
    copyright=$prefix/share/doc/ovelin/copyright
    holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
    grep -qxF "Copyright: $holder" "$copyright" || fail "the installed licence does not name $holder"
    sed '1,/^Copyright/d' "$source/LICENSE" | sed '1{/^$/d;}; s/^$/./; s/^/ /' >"$work/licence.txt"
    tail -n "$(wc -l <"$work/licence.txt")" "$copyright" | cmp -s - "$work/licence.txt" ||
        fail "the installed licence is not LICENSE's"
}
