#!/usr/bin/env bash
# Builds Zirazez twice, as released and under AddressSanitizer with UndefinedBehaviorSanitizer,
# and runs every test of both builds; window tests run on a real X server (Xvfb), one at a
# time, since they share its clipboard and focus. Then checks the Debian package and the
# installed program, runs a scripted session under valgrind, and fuzzes the engine and the
# conversions for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

for preset in default asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "== $preset tests"
    bash scripts/with-x.sh -- ctest --preset "$preset"
done

echo "== installed package"
bash scripts/check-package.sh

echo "== memory check of a scripted session"
bash scripts/memcheck.sh

echo "== fuzzing (bounded)"
bash scripts/fuzz.sh
