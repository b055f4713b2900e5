#!/usr/bin/env bash
# Configures and builds Zorbatik into build/ (the developer preset). Extra arguments go to CMake's
# configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
cmake --preset dev "$@" >/dev/null
cmake --build --preset dev --parallel "$(nproc)"
