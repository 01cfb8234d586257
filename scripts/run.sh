#!/usr/bin/env bash
# Builds Zirazez and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/app/zirazez "$@"
