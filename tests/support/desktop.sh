# What the desktop tests share; sourced. The sourcing script sets $probe (the x_probe tool) and
# starts its case with newCase. Nothing here waits a fixed time before a check: every wait polls
# with a deadline.

# ImageMagick's and tesseract's OpenMP threads spin while they wait for one another: on a machine
# with more work than processors, a fixture's convert ran for many minutes. One thread each.
export MAGICK_THREAD_LIMIT=1 OMP_THREAD_LIMIT=1

# The program's windows, by their titles.
dialogTitle='Intro Setup'
showTitle=Ovelin
boxTitle='glInit - error !'

# Where the program puts the dialog's controls and the drawing area, from its own layout code: the
# places tool, built beside x_probe.
places=${probe%/*}/places

# The launch dialog's client area, and its controls' rectangles in it as the dialog lays them out:
# "X Y WIDTH HEIGHT" in pixels, at the dialog's scale: in quarters of its design at 96 DPI, 4 until
# the scale step sets another. A size of the design at that scale: scaled PIXELS.
dialogScale=4
scaled() { echo $((($1 * dialogScale + 2) / 4)); }
controlRect() { "$places" control "$1" $dialogScale; }
dialogSize() {
    set -- $(controlRect client)
    dialogWidth=$3 dialogHeight=$4
}
dialogSize

# The desktop's DPI makes the dialog QUARTERS quarters of its design (8 at 192 DPI).
step_scale() {
    dialogScale=$1
    dialogSize
}

# The show's drawing area.
showWidth=800
showHeight=600

# newCase WORKDIR: the case's folder, made afresh; sets $work, $case (its name), $out and $err
# (the files that hold the program's stdout and stderr) and $pid (no program started yet).
newCase() {
    work=$1
    case=$(basename "$work")
    rm -rf "$work"
    mkdir -p "$work"
    out=$work/out.txt
    err=$work/err.txt
    pid=
}

fail() {
    echo "FAIL ($case): $*" >&2
    [ -s "$err" ] && sed 's/^/stderr: /' "$err" >&2
    exit 1
}

# within SECONDS COMMAND...: runs COMMAND until it succeeds, for at most SECONDS; its status.
within() {
    deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# checkGeometry WINDOW X Y WIDTH HEIGHT: the window's client area on the screen, once the window
# manager has put it where it goes (some place a window only after it is on the screen).
checkGeometry() {
    geometryWindow=$1
    wantedGeometry="$2 $3 $4 $5"
    within 10 eval '[ "$("$probe" geometry "$geometryWindow")" = "$wantedGeometry" ]' ||
        fail "client area at $("$probe" geometry "$1"), not $wantedGeometry"
}

# checkNoDisplay COMMAND: with no display to open, whether DISPLAY is unset or names a dead
# server, COMMAND ends with status 1, one clear line on stderr and nothing on stdout.
checkNoDisplay() {
    for display in unset :4093; do
        status=0
        if [ "$display" = unset ]; then
            env -u DISPLAY "$1" >"$work/out.txt" 2>"$err" || status=$?
        else
            DISPLAY=$display "$1" >"$work/out.txt" 2>"$err" || status=$?
        fi
        [ "$status" = 1 ] || fail "status $status with DISPLAY $display"
        [ ! -s "$work/out.txt" ] || fail "printed on stdout with DISPLAY $display"
        [ "$(wc -l <"$err")" = 1 ] || fail "not one line on stderr with DISPLAY $display"
        grep -q "cannot open the display" "$err" || fail "unclear stderr with DISPLAY $display"
    done
}

# monitorSize: the monitor the program's windows go on (RandR's primary, else the first):
# $monitorX, $monitorY, $screenWidth and $screenHeight.
monitorSize() {
    set -- $("$probe" monitors)
    monitorX=$1 monitorY=$2 screenWidth=$3 screenHeight=$4
}

# findDialog: waits for the launch dialog and sets $dialog; the monitor the program's windows go
# on (see monitorSize); and the corner of the dialog's client area on the screen, $left and $top,
# where the window manager put it.
findDialog() {
    dialog=$("$probe" find "$dialogTitle" 10) || fail "no launch dialog on the screen"
    monitorSize
    set -- $("$probe" geometry "$dialog")
    left=$1
    top=$2
}

# click CONTROL: a click on the dialog's control (run, exit, group, fullscreen, windowed): in the
# middle of its rectangle; for the group box, a point inside its frame away from the radio
# buttons.
click() {
    set -- $(controlRect "$1") "$1"
    if [ "$5" = group ]; then
        set -- $(($1 + $(scaled 22))) $(($2 + $(scaled 90)))
    else
        set -- $(($1 + $3 / 2)) $(($2 + $4 / 2))
    fi
    # A Wayland compositor places the dialog some time after it is on the screen: the click goes
    # to the dialog itself, at the point of its own.
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        "$probe" press "$dialog" "$1" "$2"
    else
        input mousemove $((left + $1)) $((top + $2)) click 1
    fi
}

step_click() { click "$1"; }

# dialogCentred: the dialog's client area is centred on the monitor the program's windows go on.
dialogCentred() {
    checkGeometry "$dialog" $((monitorX + (screenWidth - dialogWidth) / 2)) \
        $((monitorY + (screenHeight - dialogHeight) / 2)) $dialogWidth $dialogHeight
}

# input XDOTOOL_COMMAND...: the pointer and the keyboard, as the user works them: through the
# server that takes the input for the display (SCREEN_DISPLAY, under a Wayland compositor).
input() {
    DISPLAY=${SCREEN_DISPLAY:-$DISPLAY} xdotool "$@"
}

# fitted: where the window $window now shows the drawing area: the largest rectangle of its shape
# that fits, centred; sets $x, $y, $across and $down, and the bands around it, if any, are black.
fitted() { fittedInto $("$probe" geometry "$window"); }

# fittedInto X Y WIDTH HEIGHT: the same for a window there.
fittedInto() {
    set -- "$@" $("$places" fitted "$@")
    x=$5 y=$6 across=$7 down=$8
    bands=
    [ $x -eq $1 ] || bands="$1,$2,$((x - $1)),$4,black,0.99 $((x + across)),$2,$((x - $1)),$4,black,0.99"
    [ $y -eq $2 ] || bands="$1,$2,$3,$((y - $2)),black,0.99 $1,$((y + down)),$3,$((y - $2)),black,0.99"
    [ -z "$bands" ] || "$probe" shows 10 $bands || fail "not black around the drawing area"
}

# region X Y WIDTH HEIGHT COLOUR SHARE: a region of the drawing area, given in its own 800 x 600
# pixels, on the screen where the window shows it, for x_probe shows.
region() {
    echo "$((x + $1 * across / showWidth)),$((y + $2 * down / showHeight)),$(($3 * across / showWidth)),$(($4 * down / showHeight)),$5,$6"
}

# showing COLOUR [SECONDS]: the show runs in the drawing area that fitted found: in one capture,
# within SECONDS (60 unless given), the picture
# (of COLOUR) along the bottom edge, where the ribbons arrive last, and every ribbon hanging from
# the top edge. Together, so that a window not drawn yet cannot pass for the picture. Looked for
# over a whole cycle of the five pictures: a show that another program started before it is
# looked at, or that a busy machine (or a screensaver's nice level) gives few frames, shows each
# picture again in the next cycle.
showing() {
    regions=$(region 0 586 800 10 $1 0.3)
    for column in 0 100 200 300 400 500 600 700; do
        regions="$regions $(region $column 1 100 6 red 0.3)"
    done
    "$probe" shows "${2:-60}" $regions ||
        fail "no $1 picture along the bottom edge below hanging ribbons"
}

# hasProperty WINDOW PATTERN: the window's properties (xprop) hold a line that matches PATTERN.
hasProperty() {
    xprop -id "$1" | grep -q -- "$2"
}

# runSteps STEP...: takes each step in turn: a name, with one argument after a colon where it takes
# one ("click:windowed"), run as the sourcing script's function step_NAME (dashes as underscores).
runSteps() {
    for step in "$@"; do
        name=$(echo "${step%%:*}" | tr - _)
        argument=
        case $step in *:*) argument=${step#*:} ;; esac
        command -v "step_$name" >/dev/null || fail "unknown step $step"
        "step_$name" $argument
    done
}
