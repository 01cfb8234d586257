#!/usr/bin/env bash
# The full test command. Checks that the plain build without the optional libraries works,
# builds Zirazez twice, as released and under AddressSanitizer with UndefinedBehaviorSanitizer,
# and runs every test of both builds; window tests run on a real X server (Xvfb), one at a
# time, since they share its clipboard and focus, and the other tests side by side. Then runs
# the engine's and the conversions' tests cross-built for Windows under Wine, builds the program
# for Windows, runs its window tests and a session with it under Wine (check-wine-session.sh),
# makes its zip and installer and tries them under Wine (ZIRAZEZ_WINDOWS=skip leaves the program's
# steps out), checks the Debian package and the installed program, runs a scripted session under
# valgrind, and fuzzes the engine and the conversions for a bounded time. Each step prints the
# time since the start.
#
# It uses every core it may run on (`taskset -c 0,1 bash scripts/test.sh` limits it to two);
# CMAKE_BUILD_PARALLEL_LEVEL=N builds with N jobs and ZIRAZEZ_TEST_JOBS=N runs N tests at once.
set -euo pipefail
cd "$(dirname "$0")/.."

start=$SECONDS
step() {
    local elapsed=$((SECONDS - start))
    printf '== %s (at %d:%02d)\n' "$1" $((elapsed / 60)) $((elapsed % 60))
}
test_jobs=${ZIRAZEZ_TEST_JOBS:-$(nproc)}

bash scripts/setup.sh

step "plain build without Google Benchmark, muparser, xcb, libxkbcommon, libwayland and libcanberra, and its window tests"
bash scripts/check-plain-build.sh

# The release build's window tests run under the openbox window manager, as on a desktop; the
# sanitizer build's on the bare server, where the window manager's checks skip.
for preset in default asan; do
    step "$preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    step "$preset tests"
    wm=()
    [ "$preset" = default ] && wm=(--wm)
    bash scripts/with-x.sh "${wm[@]}" -- ctest --preset "$preset" -j "$test_jobs"
done

# The release build's window-manager tests under each window manager of the desktop matrix,
# side by side, each on an X server of its own.
step "desktop matrix (window managers)"
bash scripts/check-desktops.sh build/default

step "Wayland compositors"
bash scripts/check-wayland.sh

step "Japanese input methods"
bash scripts/check-ime.sh

step "keyboard layouts: dead keys and Compose sequences, with and without fcitx5"
bash scripts/check-keyboards.sh

step "a session with the Orca screen reader"
bash scripts/check-orca.sh

step "Windows: the engine's and the conversions' tests, cross-built and run under Wine"
bash scripts/windows.sh units

# Qt for Windows is built once per machine, and the program and its window tests once per CI run:
# the run on another release (scripts/test-in-chroot.sh) sets ZIRAZEZ_WINDOWS=skip, and would
# otherwise build Qt for Windows a second time, for the release's own qt6-base.
if [ "${ZIRAZEZ_WINDOWS:-}" = skip ]; then
    skipped="ZIRAZEZ_WINDOWS=skip: they run once per CI run, in the machine's own run"
    step "Windows: the program and its window tests skipped ($skipped)"
else
    step "Windows: the program and its window tests, cross-built and run under Wine"
    bash scripts/windows.sh program
    bash scripts/windows.sh tests
    step "Windows: a session with the program under Wine, under openbox and in Wine's virtual desktop"
    bash scripts/check-wine-session.sh
    step "Windows: the portable zip and the installer, made and tried under Wine"
    bash scripts/windows-package.sh
    bash scripts/windows-package.sh check
fi

step "installed package"
bash scripts/check-package.sh

step "memory check of a scripted session"
bash scripts/memcheck.sh

step "fuzzing (bounded)"
bash scripts/fuzz.sh

step "all passed"
