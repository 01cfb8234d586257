#!/usr/bin/env bash
# Runs a command under a Wayland compositor of its own, headless: starts the compositor on a
# socket in a temporary folder, runs the command as a client of it, and then stops only the
# compositor and whatever it started. Exits with the command's status.
#
#   bash scripts/with-wayland.sh [--compositor NAME] [--xwayland] [--trace] [--screen WxH] -- COMMAND [ARG...]
#
# --compositor NAME: weston (the default), sway, kwin or mutter.
# --xwayland: mutter starts Xwayland as well, and DISPLAY names it, as in a GNOME session.
# --trace: the compositor writes every request it receives and every event it sends into its
# log (libwayland-server's WAYLAND_DEBUG=server), as "wl_registry@2.bind(...)" and
# " -> wl_registry@2.global(...)".
#
# The command sees WAYLAND_DISPLAY (the socket's full path), XDG_SESSION_TYPE=wayland,
# XDG_RUNTIME_DIR (a folder of its own), no DISPLAY unless --xwayland gave one, and
# ZIRAZEZ_COMPOSITOR (the name). Under sway SWAYSOCK names its IPC socket; under kwin and mutter
# DBUS_SESSION_BUS_ADDRESS names the compositor's own D-Bus session where the compositor runs as
# the same user, and elsewhere a session of the command's own where it has no bus to join;
# ZIRAZEZ_COMPOSITOR_LOG names the file that the compositor's output goes to.
#
# sway and mutter refuse to run as root: for root they run as nobody, with folders of their
# own, and the command, still root, reaches their socket, with a D-Bus session of its own. kwin_wayland carries a file
# capability that keeps it from starting in a container; a copy of the binary, which has none,
# runs instead.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

compositor=weston
xwayland=0
trace=0
screen=1280x1024
command_args \
    "--compositor  compositor" \
    "--xwayland    xwayland    1" \
    "--trace       trace       1" \
    "--screen      screen" \
    -- "$@"
set -- "${command[@]}"
case $compositor in
weston | sway | kwin | mutter) ;;
*) echo "with-wayland: unknown compositor '$compositor' (weston, sway, kwin or mutter)" >&2; exit 2 ;;
esac
binary=$compositor
[ "$compositor" = kwin ] && binary=kwin_wayland
require_installed "$binary"
width=${screen%x*}
height=${screen#*x}

work=$(mktemp -d /tmp/zirazez-wl.XXXXXX)
group=
stop_compositor() {
    [ -z "$group" ] || stop_group "$group"
    group=
}
trap 'stop_compositor; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The compositor's folders: its home and runtime folder, where its socket goes.
home=$work/home
runtime=$work/runtime
client_runtime=$work/client
mkdir -p "$home" "$runtime" "$client_runtime"
chmod 700 "$runtime" "$client_runtime"
as=()
if [ "$(id -u)" -eq 0 ] && { [ "$compositor" = sway ] || [ "$compositor" = mutter ]; }; then
    chmod 711 "$work"
    chown 65534:65534 "$home" "$runtime"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
socket=wayland-zirazez
log=$work/compositor.log
environment=(HOME="$home" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$home/.config"
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" PATH="$PATH"
    NO_AT_BRIDGE=1 GTK_A11Y=none)
[ "$trace" -eq 0 ] || environment+=(WAYLAND_DEBUG=server)
ready=(test -S "$runtime/$socket")
case $compositor in
weston)
    run=(weston --backend=headless-backend.so --socket="$socket" --width="$width"
        --height="$height" --idle-time=0 --no-config)
    ;;
sway)
    # The headless backend with no input devices, and no Xwayland.
    printf 'output HEADLESS-1 resolution %s\nxwayland disable\n' "$screen" >"$work/sway.conf"
    chmod 644 "$work/sway.conf"
    environment+=(WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)
    run=(sway --config "$work/sway.conf")
    # sway names its socket itself, wayland-1 in a runtime folder of its own.
    socket=wayland-1
    ready=(test -S "$runtime/$socket")
    ;;
