#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from a scratch copy of
# its seed corpus so that the repository is left as it was. Exits non-zero when any target
# crashes, trips a sanitizer, breaks a property, leaks or hangs; the failing input is kept in
# build/fuzz/findings/ (until that target runs again) and each target's output in
# build/fuzz/logs/.
#
#   bash scripts/fuzz.sh [SECONDS [TARGET...]]
#
# SECONDS: per target, default 30 (or $ZIRAZEZ_FUZZ_SECONDS). TARGET: execute, formula,
# text_from_number, number_from_text; default all four.
# ZIRAZEZ_FUZZ_JOBS=N: N fuzzing processes per target (libFuzzer's -fork), for long runs.
# ZIRAZEZ_FUZZ_CORPUS=DIR: keep the working corpora in DIR/<target> from one run to the next.
# Further libFuzzer options can be passed in $ZIRAZEZ_FUZZ_OPTIONS.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${ZIRAZEZ_FUZZ_SECONDS:-30}}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(execute formula text_from_number number_from_text)
jobs=${ZIRAZEZ_FUZZ_JOBS:-1}

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The targets run in a locale whose decimal point is a comma, built here without root.
locales=$PWD/build/fuzz/locales
if [ ! -e "$locales/de_DE.UTF-8/LC_NUMERIC" ]; then
    mkdir -p "$locales"
    localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" || true
    if [ ! -e "$locales/de_DE.UTF-8/LC_NUMERIC" ]; then
        echo "fuzz: could not build the locale de_DE.UTF-8 (package locales)" >&2
        exit 2
    fi
fi
export LOCPATH=$locales ZIRAZEZ_FUZZ_LOCALE=de_DE.UTF-8
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

findings=build/fuzz/findings
logs=build/fuzz/logs
mkdir -p "$findings" "$logs"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The targets fuzz side by side, each in a process of its own; their summaries are printed
# once all have ended, in the order asked for.
run_target() {
    local target=$1 corpus=$2 log=$3
    local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
        -artifact_prefix="$findings/$target-")
    case $target in
    execute) options+=(-dict=fuzz/execute.dict) ;;
    number_from_text) options+=(-dict=fuzz/number.dict) ;;
    esac
    [ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
    # shellcheck disable=SC2206 # the extra options are meant to split into words
    options+=(${ZIRAZEZ_FUZZ_OPTIONS:-})
    "build/fuzz/fuzz/${target}_fuzzer" "${options[@]}" "$corpus" >"$log" 2>&1
}

pids=()
for target in "${targets[@]}"; do
    if [ ! -x "build/fuzz/fuzz/${target}_fuzzer" ]; then
        echo "fuzz: no target \"$target\"" >&2
        exit 2
    fi
    corpus=$scratch/$target
    [ -n "${ZIRAZEZ_FUZZ_CORPUS:-}" ] && corpus=$ZIRAZEZ_FUZZ_CORPUS/$target
    mkdir -p "$corpus"
    [ -d "fuzz/corpus/$target" ] && cp -R "fuzz/corpus/$target/." "$corpus/"
    rm -f "$findings/$target"-*
    run_target "$target" "$corpus" "$logs/$target.log" &
    pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log=$logs/$target.log
    status=0
    wait "${pids[$i]}" || status=$?
    echo "== fuzz $target: ${seconds}s, $jobs process(es)"
    grep -E 'cov: [0-9]+' "$log" | tail -n 1 || true
    grep -E '^stat::number_of_executed_units' "$log" || true
    if [ "$status" -ne 0 ]; then
        echo "fuzz: $target FAILED (exit $status); its input is in $findings/, the output:" >&2
        grep -v -E '^#[0-9]+|^\s+NEW_FUNC' "$log" | tail -n 60 >&2
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: no findings"
