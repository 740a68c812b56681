#!/bin/sh
# guardian_run.sh OVELIN DEMO_PICTURES X_PROBE SEND_CLOSE_REQUEST FAST_CLOCK WORKDIR STEP...: the
# steps of program_run.sh, and these, in which another client of the display writes where the
# display guardians keep their claims: the hostile client in HOSTILE_CLIENT
# (tests/support/hostile_client.cpp).
set -eu
hostile=$HOSTILE_CLIENT
forger=

# hostileRun ARGUMENT...: the hostile client, to the end of what it does.
hostileRun() { "$hostile" "$@" || fail "hostile_client $* failed"; }

# hostileStart WORD ARGUMENT...: the hostile client in the background, once it has printed WORD;
# sets $hostilePid. It is killed when the case ends.
hostileStart() {
    word=$1
    shift
    "$hostile" "$@" >"$work/hostile.txt" &
    hostilePid=$!
    watchers="$watchers $hostilePid"
    within 10 grep -q "$word" "$work/hostile.txt" || fail "hostile_client $* did not begin"
}

# The list of claims on the root window made what WHAT says, words joined by commas: delete,
# string, ids,COUNT (see hostile_client).
step_claims() { hostileRun $(echo "$1" | tr , ' '); }

# Another client rewrites the list over and over from now on.
step_hammer() { hostileStart hammering hammer; }

# A claim of another client's, for a layout of its own (see hostile_client forge), that stays.
step_forge() {
    hostileStart forged forge "$1"
    forger=$hostilePid
}

# The client of the forged claim leaves: its window goes with its connection.
step_forger_leaves() { kill $forger && wait $forger 2>/dev/null || true; }

# publishedNow: the layouts the listed windows publish, one a line.
publishedNow() {
    for listed in $(xprop -root _OVELIN_DISPLAY_GUARDIANS | grep -o '0x[0-9a-f]*'); do
        xprop -id "$listed" _OVELIN_DESKTOP_LAYOUT
    done
}

# The list of claims names COUNT windows (again, after another client changed it).
step_claims_listed() {
    listedCount=$1
    within 5 eval '[ "$(publishedNow | wc -l)" = "$listedCount" ]' ||
        fail "the list of claims names $(publishedNow | wc -l) windows, not $listedCount"
}

# Another client puts LAYOUT (see hostile_client forge) in place of every published layout; each
# guardian publishes its own again.
step_tamper() {
    before=$(publishedNow)
    hostileRun tamper "$1"
    within 5 eval '[ "$(publishedNow)" = "$before" ]' ||
        fail "the published layouts are not given back: $(publishedNow)"
}

. "$(dirname "$0")/program_run.sh"
