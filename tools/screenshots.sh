#!/bin/sh
# Writes a picture of each environment for the README: the game run windowed, straight into a
# level, a screenshot from the player's start. It runs under Xvfb, drawing through SDL's
# offscreen driver (the same GL renderer): under Xvfb's own X window the captured mouse's first
# warp turns the player's view to the ground before the picture is taken.
# Usage: tools/screenshots.sh BINARY OUT_DIR
set -eu
bin=$1
out=$2
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# environment  mission level  (one variation each, so the four pictures differ in light too)
for shot in "land 1 5" "cave 1 2" "base_land 2 5" "industry 3 8"; do
  set -- $shot
  script="$data/$1.txt"
  printf 'frames 5\ntap UIController.ButtonClicked(Skip)\nframes 90\nscreenshot %s\n' \
    "$out/$1.png" > "$script"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" --mission "$2" --level "$3" --data-dir "$data" --keep-going --script "$script" \
    > /dev/null 2>&1 || true
  if [ -s "$out/$1.png" ]; then echo "wrote $out/$1.png"; else echo "no picture of $1" >&2; exit 1; fi
done
