#!/bin/sh
# Frames a second of the real game with the touch-layout editor open over a paused level, and of
# the running level with an edited (moved, sized, faded, mirrored) touch layout, at 1280x720 in
# software GL on two cores (a whole-process timing: the same run with and without 600 extra
# frames, the difference divided into 600). CORES picks the two cores (default 0,1).
#
# Run from the checkout after `make build`:  sh bench/menus/touch_layout_editor_fps.sh [BINARY]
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
tap Options_Screen.Open()
frames 2
tap Options_Screen.EditTouchLayout()
frames 10
SCRIPT
{ cat "$dir/open.txt"; echo "frames 600"; } > "$dir/editor.txt"
cat > "$dir/play.txt" <<'SCRIPT'
prefs set rl.touch.mirror int 1
prefs set rl.touch.fire.x float -0.3
prefs set rl.touch.fire.scale float 1.4
prefs set rl.touch.jump.opacity float 0.4
frames 30
tap HUD/Skip
wait 2
SCRIPT
{ cat "$dir/play.txt"; echo "frames 600"; } > "$dir/playlong.txt"
grep -v "^prefs" "$dir/play.txt" > "$dir/plain.txt"
{ cat "$dir/plain.txt"; echo "frames 600"; } > "$dir/plainlong.txt"
. "$(dirname "$0")/timed_run.sh"
short=$(run "$dir/open.txt")
long=$(run "$dir/editor.txt")
echo "touch-layout editor over the paused level: $(echo "600 / ($long - $short)" | bc) frames/s"
short=$(run "$dir/plain.txt")
long=$(run "$dir/plainlong.txt")
echo "level with the built touch layout: $(echo "600 / ($long - $short)" | bc) frames/s"
short=$(run "$dir/play.txt")
long=$(run "$dir/playlong.txt")
echo "level with an edited touch layout: $(echo "600 / ($long - $short)" | bc) frames/s"
