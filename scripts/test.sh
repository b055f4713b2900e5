#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
# - the program and its libraries in the developer build (optimised, warnings as errors), so the
#   optimiser's warnings are still checked; the tests are built and run in the next one only;
# - the sanitizer build of everything, the fuzz targets too, warnings as errors, and the whole
#   suite under AddressSanitizer and UndefinedBehaviorSanitizer;
# - every fuzz target of that build for a short while, then the format check.
# Each phase says how long it took, and the end sums them up.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
times=()

phase() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  times+=("$(printf '%-18s %5d s' "$name" $((SECONDS - start)))")
  echo "== $name: $((SECONDS - start)) s"
}

phase "set-up" bash scripts/setup.sh
source scripts/compiler-cache.sh

phase "optimised build" bash -c "cmake --preset dev >/dev/null && cmake --build --preset dev --target zorbatik --parallel $jobs"
phase "sanitizer build" bash -c "cmake --preset asan >/dev/null && cmake --build --preset asan --parallel $jobs"
phase "sanitizer tests" ctest --preset asan --parallel "$jobs"
# Every reader of outside input, from its seeds and a little further: a known crash fails here.
phase "fuzz" bash scripts/fuzz.sh 20
phase "format check" bash scripts/format-check.sh

echo "== times on $jobs cores"
printf '%s\n' "${times[@]}"
echo "total              $(printf '%5d' "$SECONDS") s"
