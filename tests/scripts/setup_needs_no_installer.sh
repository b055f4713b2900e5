#!/bin/bash
# scripts/setup.sh on a machine that has every package: it prints nothing and runs no installer
# (a name no package carries never reads as installed, and would run apt on every start).
#
#   setup_needs_no_installer.sh <setup.sh>
#
# Exit code 77 (skipped) where dpkg-query is missing (not a Debian machine).

set -u

setup=$1
if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "dpkg-query is not installed: skipped"
    exit 77
fi

shims=$(mktemp -d)
trap 'rm -rf "$shims"' EXIT
for tool in apt-get apt sudo; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$tool" "$shims" >"$shims/$tool"
    chmod +x "$shims/$tool"
done

output=$(PATH="$shims:$PATH" bash "$setup" 2>&1)
rc=$?
failed=0
if [ -s "$shims/called" ]; then
    echo "the installer ran:"
    cat "$shims/called"
    failed=1
fi
if [ -n "$output" ]; then
    echo "setup printed: $output"
    failed=1
fi
if [ "$rc" -ne 0 ]; then
    echo "setup ended with $rc"
    failed=1
fi
exit $failed
