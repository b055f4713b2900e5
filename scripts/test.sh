#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build with warnings
# as errors, once under AddressSanitizer and UndefinedBehaviorSanitizer, then the format check.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/compiler-cache.sh
jobs=$(nproc)

cmake --preset dev >/dev/null
cmake --build --preset dev --parallel "$jobs"
ctest --preset dev --parallel "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"

bash scripts/format-check.sh
