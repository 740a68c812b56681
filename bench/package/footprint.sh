#!/bin/sh
# footprint.sh BUILD_DIR DEB...: what `apt install ./ovelin_*.deb` brings onto a clean, minimal
# Debian 12: for each package file, the packages it pulls in and the megabytes they take, with and
# without the recommended ones. Runs as root; needs the network for Debian's archive. The minimal
# system is made once and kept in $FOOTPRINT_CACHE (/var/tmp/ovelin-footprint); each count runs
# in a fresh copy of it.
set -eu
[ $# -gt 1 ] || { echo "usage: footprint.sh BUILD_DIR DEB..." >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "footprint.sh: runs as root (debootstrap, chroot)" >&2; exit 2; }
stats=$(cd "$1" && pwd)/bench/stats/bench_stats
shift
. "$(dirname "$0")/minimal_debian.sh"
cache=${FOOTPRINT_CACHE:-/var/tmp/ovelin-footprint}
minimalSystem "$cache/base"

printf '%-40s %-16s %10s %10s\n' "package file" "apt install" packages MB
for deb in "$@"; do
    for how in recommends no-recommends; do
        root=$(mktemp -d "$cache/root.XXXXXX")
        cp -a "$cache/base/." "$root"
        cp "$deb" "$root/tmp/"
        option=""
        [ "$how" = recommends ] || option=--no-install-recommends
        # The new packages, the package itself among them.
        found=$(added "$root" $option "/tmp/$(basename "$deb")")
        printf '%-40s %-16s %10d %10s\n' "$(basename "$deb")" "$how" "${found% *}" "${found#* }"
        rm -rf "$root" "$root".*
    done
done
