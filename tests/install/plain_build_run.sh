#!/bin/sh
# plain_build_run.sh CMAKE CPACK BUILD_DIR X_PROBE EXEC_ARGUMENTS SOURCE_DIR WORKDIR: a build of the source of its
# own in WORKDIR, made as a newcomer or a packager makes one, without scripts/build: plain CMake
# (Release, no flags given, no tests), under umask 077, so in a folder that only its owner can
# enter (as a clone in /root is), with a packager's name. Then:
#  - ctest in it finds no tests and does not fail;
#  - its package passes install_run.sh's package checks (lintian finds nothing in it, the binary
#    is hardened), by the project's own flags alone;
#  - every folder in the package is rwxr-xr-x, every file rw-r--r-- but the program, rwxr-xr-x;
#  - the package's Maintainer, its changelog's last entry and its metainfo's contact name the
#    packager;
#  - installed into two prefixes: the same modes; each prefix has its list of what was installed
#    there, and the README's line removes one install's files and leaves the other's.
set -eu
cmake=$1
cpack=$2
probe=$4
execArguments=$5
source=$6
umask 077
here=$(dirname "$0")
. "$here/../support/desktop.sh"
newCase "$7"

packager="A Packager <packager@example.org>"
build=$work/build
env -u CPPFLAGS -u CFLAGS -u CXXFLAGS -u LDFLAGS "$cmake" -S "$source" -B "$build" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCPACK_PACKAGE_CONTACT="$packager" \
    >"$work/configure.txt" 2>"$err" || fail "a plain Release build does not configure"
"$cmake" --build "$build" --parallel 4 >"$work/build.txt" 2>"$err" ||
    fail "a plain Release build fails"

(cd "$build" && ctest) >"$work/ctest.txt" 2>&1 ||
    fail "ctest fails in a build without tests: $(cat "$work/ctest.txt")"
grep -q "No tests were found" "$work/ctest.txt" ||
    fail "ctest does not say there are no tests: $(cat "$work/ctest.txt")"

checks=$work/package_checks
sh "$here/install_run.sh" package "$cmake" "$cpack" "$build" "$probe" "$execArguments" "$source" \
    "$checks" ||
    fail "the package of a plain Release build fails the package checks"
deb=$(ls "$checks"/package/ovelin_*.deb)
usr=$checks/unpacked/usr

# wrongModes LISTING: the lines of LISTING (MODE, a tab, PATH) whose mode is not rwxr-xr-x for a
# folder and the program, rw-r--r-- for another file; links have no mode of their own.
wrongModes() {
    awk -F '\t' '$1 ~ /^l/ { next }
        { wanted = $1 ~ /^d/ || $2 ~ /\/bin\/ovelin$/ ? "rwxr-xr-x" : "rw-r--r--" }
        substr($1, 2) != wanted' "$1"
}
dpkg-deb -c "$deb" | awk '{ print $1 "\t" $6 }' >"$work/package_modes.txt"
wrongModes "$work/package_modes.txt" >"$work/wrong.txt"
[ ! -s "$work/wrong.txt" ] || fail "modes in the package: $(cat "$work/wrong.txt")"

[ "$(dpkg-deb -f "$deb" Maintainer)" = "$packager" ] ||
    fail "the package's Maintainer is not the packager"
zcat "$usr/share/doc/ovelin/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -SMaintainer)" = "$packager" ] ||
    fail "the package's changelog does not name the packager"
grep -qF "<update_contact>packager@example.org</update_contact>" \
    "$usr/share/metainfo/org.ovelin.ovelin.metainfo.xml" ||
    fail "the metainfo does not name the packager"

# The list of what was installed into PREFIX, as the README names it.
manifest() {
    echo "$build/install_manifest$(printf %s "$1" | tr / _).txt"
}
for prefix in "$work/one prefix" "$work/another prefix"; do
    "$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" 2>"$err" ||
        fail "cmake --install into $prefix failed"
    find "$prefix" -printf '%M\t%p\n' >"$work/installed_modes.txt"
    wrongModes "$work/installed_modes.txt" >"$work/wrong.txt"
    [ ! -s "$work/wrong.txt" ] || fail "modes installed: $(cat "$work/wrong.txt")"
    [ -s "$(manifest "$prefix")" ] || fail "no list of what was installed into $prefix"
done
(cd "$build" && xargs -d '\n' rm -f -- <"$(manifest "$work/one prefix")") 2>"$err" ||
    fail "the README's line does not uninstall"
remaining=$(find "$work/one prefix" ! -type d)
[ -z "$remaining" ] || fail "left after uninstalling: $remaining"
while IFS= read -r file; do
    [ -e "$file" ] || [ -L "$file" ] || fail "uninstalling one prefix removed $file from another"
done <"$(manifest "$work/another prefix")"
exit 0
