#!/bin/sh
# Frames a second of the real game drawing a paused level, first with the pause panel alone,
# then with the options screen open over it, at 1280x720 in software GL on two cores (a whole-process timing: the same run
# with and without 600 extra frames, the difference divided into 600).
#
# Run from the checkout after `make build`:  sh bench/menus/options_screen_fps.sh [BINARY]
set -eu
bin=${1:-build/release/bin/ridgeline}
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
run() {
  start=$(date +%s.%N)
  LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" --data-dir "$dir/data" --mission 1 --level 1 --script "$1" --keep-going > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
base=$(run "$dir/open.txt")
paused=$(run "$dir/paused.txt")
short=$(run "$dir/options.txt")
long=$(run "$dir/long.txt")
echo "paused level, pause panel only: $(echo "600 / ($paused - $base)" | bc) frames/s"
echo "options screen over the paused level: $(echo "600 / ($long - $short)" | bc) frames/s"
