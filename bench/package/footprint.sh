#!/bin/sh
# footprint.sh DEB...: what `apt install ./ovelin_*.deb` brings onto a clean, minimal Debian 12:
# for each package file, the packages it pulls in and the megabytes they take, with and without
# the recommended ones. Runs as root; needs the network for Debian's archive. The minimal system
# (debootstrap --variant=minbase bookworm) is made once and kept in $FOOTPRINT_CACHE
# (/var/tmp/ovelin-footprint); each count runs in a fresh copy of it.
set -eu
[ $# -gt 0 ] || { echo "usage: footprint.sh DEB..." >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "footprint.sh: runs as root (debootstrap, chroot)" >&2; exit 2; }
cache=${FOOTPRINT_CACHE:-/var/tmp/ovelin-footprint}
mirror=${FOOTPRINT_MIRROR:-http://deb.debian.org/debian}
base=$cache/base
if [ ! -e "$base/.complete" ]; then
    rm -rf "$base"
    mkdir -p "$cache"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail "$cache/debootstrap.log" >&2; exit 1; }
    cp /etc/resolv.conf "$base/etc/resolv.conf"
    chroot "$base" apt-get update >/dev/null
    touch "$base/.complete"
fi

# The installed packages of a system and the KiB each takes, one "name size" a line.
installed() {
    chroot "$1" dpkg-query -W -f='${db:Status-Status} ${Package} ${Installed-Size}\n' |
        awk '$1 == "installed" { print $2, $3 }' | sort
}

printf '%-40s %-16s %10s %10s\n' "package file" "apt install" packages MB
for deb in "$@"; do
    for how in recommends no-recommends; do
        root=$(mktemp -d "$cache/root.XXXXXX")
        cp -a "$base/." "$root"
        cp "$deb" "$root/tmp/"
        installed "$root" >"$root/tmp/before.txt"
        option=""
        [ "$how" = recommends ] || option=--no-install-recommends
        DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y $option \
            "/tmp/$(basename "$deb")" >"$root/tmp/apt.txt" 2>&1 ||
            { tail "$root/tmp/apt.txt" >&2; rm -rf "$root"; exit 1; }
        installed "$root" >"$root/tmp/after.txt"
        # New packages, the package itself included, and the size dpkg records for them.
        comm -13 "$root/tmp/before.txt" "$root/tmp/after.txt" |
            awk -v file="$(basename "$deb")" -v how="$how" '
                { count++; kib += $2 }
                END { printf "%-40s %-16s %10d %10.1f\n", file, how, count, kib / 1024 }'
        rm -rf "$root"
    done
done
