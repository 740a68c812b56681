#!/bin/sh
# library_run.sh OVELIN X_PROBE DEMO_PICTURES WRITE_LARGE_PHOTO FAST_CLOCK SEND_CLOSE_REQUEST
# BROKEN_DECODER WORKDIR CASE: runs the
# program on the X display in DISPLAY (tests/support/with-display) on a folder made for CASE:
#   tree: a photo library of every format and every kind of noise, shown; each picture that
#     cannot be read told once on stderr, nothing said of the rest, nor of links to the kernel's
#     file systems, nor of photos removed while it runs; a photo moved in while it runs is shown
#     within 90 s of the show's time, before the rest of the round; the program's memory stays
#     under LIBRARY_PEAK_MIB MiB, where that is set.
#   empty: a library with no picture: one line, the white background.
#   named: the five named pictures beside other photos: the five are the show, as ever.
#   end-KIND-ENDING: an end (TERM, escape, close) while the pictures load, of the five named ones
#     (KIND named, windowed), of a library (library, windowed), or of the named ones full screen
#     (fullscreen, on a desktop with real modes): the show ends while a second show, started
#     before it on the same pictures, still loads them; the desktop is as it was.
#   broken-decoders: a library whose first two photos meet a format library that crashes and one
#     that spins (broken_decoder.cpp, preloaded): each costs its photo and one line, the show
#     shows the good ones after them, no zombie is left (nor of a helper killed from outside, which
#     a fresh one replaces), and the decode helper ends with the show, killed.
#   named-broken-decoder: of the five named pictures, the second meets a format library that
#     crashes: the box and the line of any picture that fails, and the show goes on.
#   no-helper: the decode helper cannot be started: one line says so, and the photos are shown.
#   first-spins-ENDING: an end (TERM, escape, close) while a library's first photo decodes for
#     seconds (a format library that spins): the show is gone within 100 ms of it, give or take
#     what a busy machine adds (the margin below).
set -eu
ovelin=$1
probe=$2
demoPictures=$3
writeLargePhoto=$4
fastClock=$5
sendClose=$6
brokenDecoder=$7
. "$(dirname "$0")/../support/desktop.sh"
newCase "$8"
case=$9
pictures=$work/pictures
mkdir "$pictures"
reference=

cleanUp() {
    for process in $pid $reference; do kill -9 $process 2>/dev/null || true; done
}
trap cleanUp EXIT

# start ARGUMENT...: the program on the pictures' folder, its clocks four times as fast.
start() {
    LD_LIBRARY_PATH=${fastClock%/*} LD_PRELOAD=${fastClock##*/} FAST_CLOCK=4 \
        "$ovelin" "$@" "$pictures" 2>"$err" &
    pid=$!
}

# ends SECONDS: the program ends, with status 0, within SECONDS.
ends() {
    within "$1" eval '! kill -0 $pid 2>/dev/null' || fail "still running $1 s after its end"
    status=0
    wait $pid || status=$?
    pid=
    [ $status -eq 0 ] || fail "exit status $status"
}

windowed() {
    window=$("$probe" find "$showTitle" 30) || fail "no display window"
    fitted
}

# said COUNT PATTERN: stderr has COUNT lines that match PATTERN.
said() {
    [ "$(grep -c -- "$2" "$err" || true)" -eq "$1" ] ||
        fail "$(grep -c -- "$2" "$err" || true) lines like '$2' on stderr, not $1"
}

# A picture of every format, black (x_probe tells black from the white of an empty slot), and
# every kind of noise a photo folder holds.
makeTree() {
    cd "$pictures"
    mkdir -p 2023/summer Phone .thumbnails .git/objects
    convert -size 64x48 xc:black IMG_0001.JPG
    convert -size 64x48 xc:black -interlace JPEG 2023/DSC_1201.jpg
    convert -size 64x48 xc:black P1000001.jpeg
    convert -size 64x48 xc:black -colors 2 PNG8:2023/summer/palette.png
    convert -size 64x48 xc:black -depth 16 -colorspace gray Phone/grey16.png
    convert -size 64x48 xc:black -alpha set -channel A -fx 0.5 Phone/alpha.png
    convert -size 64x48 xc:black Screenshot.webp
    convert -size 64x48 xc:black -define webp:lossless=true 2023/lossless.webp
    convert -delay 10 -size 64x48 xc:black xc:red animated.webp
    convert -size 64x48 xc:black Phone/IMG_0002.HEIC
    convert -size 64x48 xc:black Phone/photo.avif
    convert -delay 10 -size 64x48 xc:black xc:red animated.gif
    convert -size 64x48 xc:black -compress lzw 2023/scan.tif
    convert -size 64x48 xc:black PNG:png-named.jpg
    # Noise: silent.
    echo notes >notes.txt
    printf 'x' >Thumbs.db
    echo '<x:xmpmeta/>' >IMG_0001.xmp
    convert -size 64x48 xc:red .thumbnails/hidden.jpg
    convert -size 64x48 xc:red .git/objects/hidden.png
    ln -s .. up
    ln -s / root
    ln -s 2023 again
    ln -s gone.jpg dangling.jpg
    ln -s /proc proc
    ln -s /sys sys
    ln -s /dev dev
    # Pictures that cannot be read: a line each. One name holds a control byte.
    head -c 120 IMG_0001.JPG >truncated.jpg
    : >empty.JPG
    head -c 100 Phone/grey16.png >"$(printf 'cut\033.png')"
    head -c 100 2023/scan.tif >cut.TIF
    # Its AV1 stream's last bytes overwritten: dav1d has a word of its own to say about it.
    convert -size 64x48 xc:black damaged.avif
    head -c 20 /dev/zero | tr '\0' '\125' |
        dd of=damaged.avif bs=1 seek=$(($(wc -c <damaged.avif) - 20)) conv=notrunc 2>/dev/null
    cd - >/dev/null
}

