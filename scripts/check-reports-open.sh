#!/usr/bin/env bash
# Writes every report on the test examples and checks that LibreOffice opens each one: a
# headless conversion to PDF must give a non-empty file. Needs soffice and a dev build
# (build/tests/zb_reports_tests); not part of CI.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tests="$root/build/tests/zb_reports_tests"
if ! command -v soffice >/dev/null 2>&1; then
  echo "soffice not found; nothing checked" >&2
  exit 0
fi
if [ ! -x "$tests" ]; then
  echo "build the dev preset first: $tests is missing" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/reports" "$work/pdf" "$work/profile"

ZB_REPORT_SAMPLES="$work/reports" QT_QPA_PLATFORM=offscreen \
  "$tests" --gtest_filter='ReportBuildersTest.EveryReportReadsBack' >/dev/null

failed=0
for report in "$work"/reports/*.xlsx; do
  name="$(basename "$report" .xlsx)"
  # A private profile, so a running LibreOffice of the user is left alone.
  if ! timeout 120 soffice -env:UserInstallation="file://$work/profile" --headless \
      --convert-to pdf --outdir "$work/pdf" "$report" >/dev/null 2>&1 || [ ! -s "$work/pdf/$name.pdf" ]; then
    echo "FAILED: $name.xlsx does not open" >&2
    failed=1
  else
    echo "ok: $name.xlsx"
  fi
done
exit "$failed"
