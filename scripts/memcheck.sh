#!/usr/bin/env bash
# Runs the built program under valgrind's memcheck on a virtual X server while xdotool plays a
# short session: a formula and Enter, the four memory keys, the Readme and About windows, and
# Close, which ends the program. Fails on any invalid access or use of an undefined value, on
# memory definitely lost, and when the session does not end within its time. What the system
# libraries lose or do on their own is suppressed by tests/valgrind.supp. Builds nothing; run
# `cmake --build --preset default` first.
#
#   scripts/memcheck.sh [PROGRAM]   (default: build/default/app/zirazez)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

program=${1:-build/default/app/zirazez}
[ -x "$program" ] || { echo "memcheck: $program is not built" >&2; exit 1; }

# Runs itself again inside its own X server.
if [ -z "${ZIRAZEZ_MEMCHECK_INNER:-}" ]; then
    exec bash scripts/with-x.sh -- env ZIRAZEZ_MEMCHECK_INNER=1 bash "$0" "$program"
fi

# In a locale whose character set is not UTF-8 (POSIX, as a login without a locale has), Qt
# gives X11 the window's older title property, WM_NAME, in Latin-1, and xdotool, which reads
# it, no longer finds the About window's Japanese title: the session then runs in C.UTF-8, as
# a desktop starts its programs in a UTF-8 locale.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

log=$(mktemp /tmp/zirazez-memcheck.XXXXXX)
start=$SECONDS
# No OpenGL: the window draws with the CPU, and Mesa's drivers stay out of the check.
QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none timeout --kill-after=10 240 \
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions=tests/valgrind.supp --num-callers=30 --child-silent-after-fork=yes \
    --log-file="$log" \
    "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Each step waits for what it needs, for at most a minute under valgrind.
wait_window() {
    local id
    id=$(find_window 60 --onlyvisible --name "$1") ||
        { echo "memcheck: no window named $1 appeared" >&2; exit 1; }
    echo "$id"
}
main=$(wait_window '^Zirazez$')
xdotool windowfocus --sync "$main"
xdotool type --delay 50 '12.5*(3+4)^2'
xdotool key Return
for key in alt+m alt+p alt+r alt+l; do # MS, M＋, MR, MC
    xdotool key "$key"
    sleep 0.5
done
xdotool key alt+h s # Readme
wait_window '^Readme$' >/dev/null
xdotool windowfocus --sync "$main"
xdotool key alt+h a # About
about=$(wait_window '^バージョン情報$')
xdotool windowfocus --sync "$about"
xdotool key Return # its OK button
sleep 1
xdotool windowfocus --sync "$main"
xdotool key alt+e x # Close: the Readme window goes with the calculator

status=0
wait "$pid" || status=$?
trap - EXIT
echo "memcheck: session ended with status $status after $((SECONDS - start)) s"
grep -E "ERROR SUMMARY|definitely lost" "$log" || true
if [ "$status" -ne 0 ]; then
    echo "memcheck: errors or a timeout; the full report is $log" >&2
    cat "$log" >&2
    exit 1
fi
rm -f "$log"