checkTree() {
    makeTree
    # Not held: the added photo must come round within the deadline of a look.
    start --windowed --hold 0
    windowed
    showing black
    # Moved in as a file manager or a photo import moves it, among photos removed, and shown within
    # 90 s of the show's own time (its clock runs four times as fast).
    "$demoPictures" "$work"
    mv "$work/Image1.jpg" "$pictures/2023/summer/added later.jpg"
    rm "$pictures/P1000001.jpeg" "$pictures/Phone/photo.avif"
    showing sunset 22
    # Every file has been tried once the round is over.
    within 120 eval '[ "$(grep -c "passed over" "$err")" -ge 5 ]' || fail "not every file tried"
    said 1 'truncated.jpg in .*: .*passed over'
    said 1 'empty.JPG in .*: empty, passed over'
    said 1 'cut\\x1b.png in .*: truncated, passed over'
    said 1 'cut.TIF in .*: truncated.*, passed over'
    said 1 'damaged.avif in .*: cannot be decoded: .*, passed over'
    [ "$(wc -l <"$err")" -eq 5 ] || fail "more than the five lines of the bad files"
    peak=$(awk '/VmHWM/ { print int($2 / 1024) }' /proc/$pid/status)
    [ "$peak" -lt "${LIBRARY_PEAK_MIB:-$((peak + 1))}" ] ||
        fail "$peak MiB at the most, not under $LIBRARY_PEAK_MIB"
    input key Escape
    ends 10
}

checkEmpty() {
    echo notes >"$pictures/notes.txt"
    mkdir "$pictures/.hidden"
    "$demoPictures" "$pictures/.hidden"
    start --windowed
    windowed
    showing white
    within 10 grep -q "no picture in .*pictures: nothing to show" "$err" || fail "no line"
    said 1 "no picture in"
    input key Escape
    ends 10
}

checkNamed() {
    "$demoPictures" "$pictures"
    convert -size 64x48 xc:black "$pictures/IMG_0001.JPG"
    mkdir "$pictures/more"
    convert -size 64x48 xc:black "$pictures/more/photo.png"
    start --windowed
    windowed
    showing sunset
    [ ! -s "$err" ] || fail "something said"
    input key Escape
    ends 10
}

# The five named pictures, or a library's pictures, each a photo that takes a while to decode.
makeSlowPictures() {
    "$writeLargePhoto" "$pictures/slow.jpg" 12288 8192
    for n in 1 2 3 4 5; do
        ln "$pictures/slow.jpg" "$pictures/Image$n.jpg"
    done
    rm "$pictures/slow.jpg"
    if [ "$1" = library ]; then
        mkdir "$pictures/photos"
        for n in 1 2 3 4 5; do mv "$pictures/Image$n.jpg" "$pictures/photos/IMG_000$n.JPG"; done
    fi
}

# A second show on the same pictures, on the root window, started first: while it draws nothing,
# the screen outside the first show's window stays as the snapshot has it.
startReference() {
    "$probe" snapshot "$work/before.png"
    "$ovelin" --root "$pictures" 2>/dev/null &
    reference=$!
}

checkEndDuringLoading() {
    kind=$1 ending=$2
    makeSlowPictures "$kind"
    desktop=$("$probe" screen)
    [ "$kind" = fullscreen ] || startReference
    start --$([ "$kind" = fullscreen ] && echo fullscreen || echo windowed)
    window=$("$probe" find "$showTitle" 30) || fail "no display window"
    case $ending in
    escape) input key Escape ;;
    close) "$sendClose" "$window" ;;
    *) kill -"$ending" $pid ;;
    esac
    ends 30
    if [ -n "$reference" ]; then
        "$probe" same "$work/before.png" 10 ||
            fail "the other show drew before this one ended: the end waited for the loading"
    fi
    within 5 eval '[ "$("$probe" screen)" = "$desktop" ]' || fail "screen $("$probe" screen), not $desktop"
    "$probe" gone "$showTitle" 5 || fail "a display window is left"
}

# startBroken ARGUMENT...: the program on the pictures' folder, its format libraries broken.
startBroken() {
    LD_LIBRARY_PATH=${brokenDecoder%/*} LD_PRELOAD=${brokenDecoder##*/} \
        "$ovelin" "$@" "$pictures" 2>"$err" &
    pid=$!
}

