#!/usr/bin/env bash
# The long run of the kill test: a few hundred kills of the save loop at random moments (the
# normal test run does a handful). Builds the dev preset first. Any argument is the number of
# kills; ZB_SAVE_KILL_SEED repeats an earlier run's moments.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
kills="${1:-300}"
cmake --preset dev >/dev/null
cmake --build --preset dev --parallel 4 --target zb_reliability_tests zb_save_driver
ZB_SAVE_KILLS="$kills" build/tests/zb_reliability_tests --gtest_filter='SaveKillTest.*'
