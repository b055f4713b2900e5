#!/bin/bash
# Launch to populated window of the real program over the generated ten-year data folder.
#
#   bench/launch-to-window.sh <program> [runs] [data writer]
#
#   program      the program to start, e.g. build-bench/app/Zorbatik (a Release build)
#   runs         how many starts, 7 unless given
#   data writer  zb_write_large_data; found beside the program (../bench/) unless given
#
# The data folder is written once into a temporary folder; each run starts from a fresh copy of
# it, in a temporary home with its own virtual X server and session bus, so the user's own home,
# display and bus are never touched. A run ends when the main window is mapped and the log holds
# "DB Loaded"; a second later the program's resident memory is read and SIGTERM closes it.
# Prints each run with its memory (MB), and the medians. Needs Xvfb and xdotool.

set -u

program=$(readlink -f "${1:?usage: launch-to-window.sh <program> [runs] [data writer]}")
runs=${2:-7}
writer=${3:-$(dirname "$program")/../bench/zb_write_large_data}
settle_seconds=1
timeout_seconds=60

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed" >&2; exit 2; }
done
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
[ -x "$writer" ] || { echo "no data writer at $writer (build the target zb_write_large_data)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
bus_pid=""
program_pid=""

# alive, wait_gone, use_temporary_home
source "$(dirname "$(readlink -f "$0")")/../scripts/process-helpers.sh"

# Ends process $1 with SIGTERM, after 10 s with SIGKILL. Only processes this script started.
end_process() {
    alive "$1" || return 0
    kill -TERM "$1" 2>/dev/null
    wait_gone "$1" 100 || kill -KILL "$1" 2>/dev/null
}

cleanup() {
    end_process "$program_pid"
    end_process "$bus_pid"
    end_process "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/output.txt" ] && { echo "--- program output" >&2; cat "$work/output.txt" >&2; }
    exit 1
}

# Everything the program reads or writes stays in the temporary home.
use_temporary_home "$work"
data="$XDG_DATA_HOME/Quintavel Zorbatik"

# The template: the generated database, and settings that name its six groups and take the wizard's
# place (a data folder with settings opens without it).
template="$work/template"
"$writer" "$template" || fail "the data writer failed"
{
    printf '[Main]\nLanguageName=en\nLanguageLocal=1\nLastUpdateCheck=20240301080910\nKanban=0\n\n[Groups]\n'
    for i in 1 2 3 4 5 6; do printf 'GRP201501010000000%03d=Group %d\n' "$i" "$i"; done
    for i in 1 2 3 4 5 6; do printf '\n[GRP201501010000000%03d_st]\ncolor=random\nclosedonstart=0\n' "$i"; done
} >"$template/Zorbatik.ini"

# A virtual X server on a free display, and a session bus of its own.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for ((i = 0; i < 100; i++)); do
    [ -s "$work/display" ] && break
    alive "$xvfb_pid" || fail "Xvfb did not start"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display within 10 s"
export DISPLAY=":$(head -n 1 "$work/display")"
if command -v dbus-daemon >/dev/null 2>&1; then
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
    DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -n 1)
    export DBUS_SESSION_BUS_ADDRESS
    bus_pid=$(echo "$bus" | sed -n 2p)
fi

# Milliseconds since $1 (an $EPOCHREALTIME reading).
ms_since() { echo $(((${EPOCHREALTIME/./} - ${1/./}) / 1000)); }

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

populated=()
resident=()
cpu_ms=()
for ((run = 1; run <= runs; run++)); do
    rm -rf "$data"
    cp -r "$template" "$data"
    start=$EPOCHREALTIME
    "$program" >"$work/output.txt" 2>&1 &
    program_pid=$!
    mapped_ms=""
    loaded_ms=""
    while [ -z "$mapped_ms" ] || [ -z "$loaded_ms" ]; do
        alive "$program_pid" || fail "run $run: the program ended during start-up"
        [ "$(ms_since "$start")" -lt $((timeout_seconds * 1000)) ] || fail "run $run: not populated within $timeout_seconds s"
        # The log first: the load comes before the window's show, and a search of the display
        # takes longer than a look at the log.
        if [ -z "$loaded_ms" ] && grep -qs "DB Loaded" "$data/Log/"*.log; then
            loaded_ms=$(ms_since "$start")
        fi
        if [ -z "$mapped_ms" ] && xdotool search --onlyvisible --pid "$program_pid" >/dev/null 2>&1; then
            mapped_ms=$(ms_since "$start")
        fi
        sleep 0.005
    done
    # The main thread's time on a processor so far: steadier than the wall clock on a busy machine,
    # though the poll's lag lets some of the first show's work in.
    read -r cpu_ns _ <"/proc/$program_pid/schedstat"
    cpu_ms+=($((cpu_ns / 1000000)))
    done_ms=$((mapped_ms > loaded_ms ? mapped_ms : loaded_ms))
    populated+=("$done_ms")
    sleep "$settle_seconds"
    # kB of each; the peak (VmHWM) includes the load's passing buffers.
    read -r rss anon file shmem peak < <(awk '/^VmRSS:/ {r=$2} /^RssAnon:/ {a=$2} /^RssFile:/ {f=$2}
        /^RssShmem:/ {s=$2} /^VmHWM:/ {h=$2} END {print r, a, f, s, h}' "/proc/$program_pid/status")
    resident+=("$rss")
    printf 'run %d: populated %5d ms (window mapped %5d ms, "DB Loaded" %5d ms, main thread on CPU %4d ms);' \
        "$run" "$done_ms" "$mapped_ms" "$loaded_ms" "${cpu_ms[-1]}"
    printf ' RSS %d MB (anon %d, file %d, shmem %d; peak %d)\n' $((rss / 1024)) $((anon / 1024)) \
        $((file / 1024)) $((shmem / 1024)) $((peak / 1024))
    kill -TERM "$program_pid"
    wait_gone "$program_pid" 300 || fail "run $run: still running 30 s after SIGTERM"
    wait "$program_pid"
    rc=$?
    [ "$rc" -eq 0 ] || fail "run $run: the program ended with code $rc"
    program_pid=""
done

echo "median of $runs: $(median "${populated[@]}") ms to a populated window (main thread on CPU" \
    "$(median "${cpu_ms[@]}") ms), RSS $(($(median "${resident[@]}") / 1024)) MB ${settle_seconds} s later"
