#!/bin/bash
# End-to-end start and close of the real program under a virtual X server, with every folder
# it touches inside a temporary home.
#
#   smoke_test.sh <program> <data folder template>
#
# It starts, loads the tasks (the log says how many), a second start while it runs ends at once
# with code 0, a copy of it elsewhere on the same data folder is refused and says so, and SIGTERM
# closes it within seconds, writing its files. Exit code 77 (skipped)
# when xvfb-run is missing.

set -u

program=$1
template=$2
expected_tasks=3

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi

work=$(mktemp -d)
xvfb_run_pid=""
program_pid=""
copy_pid=""

# alive, wait_gone, use_temporary_home
source "$(dirname "$(readlink -f "$0")")/../../scripts/process-helpers.sh"

cleanup() {
    # Only the processes this script started, by their ids.
    alive "$copy_pid" && kill -KILL "$copy_pid" 2>/dev/null
    if alive "$program_pid"; then
        kill -TERM "$program_pid" 2>/dev/null
        wait_gone "$program_pid" 30 || kill -KILL "$program_pid" 2>/dev/null
    fi
    if alive "$xvfb_run_pid"; then
        local children
        children=$(pgrep -P "$xvfb_run_pid")
        kill -TERM "$xvfb_run_pid" $children 2>/dev/null
        wait_gone "$xvfb_run_pid" 30 || kill -KILL "$xvfb_run_pid" $children 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- program output"
    cat "$work/output.txt" 2>/dev/null
    echo "--- log"
    cat "$data/Log/"*.log 2>/dev/null
    exit 1
}

# Everything the program reads or writes stays in the temporary home.
use_temporary_home "$work"

data="$XDG_DATA_HOME/Quintavel Zorbatik"
mkdir -p "$data"
cp "$template/zb_Tasks.xml" "$template/Zorbatik.ini" "$data/" || fail "no data folder template in $template"
cp "$data/zb_Tasks.xml" "$work/original.xml" || fail "cannot keep the original database"

# The program replaces the shell, so the id written is the program's own.
xvfb-run -a sh -c 'echo $$ > "$0"; exec "$1"' "$work/program.pid" "$program" >"$work/output.txt" 2>&1 &
xvfb_run_pid=$!

# Started and loaded: the log names the number of tasks read.
loaded=""
for ((i = 0; i < 200; i++)); do
    [ -z "$program_pid" ] && [ -s "$work/program.pid" ] && program_pid=$(cat "$work/program.pid")
    if grep -qs "DB Loaded $expected_tasks tasks" "$data/Log/"*.log; then
        loaded=yes
        break
    fi
    alive "$xvfb_run_pid" || fail "the program ended during start-up"
    sleep 0.1
done
[ -n "$loaded" ] || fail "no \"DB Loaded $expected_tasks tasks\" in the log within 20 s"
[ -n "$program_pid" ] || fail "the program's id is unknown"

# A second start while the first runs ends at once, silently, with code 0. It needs no display:
# it must end before it would open one.
start=$SECONDS
timeout 10 "$program" >"$work/second.txt" 2>&1
second_rc=$?
[ "$second_rc" -eq 0 ] || fail "second start ended with code $second_rc: $(cat "$work/second.txt")"
[ $((SECONDS - start)) -le 3 ] || fail "second start took $((SECONDS - start)) s"
alive "$program_pid" || fail "the first instance ended when the second started"

# A copy of the program in another folder, with a runtime folder of its own, as another login or
# a machine sharing the data folder starts it: neither the process table nor the runtime
# folder's lock counts the first, the data folder's lock does. The copy says so before it reads
# anything there; its message box waits for a click, so it is ended here.
mkdir -p "$work/copy" "$work/runtime-copy"
chmod 700 "$work/runtime-copy"
cp "$program" "$work/copy/" || fail "cannot copy the program"
XDG_RUNTIME_DIR="$work/runtime-copy" QT_QPA_PLATFORM=offscreen LC_ALL=en_US.UTF-8 LANGUAGE=en \
    "$work/copy/$(basename "$program")" >"$work/copy.txt" 2>&1 &
copy_pid=$!
refused=""
for ((i = 0; i < 100; i++)); do
    if grep -qs "is in use by another running copy" "$work/copy.txt"; then
        refused=yes
        break
    fi
    alive "$copy_pid" || break
    sleep 0.1
done
kill -KILL "$copy_pid" 2>/dev/null
wait "$copy_pid" 2>/dev/null
[ -n "$refused" ] || fail "a copy on the same data folder was not refused: $(cat "$work/copy.txt")"
alive "$program_pid" || fail "the first instance ended when the copy started"

# SIGTERM closes through the window's own close path.
kill -TERM "$program_pid"
wait_gone "$program_pid" 100 || fail "still running 10 s after SIGTERM"
wait_gone "$xvfb_run_pid" 50 || fail "xvfb-run still running after the program ended"
wait "$xvfb_run_pid"
rc=$?
[ "$rc" -eq 0 ] || fail "the program ended with code $rc"

grep -qs "App closed" "$data/Log/"*.log || fail "the close did not finish (no \"App closed\" in the log)"
# The weekly task of an earlier week was completed and renewed at start; the close wrote it.
cmp -s "$work/original.xml" "$data/zb_Tasks.xml" && fail "the database was not written at close"
rows=$(grep -o "<ROW " "$data/zb_Tasks.xml" | wc -l)
[ "$rows" -eq $((expected_tasks + 1)) ] || fail "the database holds $rows tasks, expected $((expected_tasks + 1))"
[ -s "$data/Zorbatik.ini" ] || fail "the settings file is gone"

echo "smoke test passed"
exit 0
