#!/usr/bin/env bash
# Start-up benchmark: the built calculator beside the floor program, on virtual X servers, under
# each window manager of the desktop matrix and on a bare server. Builds nothing; run
# `cmake --build --preset default` first.
#
#   bench/startup/run.sh [RUNS] [BUILD_DIR] [WM...]   (defaults: 21, build/default, all)
#
# Both programs run in the locale ZIRAZEZ_BENCH_LOCALE (default ja_JP.UTF-8, the desktop of the
# calculator's users; C.UTF-8 for comparison), whatever the caller's: the locale picks the
# desktop's default face, the fonts' language and the names Qt lists them by, so it changes
# what both programs load. Any LC_*, LANGUAGE or FC_LANG of the caller is dropped, and a locale
# that is not installed is an error rather than a silent fall-back to C. The table says the
# locale.
#
# Each window manager gets an X server of its own (scripts/with-x.sh), and the window managers
# run side by side (ZIRAZEZ_BENCH_JOBS=N runs at most N at once; 1 is the quietest), each
# alternating the floor and the calculator run by run, so that a busy moment of the machine
# falls on both programs of a row alike. Prints each window manager's
# medians and the calculator's ratios to the floor (of the medians, and the median of the
# ratios run by run with the range that holds it at 95 % confidence); then, in the row "all",
# the median ratio run by run over every window manager's runs together, with its range; and
# each run's full output below.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/../.."

runs=${1:-21}
build=${2:-build/default}
shift 2 2>/dev/null || shift $#
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=(none "${window_managers[@]}")
floor=$build/bench/startup/startup_floor
program=$build/app/zirazez
watch=$build/bench/startup/startup_watch
for f in "$floor" "$program" "$watch"; do
    [ -x "$f" ] || { echo "run.sh: $f is not built" >&2; exit 1; }
done

bench_locale

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d /tmp/zirazez-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
fi

jobs=${ZIRAZEZ_BENCH_JOBS:-${#wms[@]}}
for wm in "${wms[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    {
        bash scripts/with-x.sh --wm "$wm" -- "$watch" "$runs" "$floor" "$program" \
            >"$work/$wm.out" 2>&1 || echo "$wm" >>"$work/failed"
    } &
done
wait
failed=0
[ -s "$work/failed" ] && failed=1

echo "locale: $LANG"
printf '%-10s %10s %10s %8s %8s %13s %12s %8s %13s %10s %10s\n' "window" "floor" "zirazez" "ratio" "by run" "95 % range" "first frame" "by run" "95 % range" "floor" "zirazez"
printf '%-10s %10s %10s %8s %8s %13s %12s %8s %13s %10s %10s\n' "manager" "median ms" "median ms" "" "" "of by run" "ratio" "" "of by run" "RSS MiB" "RSS MiB"
# shellcheck disable=SC2016 # awk's own names
watcher_rows 'startup_floor$' 'zirazez$' '
    printf "%-10s %10.1f %10.1f %8.3f %8.3f %13s %12.3f %8.3f %13s %10.1f %10.1f\n", wm,
        floor, program, program / floor, mapByRun, mapRange, programFrame / floorFrame,
        frameByRun, frameRange, floorRss, programRss' "$work" "${wms[@]}"
# Every window manager's runs together: the median ratio over the whole matrix, and its range.
pooled() {
    grep -h -- "$1 ratios by run:" "$work"/*.out | sed 's/.*ratios by run://' | tr ' ' '\n' |
        grep . | "$watch" --median-range
}
if map=$(pooled map) && frame=$(pooled "first frame"); then
    read -r mapMedian mapLow mapHigh _ <<<"$map"
    read -r frameMedian frameLow frameHigh _ <<<"$frame"
    printf '%-10s %10s %10s %8s %8s %13s %12s %8s %13s\n' "all" "" "" "" "$mapMedian" \
        "$mapLow-$mapHigh" "" "$frameMedian" "$frameLow-$frameHigh"
fi
watcher_outputs "$work" "${wms[@]}"
exit "$failed"