kwin)
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    # kwin is a Qt program itself: it must not follow a platform chosen for the command.
    environment+=(QT_QPA_PLATFORM=offscreen KDE_DEBUG=0)
    run=(dbus-run-session -- "$work/kwin_wayland" --virtual --no-lockscreen --no-global-shortcuts
        --socket "$socket" --width "$width" --height "$height")
    ready=(bash -c 'test -S "$1" && grep -q "^DBUS=" "$2"' _ "$runtime/$socket" "$work/bus")
    ;;
mutter)
    x11=(--no-x11)
    [ "$xwayland" -eq 1 ] && x11=()
    run=(dbus-run-session -- mutter --headless --wayland "${x11[@]}" --virtual-monitor "$screen"
        --wayland-display="$socket")
    ready=(bash -c 'test -S "$1" && grep -q "^DBUS=" "$2"' _ "$runtime/$socket" "$work/bus")
    ;;
esac
if [ "$compositor" = kwin ] || [ "$compositor" = mutter ]; then
    # The session's bus, for the command: dbus-run-session passes it to the compositor alone,
    # so a small wrapper writes it down first.
    : >"$work/bus"
    chmod 666 "$work/bus"
    run=(dbus-run-session -- bash -c 'echo "DBUS=$DBUS_SESSION_BUS_ADDRESS" >"$0"; exec "$@"'
        "$work/bus" "${run[@]:2}")
fi

(cd "$home" && exec setsid env "${environment[@]}" "${as[@]}" "${run[@]}") \
    </dev/null >"$log" 2>&1 &
group=$!
# Bounded: a compositor that has not opened its socket in 20 s counts as failed.
started=0
for _ in $(seq 400); do
    if "${ready[@]}"; then
        started=1
        break
    fi
    kill -0 "$group" 2>/dev/null || break
    sleep 0.05
done
if [ "$started" -eq 0 ]; then
    echo "with-wayland: $compositor did not start:" >&2
    tail -n 20 "$log" >&2
    exit 2
fi

export WAYLAND_DISPLAY=$runtime/$socket XDG_RUNTIME_DIR=$client_runtime XDG_SESSION_TYPE=wayland
export ZIRAZEZ_COMPOSITOR=$compositor ZIRAZEZ_COMPOSITOR_LOG=$log
unset DISPLAY SWAYSOCK
case $compositor in
sway)
    for _ in $(seq 100); do
        ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)
        [ -n "$ipc" ] && break
        sleep 0.05
    done
    export SWAYSOCK=$ipc
    ;;
kwin | mutter)
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 's/^DBUS=//p' "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
    ;;
esac
# A compositor run as another user has a bus that the command may not join (a session bus
# takes only its own user). A command with no bus it can join gets a D-Bus session of its own,
# as a desktop session gives its programs.
[ ${#as[@]} -eq 0 ] || unset DBUS_SESSION_BUS_ADDRESS
own_bus=()
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || own_bus=(dbus-run-session --)
if [ "$xwayland" -eq 1 ]; then
    [ "$compositor" = mutter ] || { echo "with-wayland: --xwayland is for mutter" >&2; exit 2; }
    # mutter starts Xwayland when the session begins and names its display in its log.
    for _ in $(seq 200); do
        display=$(sed -n "s/.*Using public X11 display \(:[0-9]*\).*/\1/p" "$log" | head -n 1)
        [ -n "$display" ] && break
        sleep 0.05
    done
    [ -n "$display" ] || { echo "with-wayland: mutter started no Xwayland" >&2; exit 2; }
    # It lets in the clients that hold the cookie it writes into its runtime folder.
    auth=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1 || true)
    [ -n "$auth" ] && export XAUTHORITY=$auth
    export DISPLAY=$display XDG_CURRENT_DESKTOP=GNOME
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi

status=0
"${own_bus[@]}" "$@" || status=$?
exit "$status"
