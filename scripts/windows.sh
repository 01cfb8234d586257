#!/usr/bin/env bash
# The Windows build's steps, cross-built on Debian with mingw-w64 (cmake/mingw-w64-x86_64.cmake)
# and run under Wine. So far:
#
#   bash scripts/windows.sh units   # the engine's and the conversions' tests, as Windows programs
#   bash scripts/windows.sh qt      # Qt for Windows from the release's qt6-base source, cached
#
# units builds GoogleTest from Debian's sources (/usr/src/googletest) with the same toolchain
# into build/windows-gtest, then the engine, the conversions and their tests alone
# (ZIRAZEZ_UNITS_ONLY) into build/windows-units, statically linked, so that no DLL of the
# compiler's need be found; and runs each test program under Wine in a Wine prefix of its own
# that is removed afterwards. The programs are console programs: Wine needs no X server for
# them. GoogleTest's own output is shown; the step fails when a program fails or runs no test.
#
# qt prints the folder of the cached Qt on its last line; see qt_windows below.
#
# CMAKE_BUILD_PARALLEL_LEVEL=N builds with N jobs (all cores otherwise).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command with its output kept in LOG, and shows the log when it fails.
logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        return 1
    }
}

# The engine's and the conversions' GoogleTest programs, built for Windows and run under Wine.
units() {
    local gtest_build=build/windows-gtest gtest=$PWD/build/windows-gtest/install
    local build=build/windows-units
    command -v wine >/dev/null || fail "wine is not installed (bash scripts/setup.sh)"

    # GoogleTest's sources are those of the Linux package, so a new package rebuilds them.
    if [ ! -e "$gtest/lib/cmake/GTest/GTestConfig.cmake" ] ||
        [ /usr/src/googletest/CMakeLists.txt -nt "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
        logged "$work/gtest.log" cmake --fresh -S /usr/src/googletest -B "$gtest_build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF ||
            fail "configuring GoogleTest for Windows failed"
        logged "$work/gtest.log" cmake --build "$gtest_build" --parallel "$jobs" --target install ||
            fail "building GoogleTest for Windows failed"
    fi

    logged "$work/configure.log" cmake -S . -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZIRAZEZ_UNITS_ONLY=ON -DGTest_DIR="$gtest/lib/cmake/GTest" \
        -DCMAKE_EXE_LINKER_FLAGS=-static -DCMAKE_CROSSCOMPILING_EMULATOR=wine ||
        fail "configuring the Windows unit tests failed"
    logged "$work/build.log" cmake --build "$build" --parallel "$jobs" ||
        fail "building the Windows unit tests failed"
    if grep -q 'warning:' "$work/build.log"; then
        cat "$work/build.log" >&2
        fail "the Windows build of the engine and the conversions warns"
    fi

    local programs=() program
    mapfile -t programs < <(find "$build/tests" -name '*.exe' -type f | sort)
    [ ${#programs[@]} -gt 0 ] || fail "no test program in $build/tests"

    # A Wine prefix of the run's own, made before the first program so that its output is only
    # the program's.
    export WINEPREFIX=$work/wine WINEDEBUG=-all
    logged "$work/wineboot.log" wine wineboot --init || fail "Wine could not make its prefix"
    local failed=()
    for program in "${programs[@]}"; do
        echo "--- $program under $(wine --version)"
        if ! wine "$program" --gtest_color=no --gtest_brief=1 2>&1 | tee "$work/run.log"; then
            failed+=("$program")
        # A program that runs no test, or whose summary is missing, has not passed.
        elif ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$work/run.log"; then
            failed+=("$program (no test ran)")
        fi
    done
    wineserver -k 2>/dev/null || true
    [ ${#failed[@]} -eq 0 ] || fail "under Wine, failed: ${failed[*]}"
}

case ${1:-} in
units) units ;;
*)
    echo "usage: bash scripts/windows.sh units|qt" >&2
    exit 2
    ;;
esac
