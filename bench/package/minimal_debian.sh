# What the footprint benchmarks share; sourced: a clean, minimal Debian 12 to install into, and what
# an install adds to it. Needs root, debootstrap and Debian's archive; $stats is bench_stats.
mirror=${FOOTPRINT_MIRROR:-http://deb.debian.org/debian}

# minimalSystem DIR: a minimal Debian 12 in DIR (debootstrap --variant=minbase bookworm) with
# apt's lists, made once and kept.
minimalSystem() {
    [ ! -e "$1/.complete" ] || return 0
    rm -rf "$1"
    mkdir -p "$(dirname "$1")"
    debootstrap --variant=minbase bookworm "$1" "$mirror" >"$1.log" 2>&1 || {
        tail "$1.log" >&2
        exit 1
    }
    cp /etc/resolv.conf "$1/etc/resolv.conf"
    chroot "$1" apt-get update -q >/dev/null
    touch "$1/.complete"
}

# installedPackages ROOT: each package installed in ROOT and the KiB it takes, "NAME KIB" a line.
installedPackages() {
    chroot "$1" dpkg-query -W -f='${db:Status-Status} ${Package} ${Installed-Size}\n' |
        sed -n 's/^installed //p'
}

# aptInstall ROOT ARGUMENT...: apt-get install in ROOT, with the options and packages given.
aptInstall() {
    root=$1
    shift
    chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@" >"$root.log" 2>&1 || {
        echo "apt-get install failed in $root:" >&2
        tail "$root.log" >&2
        exit 1
    }
}

# added ROOT ARGUMENT...: installs as aptInstall does and prints "PACKAGES MB": how many packages
# the install added to ROOT, and the megabytes (10^6 bytes) they take.
added() {
    installedPackages "$1" >"$1.before"
    aptInstall "$@"
    installedPackages "$1" >"$1.after"
    "$stats" added "$1.before" "$1.after"
}
