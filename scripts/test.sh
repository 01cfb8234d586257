#!/usr/bin/env bash
# Builds Zirazez twice, as released and under AddressSanitizer with UndefinedBehaviorSanitizer,
# and runs every test of both builds. Window tests run on a real X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

for preset in default asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "== $preset tests"
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset"
done

echo "== installed package"
bash scripts/check-package.sh

echo "== fuzzing (bounded)"
bash scripts/fuzz.sh
