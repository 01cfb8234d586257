#!/usr/bin/env bash
# Start-up benchmark: the built calculator beside the floor program, on a virtual X server.
# Builds nothing; run `cmake --build --preset default` first.
#
#   bench/startup/run.sh [RUNS] [BUILD_DIR]   (defaults: 21, build/default)
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-21}
build=${2:-build/default}
floor=$build/bench/startup/startup_floor
program=$build/app/zirazez
watch=$build/bench/startup/startup_watch
for f in "$floor" "$program" "$watch"; do
    [ -x "$f" ] || { echo "run.sh: $f is not built" >&2; exit 1; }
done

export QT_QPA_PLATFORM=xcb
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
bash scripts/with-x.sh -- "$watch" "$runs" "$floor" "$program"
