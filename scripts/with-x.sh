#!/usr/bin/env bash
# Runs a command on an X server of its own: starts Xvfb on a free display (Xvfb picks the
# number itself through -displayfd), optionally a window manager on it, runs the command with
# DISPLAY set, and then stops only the server, the window manager and whatever these started.
# Exits with the command's status.
#
#   bash scripts/with-x.sh [--wm [NAME]] [--screen WxHxD] [--dpi N] -- COMMAND [ARG...]
#
# --wm NAME: run that window manager on the server and wait until it has taken the screen, as
# on a desktop: openbox (also plain --wm), xfwm4, metacity, mutter, kwin_x11, icewm, fluxbox,
# twm, or none for a bare server. Each runs with a home folder of its own in a temporary
# folder, so that no configuration of the user's is read or written; those that want a D-Bus
# session get one of their own. Servers of separate runs never share a display, so runs with
# different window managers can go side by side.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wm=none
screen=1280x1024x24
dpi=96
is_window_manager() { [[ " ${window_managers[*]} none " == *" $1 "* ]]; }
command_args \
    "--wm      wm      openbox  is_window_manager" \
    "--screen  screen" \
    "--dpi     dpi" \
    -- "$@"
set -- "${command[@]}"
if ! is_window_manager "$wm"; then
    echo "with-x: unknown window manager '$wm' (one of: ${window_managers[*]} none)" >&2
    exit 2
fi
[ "$wm" = none ] || require_installed "$wm"

work=$(mktemp -d /tmp/zirazez-x.XXXXXX)
xvfb_pid=
wm_pid=
trap 'stop_x; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The window manager runs in a session of its own (setsid), with its D-Bus daemon and any
# service that daemon starts, so that stopping the session's process group (stop_group)
# stops all of them.
stop_x() {
    [ -n "$wm_pid" ] && stop_group "$wm_pid"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    wm_pid=
    xvfb_pid=
}

# A window manager has taken the screen once it holds the root window's substructure
# redirection: from then on every window's map goes through it. The X server lets only one
# client hold that, and tells anyone which events some client has selected on a window. One
# that follows the desktop conventions has announced itself as well, by the root's
# _NET_SUPPORTING_WM_CHECK, which it sets once it has listed what it supports.
redirect_held() {
    xwininfo -root -events 2>/dev/null | grep -qw SubstructureRedirect
}
wm_ready() {
    redirect_held || return 1
    [ "$wm" = twm ] && return 0
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

start_wm() {
    local home=$work/home runtime=$work/runtime
    mkdir -p "$home" "$runtime"
    chmod 700 "$runtime"
    local command=() environment=(HOME="$home" XDG_RUNTIME_DIR="$runtime"
        XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
        XDG_DATA_HOME="$home/.local/share" NO_AT_BRIDGE=1 GTK_A11Y=none)
    case $wm in
    openbox) command=(openbox --sm-disable) ;;
    xfwm4) command=(dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
    metacity)
        # Composited, as GNOME Flashback runs it: its frames then have invisible borders.
        command=(dbus-run-session -- metacity --sm-disable --compositor=xrender)
        ;;
    mutter) command=(dbus-run-session -- mutter --x11 --replace --sm-disable) ;;
    kwin_x11)
        # kwin is a Qt program itself: it must not follow a platform chosen for the command.
        environment+=(QT_QPA_PLATFORM=xcb KDE_DEBUG=0)
        command=(dbus-run-session -- kwin_x11 --replace)
        ;;
    icewm) command=(icewm) ;;
    fluxbox)
        # Its first start writes a configuration of defaults into the home folder.
        command=(fluxbox)
        ;;
    twm)
        # twm lets the user place each new window by hand unless told otherwise.
        printf '%s\n' 'RandomPlacement' 'NoGrabServer' >"$work/twmrc"
        command=(twm -f "$work/twmrc")
        ;;
    esac
    # mutter refuses to run as root: run it as nobody, with folders of its own. The X server
    # accepts every local client, so it may connect to the display.
    local as=()
    if [ "$wm" = mutter ] && [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$work"
        chown 65534:65534 "$home" "$runtime"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    (cd "$home" && exec setsid env "${environment[@]}" "${as[@]}" "${command[@]}") \
        </dev/null >"$work/wm.log" 2>&1 &
    wm_pid=$!
    # Bounded: a window manager that has not taken the screen in 20 s counts as failed.
    local ready=0
    for _ in $(seq 400); do
        wm_ready && { ready=1; break; }
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ "$ready" -eq 1 ] || return 1
    # A panel that the window manager shows (icewm's task bar) shrinks the work area once it is
    # up: the screen counts as taken once the work area has stayed the same for a moment.
    local last=none now same=0
    for _ in $(seq 60); do
        now=$(xprop -root _NET_WORKAREA 2>/dev/null || true)
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ "$same" -ge 6 ] && break
        else
            same=0
            last=$now
        fi
        sleep 0.05
    done
}

# Servers started at the same moment can race for one display number, and the loser may
# report a display it cannot serve. The server, and the window manager when asked for, count
# as started once they answer on the display; otherwise both are stopped and started again.
# -noreset keeps the server, and the properties on its root window, when its last client
# leaves.
start_x() {
    : >"$work/display"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$screen" -dpi "$dpi" \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || return 1
    export DISPLAY=":$(tr -d '\n' <"$work/display")"
    xprop -root >/dev/null 2>&1 || return 1
    [ "$wm" = none ] && return 0
    start_wm
}

started=0
for _ in 1 2 3 4 5; do
    if start_x; then
        started=1
        break
    fi
    stop_x
done
if [ "$started" -eq 0 ]; then
    echo "with-x: the X server or $wm did not start:" >&2
    cat "$work/xvfb.log" "$work/wm.log" 2>/dev/null | tail -20 >&2
    exit 2
fi
unset WAYLAND_DISPLAY

status=0
"$@" || status=$?
exit "$status"
