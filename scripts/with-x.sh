#!/usr/bin/env bash
# Runs a command on an X server of its own: starts Xvfb on a free display (Xvfb picks the
# number itself through -displayfd), optionally the openbox window manager on it, runs the
# command with DISPLAY set, and then stops only the server and window manager it started.
# Exits with the command's status.
#
#   bash scripts/with-x.sh [--wm] [--screen WxHxD] [--dpi N] -- COMMAND [ARG...]
#
# --wm: run openbox on the server and wait until it manages windows, as on a desktop.
set -euo pipefail

wm=0
screen=1280x1024x24
dpi=96
while [ $# -gt 0 ]; do
    case $1 in
    --wm) wm=1 ;;
    --screen) screen=$2; shift ;;
    --dpi) dpi=$2; shift ;;
    --) shift; break ;;
    *) break ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "with-x: no command given" >&2; exit 2; }

work=$(mktemp -d /tmp/zirazez-x.XXXXXX)
xvfb_pid=
wm_pid=
trap 'stop_x; rm -rf "$work"' EXIT

# Servers started at the same moment can race for one display number, and the loser may
# report a display it cannot serve. The server, and the window manager when asked for, count
# as started once they answer on the display; otherwise both are stopped and started again.
stop_x() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    wm_pid=
    xvfb_pid=
}
wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
start_x() {
    : >"$work/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$screen" -dpi "$dpi" \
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
    [ "$wm" -eq 1 ] || return 0

    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    # A window manager announces itself by the _NET_SUPPORTING_WM_CHECK property of the root.
    for _ in $(seq 100); do
        wm_running && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    wm_running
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
    echo "with-x: the X server did not start: $(cat "$work/xvfb.log" "$work/openbox.log" 2>/dev/null)" >&2
    exit 2
fi
unset WAYLAND_DISPLAY

status=0
"$@" || status=$?
exit "$status"
