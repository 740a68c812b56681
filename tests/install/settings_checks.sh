# The screensavers with the hack as an install to /usr/local leaves it: MATE's screensaver and
# xscreensaver's settings dialog, which look for hacks and their settings only in the system's
# own folders.
# Sourced by install_run.sh, whose variables and helpers the checks use.

# inSystem COMMAND...: COMMAND in the mount namespace of the case's system (see checkScreensavers).
# In the background, nsenter is named itself, so that $! is the command's own process.
inSystem() { nsenter -t "$system" -m -- "$@"; }

# descendant PID PATTERN: the process id of a descendant of PID whose command line matches
# PATTERN (grep -E), at any depth; fails where there is none. Other programs of the same name may
# run beside the case.
descendant() {
    ps -eo pid=,ppid=,args= | awk -v root="$1" -v pattern="$2" '
        { parent[$1] = $2; line = $0; sub(/^ *[0-9]+ +[0-9]+ /, "", line); args[$1] = line }
        END {
            for (pid in args) {
                if (args[pid] !~ pattern) continue
                for (up = parent[pid]; up != "" && up != 0; up = parent[up])
                    if (up == root) { print pid; found = 1; exit }
            }
            exit !found
        }'
}

# The install into /usr/local, as root makes it, in a mount namespace of the case's own whose
# /usr/local is empty to begin with, and whose system folders of hacks and hacks' settings take
# what is written into them in a folder of the case's: the machine's own are left as they are. The install links the hack and its settings into those
# folders, and lists the links with what it installed; then MATE's screensaver shows the demo
# pictures with the hack from its entry, and xscreensaver's settings dialog reads the hack's
# settings without a complaint and previews it.
checkScreensavers() {
    [ "$(id -u)" = 0 ] || fail "a mount namespace and another user need root"
    mate=
    saverHome=$(mktemp -d)
    chmod 755 "$saverHome"
    # The overlays' folders take the upper folders' modes: those of the system's, whatever the
    # umask, for the settings dialog's user to read through them.
    mkdir -m 755 "$saverHome/hacks" "$saverHome/settings" "$saverHome/hacks.work" \
        "$saverHome/settings.work"
    unshare -m --propagation private sh -c 'mount -t tmpfs -o mode=755 tmpfs /usr/local &&
        mount -t overlay overlay -o "lowerdir=/usr/libexec/xscreensaver,upperdir=$1/hacks,workdir=$1/hacks.work" /usr/libexec/xscreensaver &&
        mount -t overlay overlay -o "lowerdir=/usr/share/xscreensaver/config,upperdir=$1/settings,workdir=$1/settings.work" /usr/share/xscreensaver/config &&
        exec sleep infinity' sh "$saverHome" &
    system=$!
    trap 'for process in $mate $pid $system; do kill $process 2>/dev/null || true; done; rm -rf "$saverHome"' EXIT
    within 10 eval 'inSystem mountpoint -q /usr/share/xscreensaver/config' ||
        fail "no mount namespace for the install"
    inSystem "$cmake" --install "$build" --prefix /usr/local >"$work/install.txt" 2>"$err" ||
        fail "cmake --install failed"
    for pair in /usr/libexec/xscreensaver/ovelin:/usr/local/libexec/xscreensaver/ovelin \
        /usr/share/xscreensaver/config/ovelin.xml:/usr/local/share/xscreensaver/config/ovelin.xml; do
        [ "$(inSystem readlink "${pair%%:*}")" = "${pair#*:}" ] ||
            fail "${pair%%:*} is no link to ${pair#*:}"
        grep -qx "${pair%%:*}" "$build/install_manifest_usr_local.txt" ||
            fail "the list of what the install put in /usr/local does not name ${pair%%:*}"
    done
    checkMate
    checkSettingsDialog
}

# MATE's screensaver, told to show the hack's entry alone and not to lock, on a session bus of
# its own, activated as its idle timer would: the hack shows the demo pictures in its window.
checkMate() {
    mkdir -p "$saverHome/mate/.config/glib-2.0/settings"
    cat >"$saverHome/mate/.config/glib-2.0/settings/keyfile" <<EOF
[org/mate/screensaver]
mode='single'
themes=['screensavers-ovelin']
lock-enabled=false
EOF
    err=$work/mate.txt
    nsenter -t "$system" -m -- env HOME="$saverHome/mate" GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 \
        dbus-run-session -- sh -c 'mate-screensaver --no-daemon --debug &
            until mate-screensaver-command --query >/dev/null 2>&1; do sleep 0.05; done
            mate-screensaver-command --activate && wait' >"$err" 2>&1 &
    mate=$!
    within 20 eval 'hackPid=$(descendant $mate "^ovelin --root$")' ||
        fail "MATE's screensaver does not start the hack"
    window=$(tr '\0' '\n' <"/proc/$hackPid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
    fitted
    showing sunset
    kill "$(descendant $mate "^mate-screensaver --no-daemon")"
    within 10 eval '! kill -0 $hackPid 2>/dev/null' || fail "the hack outlives MATE's screensaver"
    wait $mate || true
    mate=
}

# xscreensaver's settings dialog, as an unprivileged user (it will not run as root), with the hack
# as the one program of that user's settings, by its name as xscreensaver's own are listed: given
# no folder, its preview in a window of its own shows the demo pictures under the ribbons.
checkSettingsDialog() {
    mkdir "$saverHome/user"
    cat >"$saverHome/user/.xscreensaver" <<EOF
mode: one
selected: 0
programs: GL: ovelin --root \n
EOF
    chown -R 65534:65534 "$saverHome/user"
    err=$work/settings.txt
    nsenter -t "$system" -m -- env HOME="$saverHome/user" \
        setpriv --reuid=65534 --regid=65534 --clear-groups xscreensaver-settings --debug \
        >"$err" 2>&1 &
    pid=$!
    within 20 eval 'preview=$(descendant $pid "^ovelin --root --window-id ")' ||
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
