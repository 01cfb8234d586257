#!/usr/bin/env bash
# Builds Zirazez and starts the calculator.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

setup_and_build
exec build/default/app/zirazez "$@"
