#!/usr/bin/env bash
# Start-up benchmark under Wine: the calculator built for Windows beside the floor built for
# Windows the same way (bench/startup/windows: the same toolchain, the same cached Qt for
# Windows), each run from a folder laid out as the portable zip's (scripts/windows-package.sh
# folder), timed by the same watcher as on Linux (startup_watch) on a virtual X server.
#
#   bench/startup/wine.sh [RUNS] [WM...]   (defaults: 21, none openbox)
#
# Needs the calculator built for Windows (bash scripts/windows.sh program) and the watcher
# built for Linux (cmake --build --preset default); builds the floor for Windows itself.
#
# Wine starts a Windows program from the process that it is started as, and names that
# process in the window's _NET_WM_PID, so the watcher starts each program through a one-line
# script that hands its process to Wine (exec wine PROGRAM), and sees the program's window as
# it does on Linux. Each window manager gets an X server (scripts/with-x.sh) and a Wine prefix
# of its own, made before the first run, whose Wine server is kept running between the runs
# (wineserver -p), as on a desktop where Wine already runs; the window managers run one after
# the other, since every run starts Wine's own processes beside the program's. The programs
# run in the locale ZIRAZEZ_BENCH_LOCALE (default ja_JP.UTF-8), as in run.sh: Wine takes the
# Windows locale, and with it the faces a Japanese desktop has, from it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/../.."

runs=${1:-21}
shift || true
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=(none openbox)
watch=build/default/bench/startup/startup_watch
program=build/windows/app/zirazez.exe
require_installed wine
for f in "$watch" "$program"; do
    [ -e "$f" ] || { echo "wine.sh: $f is not built (see the top of this script)" >&2; exit 1; }
done

bench_locale
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
export WINEDEBUG=-all

work=$(mktemp -d /tmp/zirazez-startup-wine.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The floor for Windows, and both folders as the zip lays them out.
qt=$(bash scripts/windows.sh qt | tail -n 1)
cmake -S bench/startup/windows -B build/windows-floor -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_FIND_ROOT_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    >"$work/floor.log" 2>&1 &&
    cmake --build build/windows-floor >>"$work/floor.log" 2>&1 ||
    { cat "$work/floor.log" >&2; fail "building the floor for Windows failed"; }
bash scripts/windows-package.sh folder build/windows-floor/startup_floor.exe "$work/floor"
bash scripts/windows-package.sh folder "$program" "$work/zirazez"
for name in floor zirazez; do
    exe=$(find "$work/$name" -maxdepth 1 -name '*.exe')
    printf '#!/bin/sh\nexec wine %s\n' "$exe" >"$work/$name.sh"
    chmod +x "$work/$name.sh"
done

for wm in "${wms[@]}"; do
    # shellcheck disable=SC2016 # for the shell inside the X server
    WINEPREFIX=$work/wine-$wm bash scripts/with-x.sh --wm "$wm" -- bash -c '
        WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot --init >/dev/null 2>&1 || exit 1
        wineserver -p
        status=0
        "$@" || status=$?
        wineserver -k 2>/dev/null || true
        exit "$status"' _ "$watch" "$runs" "$work/floor.sh" "$work/zirazez.sh" \
        >"$work/$wm.out" 2>&1 || echo "$wm" >>"$work/failed"
done

echo "locale: $LANG; $(wine --version); Xvfb 1280x1024, 96 dpi"
printf '%-10s %10s %10s %8s %8s %13s %10s %10s %8s %8s %13s %8s %8s\n' "window" "floor" "zirazez" \
    "map" "by run" "95 % range" "floor" "zirazez" "frame" "by run" "95 % range" "floor" "zirazez"
printf '%-10s %10s %10s %8s %8s %13s %10s %10s %8s %8s %13s %8s %8s\n' "manager" "map ms" \
    "map ms" "ratio" "" "of by run" "frame ms" "frame ms" "ratio" "" "of by run" "RSS MiB" "RSS MiB"
# shellcheck disable=SC2016 # awk's own names
watcher_rows 'floor[.]sh$' 'zirazez[.]sh$' '
    printf "%-10s %10.1f %10.1f %8.3f %8.3f %13s", wm, floor, program, program / floor,
        mapByRun, mapRange
    printf " %10.1f %10.1f %8.3f %8.3f %13s", floorFrame, programFrame,
        programFrame / floorFrame, frameByRun, frameRange
    printf " %8.1f %8.1f\n", floorRss, programRss' "$work" "${wms[@]}"
watcher_outputs "$work" "${wms[@]}"
[ ! -s "$work/failed" ]
