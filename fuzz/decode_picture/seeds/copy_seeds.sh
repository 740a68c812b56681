#!/bin/sh
# copy_seeds.sh TO PATTERNS FOLDER...: copies the files under the FOLDERs whose names match one
# of PATTERNS (names as find's -name takes them, one string, space-separated) into TO, each
# named for its path under its folder, so that files of the same name in two folders both stay.
set -eu
to=$1
patterns=$2
shift 2
mkdir -p "$to"
set -f
for folder in "$@"; do
    name=${folder%/}
    name=${name##*/}
    first=-name
    set --
    for pattern in $patterns; do
        set -- "$@" $first "$pattern"
        first="-o -name"
    done
    (cd "$folder" && find . -type f \( "$@" \)) | while read -r file; do
        flat=$(printf '%s' "${file#./}" | tr / _)
        cp "$folder/$file" "$to/${name}_$flat"
    done
done
