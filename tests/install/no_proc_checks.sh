# The hack where /proc is not mounted, as in a chroot or on a hardened system.
# Sourced by install_run.sh, whose variables and helpers the checks use.

# The installed hack, started as xscreensaver starts it, by its path and with no folder, in a
# mount namespace of its own with an empty /proc: it finds the demo pictures that lie beside the
# program and shows them on the root window.
checkWithoutProc() {
    [ "$(id -u)" = 0 ] || fail "a mount namespace needs root"
    install
    window=$("$probe" root)
    unshare -m sh -c 'mount -t tmpfs tmpfs /proc && cd / && exec "$1" --root' sh "$hack" \
        >"$work/out.txt" 2>"$err" &
    pid=$!
    trap '[ -z "$pid" ] || kill $pid 2>/dev/null; true' EXIT
    fitted
    showing sunset
    kill $pid
    wait $pid || fail "status $? after SIGTERM"
    pid=
}
