#!/usr/bin/env bash
# Takes the README's picture of the calculator: starts the built program on a virtual X
# server under the openbox window manager, types a formula and Enter as a user would, and
# saves the window with its title bar and frame as a PNG.
# Builds nothing; run `cmake --build --preset default` first.
#
#   scripts/screenshot.sh [PROGRAM] [OUTPUT]   (defaults: build/default/app/zirazez,
#                                                docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/default/app/zirazez}
output=${2:-docs/screenshot.png}
[ -x "$program" ] || { echo "screenshot: $program is not built" >&2; exit 1; }

# Runs itself again inside its own X server.
if [ -z "${ZIRAZEZ_SCREENSHOT_INNER:-}" ]; then
    exec bash scripts/with-x.sh --wm --screen 1024x768x24 -- \
        env ZIRAZEZ_SCREENSHOT_INNER=1 bash "$0" "$program" "$output"
fi

QT_QPA_PLATFORM=xcb "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
xdotool windowfocus --sync "$window"
xdotool type --delay 30 '12.5*(3+4)^2'
xdotool key Return
# Let the window repaint the result before it is taken.
sleep 0.5
mkdir -p "$(dirname "$output")"
# -frame takes the window manager's frame around the window as well.
import -frame -window "$window" "$output"
echo "screenshot: $output"
