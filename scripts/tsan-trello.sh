#!/usr/bin/env bash
# Builds the online tests with ThreadSanitizer in build-tsan/ and runs the tests of the Trello job
# queue and its worker thread (and the requests they make), so a data race between the worker and
# the window's thread shows up as a report. Not part of CI: it rebuilds the core libraries
# instrumented, which takes a while.
#   scripts/tsan-trello.sh [gtest filter]   (default: the job queue and request tests)
# Qt itself is not instrumented: accesses made inside its libraries are not checked (its own
# locking is invisible to the sanitizer and would read as races); our code around it is.
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-'TrelloJobs*:TrelloHttp*:TrelloBoardScan*'}
source scripts/compiler-cache.sh

cmake -S . -B build-tsan -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZB_BUILD_TESTS=ON -DZB_WERROR=OFF -DZB_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan --target zb_online_tests --parallel "${ZB_JOBS:-4}"

# Every race is reported with both stacks and fails the run at its end. The test servers hand
# their port over through a standard mutex: a hand-over through Qt's event queue would read as a
# race, its mutex being inside the uninstrumented library.
export TSAN_OPTIONS="second_deadlock_stack=1 ignore_noninstrumented_modules=1 ${TSAN_OPTIONS:-}"
QT_QPA_PLATFORM=offscreen build-tsan/tests/zb_online_tests --gtest_filter="$filter"
echo "tsan-trello: no race reported"
