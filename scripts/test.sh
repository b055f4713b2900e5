#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build with warnings
# as errors, once under AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target
# for a short while, then the format check.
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

# Every reader of outside input, from its seeds and a little further: a known crash fails here.
bash scripts/fuzz.sh 20

bash scripts/format-check.sh
