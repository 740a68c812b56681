# xscreensaver's settings dialog with the hack as installed.
# Sourced by install_run.sh, whose variables and helpers the checks use.

# xscreensaver's settings dialog, as an unprivileged user (it will not run as root), with the hack
# as installed into a prefix that user can reach as its only one, and the installed settings in
# the place it reads them from: a folder of the system's, which only a mount namespace of the
# test's own changes. It reads them without a complaint and previews the hack, given no folder,
# in a window of its own: the demo pictures under the ribbons.
checkSettingsDialog() {
    [ "$(id -u)" = 0 ] || fail "a mount namespace and another user need root"
    saverPrefix=$(mktemp -d)
    trap 'rm -rf "$saverPrefix"; [ -z "$pid" ] || kill $pid 2>/dev/null; true' EXIT
    chmod 755 "$saverPrefix"
    "$cmake" --install "$build" --prefix "$saverPrefix" >"$work/install.txt" 2>"$err" ||
        fail "cmake --install failed"
    saverHack=$saverPrefix/libexec/xscreensaver/ovelin
    mkdir "$saverPrefix/home"
    cat >"$saverPrefix/home/.xscreensaver" <<EOF
mode: one
selected: 0
programs: GL: $saverHack --root \n
EOF
    chown -R 65534:65534 "$saverPrefix/home"
    err=$work/settings.txt
    unshare -m sh -c 'mount --bind "$1" /usr/share/xscreensaver/config &&
        exec env HOME="$2" setpriv --reuid=65534 --regid=65534 --clear-groups \
            xscreensaver-settings --debug' \
        sh "$saverPrefix/share/xscreensaver/config" "$saverPrefix/home" >"$err" 2>&1 &
    pid=$!
    within 20 eval 'preview=$(pgrep -f "^$saverHack --root --window-id ")' ||
        fail "xscreensaver-settings does not preview the hack"
    grep -q "reading /usr/share/xscreensaver/config/ovelin.xml" "$err" ||
        fail "xscreensaver-settings did not read the hack's settings"
    ! grep "ovelin.xml" "$err" | grep -qv "reading /usr/share/xscreensaver/config/ovelin.xml" ||
        fail "xscreensaver-settings complains of the hack's settings"
    window=$(tr '\0' '\n' <"/proc/$preview/cmdline" | sed -n '/^--window-id$/{n;p;}')
    fitted
    showing sunset
    kill $pid
    within 10 eval '! kill -0 $preview 2>/dev/null' || fail "the preview outlives the settings dialog"
    pid=
}

