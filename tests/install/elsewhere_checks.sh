# The package made twice and made elsewhere, the same; made with a web home; installed from the
# build elsewhere by root, then by a user. In this order: each takes the build the one before
# made ($place, $elsewhere).
# Sourced by install_run.sh, whose variables and helpers the checks use.

# The same source gives the same package, byte for byte: cpack twice on one build, and once on a
# build of its own, configured with the first one's flags from a clone at a path that is long,
# has spaces, an apostrophe, a dollar sign and letters beyond ASCII (a copy of the source without
# its builds stands for the clone), into a build folder of the same kind, and built from the
# program's targets alone. The clone is in a folder of the test's own that every user can enter,
# whatever the folders above the source let others do (a clone in /root, or under mktemp -d, is
# in a 0700 one, as this case's own work folder is): the user below reads it and its build.
checkReproducible() {
    chmod 700 "$work"
    makePackage "$build" "$work/first"
    first=$deb
    makePackage "$build" "$work/second"
    cmp "$first" "$deb" >"$work/cmp.txt" 2>&1 || fail "two packages of one build differ: $(cat "$work/cmp.txt")"
    shared=$(mktemp -d)
    trap 'rm -rf "$shared"' EXIT
    chmod 755 "$shared"
    # No double quote: CMake itself cannot build from, nor into, a folder with one.
    place="$shared/a clone in a folder whose name is long, has spaces, an 'apostrophe',"
    place="$place \$dollars and ünïcödé letters"
    mkdir -p "$place/ovelin"
    tar -C "$source" --exclude-vcs --exclude-tag-all=CMakeCache.txt -cf - . |
        tar -C "$place/ovelin" -xf -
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
}

# With a web home, the package made elsewhere names it and the metainfo shows the screenshots from
# it.
checkWebHome() {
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
}

# Installed by root and then by the user whose clone and build it is, who then removes it: only
# root can play both, here with nobody as the user.
checkRootThenUser() {
    if [ "$(id -u)" != 0 ]; then
        echo "install.elsewhere: root, then a user, installing from one build: skipped," \
            "as only root can be both"
        return 0
    fi
    asUser() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    if ! asUser test -x "$place"; then
        echo "install.elsewhere: root, then a user, installing from one build: skipped," \
            "as the user cannot enter $shared (TMPDIR)"
        return 0
    fi
    chown -R 65534:65534 "$place"
    rootPrefix="$work/root's prefix"
    "$cmake" --install "$elsewhere" --prefix "$rootPrefix" >"$work/install.txt" 2>"$err" ||
        fail "root cannot install"
    # Nothing but the lists of what it installed: CMake's own, and the prefix's.
    written=$(find "$elsewhere" -user 0 ! -name 'install_manifest*.txt')
    [ -z "$written" ] || fail "root's install wrote into the build: $written"
    mkdir "$shared/user's prefix"
    chown 65534:65534 "$shared/user's prefix"
    asUser "$cmake" --install "$elsewhere" --prefix "$shared/user's prefix" >"$work/install.txt" \
        2>"$err" || fail "the user cannot install after root did"
    [ -s "$elsewhere/install_manifest$(printf %s "$rootPrefix" | tr / _).txt" ] ||
        fail "the user's install removed the list of root's"
    asUser rm -r "$elsewhere" 2>"$err" || fail "the user cannot remove the build after root installed from it"
}
