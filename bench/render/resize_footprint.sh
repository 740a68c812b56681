#!/bin/sh
# resize_footprint.sh BUILD_DIR [WORK_DIR]: what each resizer the picture decoder could use adds
# to an install of the program on a clean, minimal Debian 12 (debootstrap --variant=minbase): the
# packages and the installed MB that apt-get install brings for the resizer's runtime library on
# top of the program's other libraries, with --no-install-recommends and as plain `apt install`
# does, with the recommended packages. Needs root, debootstrap and the Debian mirror; WORK_DIR
# (default a fresh temporary folder) keeps the systems between runs.
set -eu
build=$(cd "$1" && pwd)
work=${2:-$(mktemp -d)}
mkdir -p "$work"
mirror=http://deb.debian.org/debian
# The resizers' runtime packages; "none" is the program's other libraries alone.
candidates="none libswscale6 libpixman-1-0 libstb0"
resizerPackages="libswscale6 libpixman-1-0 libstb0"

if [ ! -x "$work/minbase/usr/bin/apt-get" ]; then
    rm -rf "$work/minbase"
    debootstrap --variant=minbase bookworm "$work/minbase" "$mirror" >"$work/debootstrap.log"
fi

# The packages of the libraries the program links, as this machine has them, less any resizer.
programPackages=$(objdump -p "$build/shell/ovelin" | awk '/NEEDED/ { print $2 }' |
    while read -r library; do
        path=$(ldconfig -p | awk -v l="$library" '$1 == l && /x86-64/ { print $NF; exit }')
        dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path"
    done | cut -d: -f1 | sort -u)
for package in $resizerPackages; do
    programPackages=$(echo "$programPackages" | grep -vx "$package" || true)
done

# Installed packages and their installed size in KiB.
inventory() {
    chroot "$1" dpkg-query -W -f '${db:Status-Abbrev} ${Installed-Size}\n' |
        awk '$1 == "ii" { n++; kib += $2 } END { print n, kib }'
}

install() {
    root=$1
    shift
    chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@" \
        >"$root.log" 2>&1 || {
        echo "resize_footprint: apt-get install failed in $root, see $root.log" >&2
        exit 1
    }
}

echo "program's other libraries: $(echo $programPackages)"
for recommends in --no-install-recommends --install-recommends; do
    program=$work/program$recommends
    if [ ! -f "$program.done" ]; then
        rm -rf "$program"
        cp -a "$work/minbase" "$program"
        cp /etc/resolv.conf "$program/etc/resolv.conf"
        chroot "$program" apt-get update -q >/dev/null
        # shellcheck disable=SC2086 # one word a package
        install "$program" $recommends $programPackages
        touch "$program.done"
    fi
    read -r basePackages baseKib <<EOF
$(inventory "$program")
EOF
    echo "apt-get install $recommends, program's libraries on a minimal Debian 12:" \
        "$basePackages packages, $((baseKib / 1024)) MiB installed; each resizer adds:"
    printf '%-16s %10s %10s\n' resizer packages MB
    for candidate in $candidates; do
        packages=0 kib=0
        if [ "$candidate" != none ]; then
            copy=$work/with-$candidate
            rm -rf "$copy"
            cp -a "$program" "$copy"
            install "$copy" $recommends "$candidate"
            read -r count size <<EOF
$(inventory "$copy")
EOF
            packages=$((count - basePackages)) kib=$((size - baseKib))
            rm -rf "$copy"
        fi
        awk -v c="$candidate" -v p="$packages" -v k="$kib" \
            'BEGIN { printf "%-16s %10d %10.1f\n", c, p, k * 1024 / 1e6 }'
    done
done
