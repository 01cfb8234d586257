#!/usr/bin/env bash
# The growth benchmark and its plot: runs engine_growth_bench (pinned to one core when taskset
# is there), keeps its JSON output, and draws bench/engine/growth.png from it with
# bench/engine/plot_growth.py, which also prints the engine's slope per code unit.
#
#   bash bench/engine/growth.sh [BUILD_DIR [JSON [PNG]]]
#
# Defaults: build/default, BUILD_DIR/bench/engine/growth.json, bench/engine/growth.png.
# Needs python3-matplotlib. Each row runs five times and the plot takes the medians; other
# Google Benchmark flags can be given in $GROWTH_FLAGS instead of the default ones.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/default}
json=${2:-$build/bench/engine/growth.json}
png=${3:-bench/engine/growth.png}
bench=$build/bench/engine/engine_growth_bench
if [ ! -x "$bench" ]; then
    echo "growth.sh: no $bench; build first (cmake --build --preset default)" >&2
    exit 2
fi
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${GROWTH_CORE:-3}")
# shellcheck disable=SC2086 # the flags are meant to split into words
"${pin[@]}" "$bench" --benchmark_out="$json" --benchmark_out_format=json \
    ${GROWTH_FLAGS:---benchmark_min_time=0.05 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true} \
    >/dev/null
# Debian's Python, which python3-matplotlib belongs to, even where another python3 comes first.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" bench/engine/plot_growth.py "$json" "$png"
echo "growth.sh: $json, $png"
