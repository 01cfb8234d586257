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
stop() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 "$screen" -dpi "$dpi" \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "with-x: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 2; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"
unset WAYLAND_DISPLAY

if [ "$wm" -eq 1 ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    # A window manager announces itself by the _NET_SUPPORTING_WM_CHECK property of the root.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "with-x: openbox did not start: $(cat "$work/openbox.log")" >&2; exit 2; }
fi

status=0
"$@" || status=$?
exit "$status"
