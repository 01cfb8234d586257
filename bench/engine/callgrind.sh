#!/usr/bin/env bash
# Instructions per evaluation, counted by callgrind, for the engine, muparser and the two
# floors on each formula F1 to F5. Each subject runs twice under callgrind, BASE and
# BASE + COUNT evaluations; the difference of the two totals divided by COUNT is the cost of
# one evaluation, without the program's start, the formula's set-up and the end. muparser runs
# a tenth of the count (it is slower by a factor of some hundreds). Instruction counts do not
# depend on the load of the machine, unlike times.
#
#   bash bench/engine/callgrind.sh [BUILD_DIR [COUNT]]
#
# BUILD_DIR: default build/default (it must hold bench/engine/engine_loop); COUNT: default
# 10000.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/default}
count=${2:-10000}
base=100
loop=$build/bench/engine/engine_loop
if [ ! -x "$loop" ]; then
    echo "callgrind.sh: no $loop; build first (cmake --build --preset default)" >&2
    exit 2
fi
command -v valgrind >/dev/null || {
    echo "callgrind.sh: valgrind is not installed" >&2
    exit 2
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The instructions of one run of `engine_loop SUBJECT FORMULA ITERATIONS`.
instructions() {
    local out=$scratch/callgrind.out
    valgrind --tool=callgrind --callgrind-out-file="$out" "$loop" "$@" >/dev/null 2>&1
    sed -n 's/^summary: *//p' "$out"
}

subjects=(Morvane ShuntingYard Reading muparser)
printf '%-8s' formula
for subject in "${subjects[@]}"; do printf ' %14s' "$subject"; done
printf ' %16s %16s\n' "Morvane/Shunting" "muparser/Morvane"
for formula in F1 F2 F3 F4 F5; do
    printf '%-8s' "$formula"
    declare -A per=()
    for subject in "${subjects[@]}"; do
        n=$count
        [ "$subject" = muparser ] && n=$((count / 10))
        low=$(instructions "$subject" "$formula" "$base")
        high=$(instructions "$subject" "$formula" $((base + n)))
        per[$subject]=$(awk -v h="$high" -v l="$low" -v n="$n" 'BEGIN { printf "%.1f", (h - l) / n }')
        printf ' %14s' "${per[$subject]}"
    done
    awk -v m="${per[Morvane]}" -v s="${per[ShuntingYard]}" -v p="${per[muparser]}" \
        'BEGIN { printf " %15.2fx %15.0fx\n", m / s, p / m }'
    unset per
done
