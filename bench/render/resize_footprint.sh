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
stats=$build/bench/stats/bench_stats
. "$(dirname "$0")/../package/minimal_debian.sh"
# The resizers' runtime packages; "none" is the program's other libraries alone.
candidates="none libswscale6 libpixman-1-0 libstb0"
resizerPackages="libswscale6 libpixman-1-0 libstb0"

minimalSystem "$work/minbase"

# The packages of the libraries the program links, as this machine has them, less any resizer.
programPackages=$(objdump -p "$build/shell/ovelin" | sed -n 's/^ *NEEDED *//p' |
    while read -r library; do
        path=$(ldconfig -p | grep -m1 "^	$library (.*x86-64" | sed 's/.* => //')
        dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path"
    done | cut -d: -f1 | sort -u)
for package in $resizerPackages; do
    programPackages=$(echo "$programPackages" | grep -vx "$package" || true)
done

echo "program's other libraries: $(echo $programPackages)"
for recommends in --no-install-recommends --install-recommends; do
    program=$work/program$recommends
    if [ ! -f "$program.done" ]; then
        rm -rf "$program"
        cp -a "$work/minbase" "$program"
        # shellcheck disable=SC2086 # one word a package
        base=$(added "$program" $recommends $programPackages)
        echo "$base" >"$program.done"
    fi
    base=$(cat "$program.done")
    echo "apt-get install $recommends, program's libraries on a minimal Debian 12:" \
        "${base% *} packages, ${base#* } MB added; each resizer adds:"
    printf '%-16s %10s %10s\n' resizer packages MB
    for candidate in $candidates; do
        found="0 0.0"
        if [ "$candidate" != none ]; then
            copy=$work/with-$candidate
            rm -rf "$copy"
            cp -a "$program" "$copy"
            found=$(added "$copy" $recommends "$candidate")
            rm -rf "$copy" "$copy".*
        fi
        printf '%-16s %10d %10s\n' "$candidate" "${found% *}" "${found#* }"
    done
done
