#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format makes of it.
# With file arguments it checks just those; `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed: format check skipped"
  exit 0
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run -Werror 2>/tmp/zb-format.$$; then
  rm -f /tmp/zb-format.$$
  echo "format check: ${#files[@]} files clean"
else
  grep -E '^[^ ].*: (error|warning):' /tmp/zb-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/zb-format.$$
  exit 1
fi
