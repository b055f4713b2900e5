#!/usr/bin/env bash
# Builds the fuzz targets of the sanitizer build (asan preset: clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs every target of fuzz/ for the given seconds each (default
# 60), as many at once as there are cores. Each target starts from its seeds in
# fuzz/corpus/<name>/ and keeps what it learns in build-asan/fuzz-corpus/<name>/; a crash, hang or
# leak is written to build-asan/fuzz-crashes/<name>/ and fails the script (each run's output is in
# build-asan/fuzz-logs/<name>.log).
#   scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# The test command has run the set-up already; on its own the script needs it only for clang.
command -v clang++-14 >/dev/null 2>&1 || bash scripts/setup.sh
source scripts/compiler-cache.sh
jobs=$(nproc)

cmake --preset asan >/dev/null
cmake --build --preset fuzz --parallel "$jobs"

mapfile -t targets < <(find build-asan/fuzz -maxdepth 1 -type f -name 'fuzz_*' -executable -printf '%f\n' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets built"
  exit 1
fi

# Inputs of at most 64 KB: larger ones only test the bounds, which the tests do. A minute for one
# input counts as a hang, with room for a busy machine.
run_target() {
  local target=$1 name=${1#fuzz_}
  local dict=fuzz/dict/ini.dict
  case $name in task_database) dict=fuzz/dict/xml.dict ;; backup_archive|sdata|attdata|task_journal) dict= ;; esac
  mkdir -p "build-asan/fuzz-corpus/$name" "build-asan/fuzz-crashes/$name" build-asan/fuzz-logs
  local log="build-asan/fuzz-logs/$name.log"
  if ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
     UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/sanitizers/ubsan.supp" \
     "build-asan/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=60 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="build-asan/fuzz-crashes/$name/" ${dict:+-dict=$dict} \
       "build-asan/fuzz-corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz: $name clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: $name FAILED, see $log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz:|artifact_prefix|Test unit written)' "$log" | head -8 | sed 's/^/  /'
    return 1
  fi
}
export -f run_target
export seconds

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target {}'
