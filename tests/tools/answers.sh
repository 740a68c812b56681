#!/bin/sh
# answers.sh DEMO_PICTURES ICON_PNG WORKDIR: what the tools say when they cannot write, and that
# they write what they are asked for, silently, where they can.
set -eu
demo=$1
icon=$2
work=$3
rm -rf "$work"
mkdir -p "$work/pictures"
failed=0

# expect STATUS PATTERN COMMAND...: COMMAND ends with STATUS and prints a line matching PATTERN
# (grep -E) on stderr.
expect() {
    status=$1 pattern=$2
    shift 2
    actual=0
    "$@" >"$work/out" 2>"$work/err" || actual=$?
    if [ "$actual" != "$status" ] || ! grep -Eq -- "$pattern" "$work/err"; then
        echo "FAIL: $*: status $actual, not $status, or no line /$pattern/ on stderr" >&2
        sed 's/^/  stderr: /' "$work/err" >&2
        failed=1
    fi
}

expect 1 ": cannot write $work/missing/Image1.jpg: No such file or directory\$" \
    "$demo" "$work/missing"
expect 1 ": cannot write $work/missing/icon.png: No such file or directory\$" \
    "$icon" 32 "$work/missing/icon.png"
: >"$work/file"
expect 1 ": cannot write $work/file/Image1.jpg: Not a directory\$" "$demo" "$work/file"
"$demo" "$work/pictures" 16 8 2>"$work/err" || { echo "FAIL: demo_pictures into a folder" >&2; failed=1; }
[ ! -s "$work/err" ] || { echo "FAIL: demo_pictures into a folder says: $(cat "$work/err")" >&2; failed=1; }
for i in 1 2 3 4 5; do
    [ -s "$work/pictures/Image$i.jpg" ] || { echo "FAIL: no Image$i.jpg" >&2; failed=1; }
done
exit $failed