# The decode helper of the show, by its internal option.
helper() {
    pgrep -P $pid -f -- --decode-helper
}

checkBrokenDecoders() {
    convert -size 64x48 xc:black "$pictures/1-crash.gif"
    convert -size 64x48 xc:black -compress lzw "$pictures/2-spin.tif"
    convert -size 64x48 xc:black "$pictures/3-good.jpg"
    convert -size 64x48 xc:black "$pictures/4-good.png"
    startBroken --windowed --order name
    windowed
    showing black
    said 1 '1-crash.gif in .*: its decoder crashed (SIGSEGV), passed over'
    # Its processor time runs out first, or on a machine busy with other work, its wall time.
    said 1 '2-spin.tif in .*: its decoder \(used up its [0-9]* s of processor time\|took longer than [0-9]* s\), passed over'
    [ "$(wc -l <"$err")" -eq 2 ] || fail "more than the two lines of the broken decoders"
    ! ps -o stat= --ppid $pid | grep -q Z || fail "a child left a zombie"
    # A helper killed from outside while it waits is reaped, and the next photo gets a fresh one.
    decoding=$(helper) || fail "no decode helper"
    kill -9 $decoding
    within 10 eval '! ps -p $decoding >/dev/null' || fail "the killed helper was left a zombie"
    within 60 eval '[ -n "$(helper)" ]' || fail "no fresh decode helper"
    decoding=$(helper)
    kill -9 $pid
    within 10 eval '! kill -0 $decoding 2>/dev/null' || fail "the decode helper outlived the show"
    pid=
}

checkNamedBrokenDecoder() {
    "$demoPictures" "$pictures"
    convert -size 64x48 xc:black "GIF:$pictures/Image2.jpg"
    startBroken --windowed
    box=$("$probe" find "$boxTitle" 30) || fail "no warning box"
    said 1 '^ovelin: Image2.jpg in .*: its decoder crashed (SIGSEGV)$'
    [ "$(wc -l <"$err")" -eq 1 ] || fail "more than the one line"
    xdotool windowfocus "$box"
    "$probe" focus "$boxTitle" 10 || fail "the warning box does not get the keyboard"
    input key Return
    "$probe" gone "$boxTitle" 10 || fail "warning box still there after Return"
    windowed
    showing sunset
    input key Escape
    ends 10
}

checkNoHelper() {
    convert -size 64x48 xc:black "$pictures/IMG_0001.JPG"
    convert -size 64x48 xc:black "$pictures/IMG_0002.png"
    NO_DECODE_HELPER=1 startBroken --windowed
    windowed
    showing black
    said 1 '^ovelin: pictures are decoded in the show.s own process: no decode helper (it cannot be started: .*)$'
    [ "$(wc -l <"$err")" -eq 1 ] || fail "more than the one line"
    ! helper >/dev/null || fail "a decode helper runs"
    input key Escape
    ends 10
}

# How much later than the 100 ms an end may take than the show's own end needs: the machine may
# be busy with other work, the check polls, and the process's own end (its libraries', the
# sanitizers' checks) comes after. A wait that served no events would take the rest of the
# photo's decode, its seconds of processor time.
endMarginMilliseconds=1400

checkEndWhileFirstSpins() {
    convert -size 64x48 xc:black -compress lzw "$pictures/1-spins.tif"
    convert -size 64x48 xc:black "$pictures/2-good.jpg"
    startBroken --windowed --order name
    window=$("$probe" find "$showTitle" 30) || fail "no display window"
    within 10 helper >/dev/null || fail "no decode helper"
    decoding=$(helper)
    sentAt=$(date +%s%N)
    case $1 in
    escape) input key Escape ;;
    close) "$sendClose" "$window" ;;
    *) kill -"$1" $pid ;;
    esac
    within 30 eval '! kill -0 $pid 2>/dev/null' || fail "still running 30 s after its end"
    took=$((($(date +%s%N) - sentAt) / 1000000))
    echo "ended $took ms after the end request"
    [ "$took" -le $((100 + endMarginMilliseconds)) ] ||
        fail "ended $took ms after the end request, more than 100 + $endMarginMilliseconds ms"
    status=0
    wait $pid || status=$?
    pid=
    [ $status -eq 0 ] || fail "exit status $status"
    grep -q spins "$err" && fail "the photo was passed over before the end"
    within 10 eval '! kill -0 $decoding 2>/dev/null' || fail "the decode helper outlived the show"
}

case $case in
tree) checkTree ;;
broken-decoders) checkBrokenDecoders ;;
named-broken-decoder) checkNamedBrokenDecoder ;;
no-helper) checkNoHelper ;;
first-spins-*) checkEndWhileFirstSpins "${case#first-spins-}" ;;
empty) checkEmpty ;;
named) checkNamed ;;
end-*)
    rest=${case#end-}
    checkEndDuringLoading "${rest%%-*}" "${rest#*-}"
    ;;
*) fail "no case $case" ;;
esac
