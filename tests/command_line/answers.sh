#!/bin/sh
# answers.sh OVELIN VERSION WORKDIR: the program's answers to command lines that need no display,
# run with none: the exit status, what goes to stdout and to stderr.
set -eu
ovelin=$1
version=$2
work=$3
rm -rf "$work"
mkdir -p "$work/folder"
touch "$work/file"
# A home of the test's own, for folders given from it.
export HOME="$work"
failed=0

# expect STATUS STREAM PATTERN ARGUMENT...: ovelin ARGUMENT... ends with STATUS, prints a line
# matching PATTERN (grep -E) on STREAM (out or err), that line alone where it is stderr, and
# nothing on the other stream.
expect() {
    status=$1 stream=$2 pattern=$3
    shift 3
    actual=0
    (cd "$work" && exec env -u DISPLAY "$ovelin" "$@") >"$work/out" 2>"$work/err" || actual=$?
    other=err
    [ "$stream" = out ] || other=out
    problem=""
    [ "$actual" = "$status" ] || problem="status $actual, not $status"
    grep -Eq -- "$pattern" "$work/$stream" || problem="$problem; no line /$pattern/ on std$stream"
    [ ! -s "$work/$other" ] || problem="$problem; something on std$other"
    [ "$stream" = out ] || [ "$(wc -l <"$work/err")" = 1 ] || problem="$problem; not one line"
    if [ -n "$problem" ]; then
        echo "FAIL: ovelin $*: $problem" >&2
        sed 's/^/  stdout: /' "$work/out" >&2
        sed 's/^/  stderr: /' "$work/err" >&2
        failed=1
    fi
}

expect 0 out '^Usage: ovelin \[OPTION\.\.\.\] \[FOLDER\]$' --help
expect 0 out '^  -h, --help +print this help and exit$' --help
expect 0 out '^      --version +print the version and exit$' --help
expect 0 out '^Usage: ovelin \[OPTION\.\.\.\] \[FOLDER\]$' -h
expect 0 out '^  -window-id, --window-id=ID +screensaver: in the X window ID$' --help
expect 0 out '^      --windowed +start the show in a window, without the dialog$' --help
expect 0 out "^      --folder=FOLDER +the pictures' folder, as FOLDER\$" --help
expect 0 out '^  ovelin ~/Pictures$' --help
expect 0 out "^folder \\(imageDirectory in ~/.xscreensaver\\), else the demo pictures installed\$" --help
expect 0 out '^      --fit=HOW +pictures: stretch, fit \(shape kept\), fill \(crop\)$' --help
expect 0 out "^      --order=ORDER +a photo library's order: shuffle, name or date\$" --help
expect 0 out '^      --hold=SECONDS +each picture clear SECONDS, 0 to 600 \(library: 5\)$' --help
expect 0 out "^      --caption=WHAT +a library photo's caption: date, name or none\$" --help
expect 0 out '^A FOLDER without Image1.jpg is a photo library: every picture under it, at any$' --help
expect 0 out '^next photo, Left \(Up, Page Up, p\) the one before, Space pauses and goes on\.$' --help
expect 0 out "^ovelin $version\$" --version
expect 0 out "^ovelin $version\$" folder --version
# A refused command line is told in one line, with where to look.
expect 2 err "^ovelin: unknown option '--no-such-option' \(see ovelin --help\)\$" --no-such-option
expect 2 err "^ovelin: '--f' is ambiguous: --fullscreen, --fps, --folder or --fit \(see ovelin --help\)\$" --f
expect 2 err "^ovelin: '--window-id' needs ID after it \(see ovelin --help\)\$" folder --window-id
expect 2 err "^ovelin: cannot enter the folder 'missing': No such file or directory\$" --folder missing
expect 2 err "^ovelin: 'folder' is not a window id \(see ovelin --help\)\$" --window-id folder
expect 2 err "^ovelin: '--fullscreen' and '--root' do not go together \(see ovelin --help\)\$" --fullscreen --root
expect 2 err "^ovelin: more than one folder: 'folder' and 'folder' \(see ovelin --help\)\$" folder folder
expect 2 err "^ovelin: cannot enter the folder 'missing': No such file or directory\$" missing
expect 2 err "^ovelin: cannot enter the folder 'file': Not a directory\$" file
expect 2 err "^ovelin: cannot enter the folder '': No such file or directory\$" ''
expect 2 err "^ovelin: '--fit' takes stretch, fit or fill, not 'crop' \(see ovelin --help\)\$" --fit crop
expect 2 err "^ovelin: '--hold' takes seconds from 0 to 600, not '10m' \(see ovelin --help\)\$" --hold 10m
expect 2 err "^ovelin: '--caption' takes date, name or none, not 'time' \(see ovelin --help\)\$" --caption time
expect 1 err '^ovelin: cannot open the display' --hold 2.5 --caption name folder
# A folder from the home folder, as a shell would have made it; a file after --folder, as a
# settings dialog's chooser gives one, is the folder that holds it.
expect 2 err "^ovelin: cannot enter the folder '$work/missing': No such file or directory\$" '~/missing'
expect 1 err '^ovelin: cannot open the display' --folder '~/folder'
expect 1 err '^ovelin: cannot open the display' --folder file
expect 1 err '^ovelin: cannot open the display' --fit fill folder
expect 1 err '^ovelin: cannot open the display' --fit=fill --order=name folder
expect 1 err '^ovelin: cannot open the display' --wind --fo=folder
# A name that would set the terminal's title comes out escaped.
expect 2 err "^ovelin: cannot enter the folder 'a\\\\x1b\\]0;t\\\\x07': No such file or directory\$" \
    "$(printf 'a\033]0;t\007')"
# The folder is entered before the display is opened: there is none here.
expect 1 err '^ovelin: cannot open the display' folder
expect 1 err '^ovelin: cannot open the display' "$work/folder"
expect 1 err '^ovelin: cannot open the display' -- folder
expect 1 err '^ovelin: cannot open the display' --fullscreen folder
expect 1 err '^ovelin: cannot open the display' folder --windowed
expect 1 err '^ovelin: cannot open the display' --window-id 0x200001 folder
expect 1 err '^ovelin: cannot open the display' -root folder
# A screensaver given no folder shows the install's demo pictures, beside the program's folder;
# there are none beside a program in its build folder.
expect 2 err "^ovelin: cannot enter the folder '$(dirname "$(readlink -f "$ovelin")")/../share/ovelin/pictures': No such file or directory\$" --root
expect 2 err "^ovelin: cannot enter the folder '.*/share/ovelin/pictures': No such file or directory\$" --window-id 5
exit $failed
