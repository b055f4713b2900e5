#!/usr/bin/env bash
# Makes the README's picture of the main window again: builds the program, starts it under a
# virtual X server in a temporary home, types a few tasks, runs one, opens the task editor and
# writes the window to docs/main-window.png (or the file given).
#   scripts/screenshot.sh [picture.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/main-window.png}")

bash scripts/setup.sh
for tool in xdotool import; do
    command -v "$tool" >/dev/null 2>&1 && continue
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends xdotool imagemagick >/dev/null
    break
done
bash scripts/build.sh >/dev/null

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
# alive, wait_gone, use_temporary_home
source scripts/process-helpers.sh
cleanup() {
    if alive "$program_pid"; then
        kill -TERM "$program_pid" 2>/dev/null
        wait_gone "$program_pid" 50 || kill -KILL "$program_pid" 2>/dev/null
    fi
    alive "$xvfb_pid" && kill -TERM "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
use_temporary_home "$work"

# Settings of a user past the first-run wizard, in English.
data="$XDG_DATA_HOME/Quintavel Zorbatik"
mkdir -p "$data"
printf '[Main]\r\nLanguageName=en\r\nLanguageLocal=1\r\nKanban=0\r\n' > "$data/Zorbatik.ini"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sleep 1
dbus-run-session -- ./build/app/Zorbatik >"$work/output.txt" 2>&1 &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name 'Zorbatik' | head -1)
sleep 2

# The window stands at the top left without a window manager: the new-task field is at its bottom.
height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
for title in "Quarterly report for Northwind" "Call the print shop about the flyers" \
    "Plan the team offsite" "Review the contract draft"; do
    xdotool mousemove --window "$window" 500 $((height - 25)) click 1
    xdotool type --delay 20 "$title"
    xdotool key Return
    sleep 0.5
done
# A double click on the first row runs its task; a click on the second opens the editor.
xdotool mousemove --window "$window" 300 150 click --repeat 2 --delay 80 1
sleep 4
xdotool mousemove --window "$window" 300 225 click 1
sleep 1

mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "written: $out"
