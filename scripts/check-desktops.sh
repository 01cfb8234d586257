#!/usr/bin/env bash
# The desktop matrix: runs the window-manager tests of a build (the window tests labelled
# "desktop") under each window manager that Debian users run on X11, and on a bare server. Each
# window manager gets an Xvfb of its own (scripts/with-x.sh), so all of them run side by side.
# Prints one line per window manager and, for each that failed, the end of its log; exits
# non-zero when any failed. As many run at once as there are cores it may use
# (ZIRAZEZ_DESKTOP_JOBS=N sets another number).
#
#   bash scripts/check-desktops.sh [BUILD_DIR] [WM...]   (defaults: build/default, all)
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

build=${1:-build/default}
shift || true
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=("${window_managers[@]}" none)
[ -d "$build" ] || { echo "check-desktops: $build is not built" >&2; exit 1; }

logs=$(mktemp -d /tmp/zirazez-desktops.XXXXXX)
pids=()
cleanup() {
    # Each run stops its own server and window manager when it ends, even when told to.
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null
    rm -rf "$logs"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

build=$(cd "$build" && pwd)
jobs=${ZIRAZEZ_DESKTOP_JOBS:-$(nproc)}
start=$SECONDS
for wm in "${wms[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    # ctest records each run in the folder it runs in: each window manager's run gets a folder
    # of its own that names the build's window tests, so that the runs side by side do not
    # write over each other's records.
    mkdir "$logs/$wm"
    echo "subdirs(\"$build/tests/windows\")" >"$logs/$wm/CTestTestfile.cmake"
    # A run that hangs is ended after three minutes; the tests bound their own waits far below.
    (
        begun=$SECONDS
        QT_QPA_PLATFORM=xcb timeout -k 10 180 bash scripts/with-x.sh --wm "$wm" -- \
            ctest --test-dir "$logs/$wm" -L desktop --output-on-failure --timeout 120 \
            >"$logs/$wm.log" 2>&1
        echo "$? $((SECONDS - begun))" >"$logs/$wm.status"
    ) &
    pids+=($!)
done
wait

failed=()
for wm in "${wms[@]}"; do
    read -r status seconds <"$logs/$wm.status" 2>/dev/null || { status=1; seconds=?; }
    if [ "$status" -eq 0 ]; then
        printf 'check-desktops: %-9s passed (%s s)\n' "$wm" "$seconds"
    else
        printf 'check-desktops: %-9s FAILED (status %s, %s s)\n' "$wm" "$status" "$seconds"
        failed+=("$wm")
    fi
done
for wm in "${failed[@]}"; do
    echo "---- $wm"
    grep -E '^(FAIL|QWARN|   Loc|   Actual|   Expected)|tests failed|Failed|with-x:' \
        "$logs/$wm.log" | head -40
done
echo "check-desktops: $((${#wms[@]} - ${#failed[@]})) of ${#wms[@]} passed in $((SECONDS - start)) s"
[ ${#failed[@]} -eq 0 ]
