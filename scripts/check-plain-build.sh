#!/usr/bin/env bash
# Checks that the plain build a newcomer types, `cmake -S . -B build && cmake --build build`,
# works on a machine with only the calculator's own dependencies. It configures build/plain with
# CMake's default generator and no options, as though Google Benchmark, muparser, xcb,
# libxkbcommon, libwayland and libcanberra were not installed, and builds it: the configure must
# say once that the benchmarks are skipped, once that the X11-only window states are left out,
# once that the formula box leaves out dead keys and Compose sequences, and once each that the
# bell on native Wayland leaves out the compositor's bell and the sound theme's, the build must
# warn about nothing, and the program must come out without any call into xcb or libxkbcommon's
# compose tables, and without the bell module. Then the window tests of that build run on a
# bare X server of their own (scripts/with-x.sh), where the checks of X11 properties skip, all
# but the slow hostile-input test, which asks nothing of xcb and runs in the presets' builds.
# Quiet on success; says what failed and exits non-zero.
#
# A fresh configure each time, so that no cached look-up from an earlier run hides a failing
# one; the build itself is incremental.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

build=build/plain
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An empty pkg-config search path hides xcb, libxkbcommon, libwayland and libcanberra (and only
# the libraries looked up through pkg-config); CMake's own switches hide the two benchmark libraries.
mkdir "$work/no-pkgconfig"
if ! PKG_CONFIG_LIBDIR=$work/no-pkgconfig cmake --fresh -S . -B "$build" \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_muparser=ON \
    >"$work/configure.log" 2>&1; then
    cat "$work/configure.log" >&2
    fail "the plain configure failed"
fi
if grep -q 'CMake Warning' "$work/configure.log"; then
    cat "$work/configure.log" >&2
    fail "the plain configure warns"
fi
# What the configure must say once each: that it leaves out the parts whose libraries it does
# not find.
says_once() {
    [ "$(grep -c "^-- $1" "$work/configure.log")" -eq 1 ] || {
        cat "$work/configure.log" >&2
        fail "the plain configure does not say once that $2"
    }
}
says_once 'Benchmarks skipped:' "the benchmarks are skipped"
says_once 'xcb not found' "it leaves out the X11-only states"
says_once 'xkbcommon not found' "it leaves out dead keys and Compose"
says_once 'wayland-client not found' "it leaves out the compositor's bell"
says_once 'libcanberra not found' "it leaves out the sound theme's bell"

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! cmake --build "$build" --parallel "$jobs" >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    fail "the plain build failed"
fi
if grep -q 'warning:' "$work/build.log"; then
    cat "$work/build.log" >&2
    fail "the plain build warns"
fi

# Qt's own libraries use xcb and libxkbcommon; the program itself must not.
program=$build/app/zirazez
[ -x "$program" ] || fail "no program at $program"
if nm -D --undefined-only "$program" | grep -q ' xcb_'; then
    fail "the program built without xcb still calls it: $(nm -D --undefined-only "$program" |
        grep ' xcb_' | tr -s ' ' | tr '\n' ' ')"
fi
if nm -D --undefined-only "$program" | grep -q ' xkb_'; then
    fail "the program built without libxkbcommon still calls it: $(nm -D --undefined-only \
        "$program" | grep ' xkb_' | tr -s ' ' | tr '\n' ' ')"
fi

# Without either library there is no bell module to load on native Wayland.
[ ! -e "$build/app/modules/zirazez-bell.so" ] || fail "the plain build made the bell module"

# The window tests of the build without xcb, on a bare server.
if ! bash scripts/with-x.sh -- ctest --test-dir "$build" -L window -LE slow --output-on-failure \
    --timeout 300 >"$work/tests.log" 2>&1; then
    cat "$work/tests.log" >&2
    fail "the window tests of the plain build failed"
fi
grep -q '^100% tests passed' "$work/tests.log" || {
    cat "$work/tests.log" >&2
    fail "the plain build ran no window tests"
}
