#!/bin/sh
# Frames a second of the real game drawing a paused level, first with the pause panel alone,
# then with the options screen open over it, at 1280x720 in software GL on two cores (a whole-process timing: the same run
# with and without 600 extra frames, the difference divided into 600). CORES picks the two cores
# (default 0,1).
#
# Run from the checkout after `make build`:  sh bench/menus/options_screen_fps.sh [BINARY]
set -eu
bin=${1:-build/release/bin/ridgeline}
cores=${CORES:-0,1}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/open.txt" <<'SCRIPT'
frames 30
tap HUD/Skip
wait 2
tap HUD/Pause
frames 5
SCRIPT
{ cat "$dir/open.txt"; echo "frames 600"; } > "$dir/paused.txt"
{ cat "$dir/open.txt"; echo "tap Options_Screen.Open()"; echo "frames 10"; } > "$dir/options.txt"
{ cat "$dir/options.txt"; echo "frames 600"; } > "$dir/long.txt"
. "$(dirname "$0")/timed_run.sh"
base=$(run "$dir/open.txt")
paused=$(run "$dir/paused.txt")
short=$(run "$dir/options.txt")
long=$(run "$dir/long.txt")
echo "paused level, pause panel only: $(echo "600 / ($paused - $base)" | bc) frames/s"
echo "options screen over the paused level: $(echo "600 / ($long - $short)" | bc) frames/s"
