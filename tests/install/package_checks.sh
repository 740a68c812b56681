# The .deb that cpack makes, as Debian would take it.
# Sourced by install_run.sh, whose variables and helpers the checks use.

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
        libpng16-16 libwebp7 libwebpdemux2 libheif1 libavif15 libgif7 libtiff6 liblcms2-2 \
        libfontconfig1 libfreetype6 libseccomp2 \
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
