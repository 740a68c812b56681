#!/bin/sh
# coverage_by_library.sh PROGRAM INPUT...: runs the fuzz target PROGRAM once over the INPUTs
# (files, or folders such as a corpus) and prints, for each library its instrumented code comes
# from (named for its Debian source package) and for the decoder's own code, the edges the inputs
# covered of those the target has, from libFuzzer's -print_coverage. Run over the seeds, then
# over the corpus a run grew, it shows how far into each library the run got. Leaks are not
# looked for; an input that ends the run leaves the count incomplete, and fails this.
set -eu
program=$1
shift
output=$(mktemp)
trap 'rm -f "$output" "$output".*' EXIT
if ! "$program" -runs=0 -print_coverage=1 -detect_leaks=0 -artifact_prefix="$output." "$@" \
    >"$output" 2>&1; then
    tail -n 30 "$output" >&2
    echo "$program stopped on an input: no count" >&2
    exit 1
fi
awk '
/^(UN)?COVERED_FUNC: / {
    for (i = 1; i < NF; i++)
        if ($i == "edges:")
            split($(i + 1), edges, "/")
    file = $NF
    library = "other (the fuzz target, C++ headers)"
    if (match(file, /\/[^\/]+-[0-9][^\/]*\/src\//)) {
        library = substr(file, RSTART + 1, RLENGTH - 1)
        sub(/-[0-9].*/, "", library)
    } else if (file ~ /\/picture\//) {
        library = "picture/ (the decoder)"
    }
    covered[library] += edges[1]
    total[library] += edges[2]
}
END {
    for (library in total)
        printf "%-40s %7d of %7d edges (%4.1f%%)\n", library, covered[library], total[library],
               100 * covered[library] / total[library]
}' "$output" | sort
