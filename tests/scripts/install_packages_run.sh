#!/bin/sh
# install_packages_run.sh SOURCE_DIR WORKDIR: scripts/install-packages run by a user who is not
# root and has no sudo (Debian's default when root has a password), with a package missing: it
# ends with status 1 and one line on stderr that names the package and says what to do, and
# calls no apt-get. Its copy in WORKDIR reads a packages.txt of one missing package; its PATH
# holds only the commands it needs, with an id that answers a user's id.
set -eu
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source/scripts/install-packages" "$work/tree/scripts/"
missing=ovelin-test-package-that-is-not-installed
printf '[build]\n%s\n' "$missing" >"$work/tree/packages.txt"
for tool in sh dirname awk dpkg-query mktemp cat grep date rm; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
chmod +x "$work/bin/id"

status=0
PATH=$work/bin "$work/bin/sh" "$work/tree/scripts/install-packages" >"$work/out.txt" \
    2>"$work/err.txt" || status=$?
fail() {
    echo "FAIL: $*" >&2
    sed 's/^/  stderr: /' "$work/err.txt" >&2
    exit 1
}
[ "$status" = 1 ] || fail "status $status, not 1"
[ "$(wc -l <"$work/err.txt")" = 1 ] || fail "not one line on stderr"
grep -q "$missing.*neither root nor sudo.*apt-get install $missing" "$work/err.txt" ||
    fail "the line does not name the package, the reason and what to do"
[ ! -s "$work/out.txt" ] || fail "printed on stdout: $(cat "$work/out.txt")"
