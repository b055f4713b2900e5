#!/usr/bin/env bash
# Installs what is missing, builds the program alone (the release build, no tests), and starts
# Zorbatik. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/compiler-cache.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zorbatik --parallel "$(nproc)"
exec ./build-release/app/Zorbatik "$@"
