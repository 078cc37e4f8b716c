#!/bin/sh
# Side by side: the game's windowed level run and Debian's Cube 2 client flying through one of
# its maps for the same number of seconds, both at 1280x720 under Xvfb on Mesa's software GL,
# on all cores and pinned to two (LP_NUM_THREADS=2). Prints the median fps of each, the ratio,
# and each one's peak memory. Cube 2 (packages cube2 and cube2-data) is installed with apt-get
# when missing; when it cannot be had, the game is measured alone and the table says so.
#
# Usage: bench_compare.sh GAME_BINARY   (environment: COMPARE_FRAMES, COMPARE_RUNS, COMPARE_PIN,
#        COMPARE_MAP, RIDGELINE_SCENE_SCALE)
set -u
GAME=${1:?usage: bench_compare.sh GAME_BINARY}
FRAMES=${COMPARE_FRAMES:-1200}   # the game's run length; Cube 2 gets the same seconds
RUNS=${COMPARE_RUNS:-3}
PIN=${COMPARE_PIN:-0,1}          # the two cores of the pinned runs
MAP=${COMPARE_MAP:-colos}
CUBE=/usr/games/cube2
CUBE_MAPS=/usr/share/games/cube2/packages/base
SCREEN="-screen 0 1280x720x24"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench-compare.XXXXXX")
[ -n "${COMPARE_KEEP:-}" ] || trap 'rm -rf "$WORK"' EXIT INT TERM

say() { echo "bench-compare: $*"; }

[ -x "$GAME" ] || { say "no game binary at $GAME (run make build)"; exit 1; }
command -v xvfb-run > /dev/null || { say "xvfb-run is missing (make setup installs it)"; exit 1; }
[ -x /usr/bin/time ] || say "/usr/bin/time is missing: Cube 2's peak memory is not shown"

# Cube 2 on demand: never part of the set-up or the tests.
have_cube() { [ -x "$CUBE" ] && [ -f "$CUBE_MAPS/$MAP.ogz" ]; }
if ! have_cube; then
  say "Debian's Cube 2 client or its map $MAP is missing; installing cube2 and cube2-data (about 180 MB) with apt-get"
  if [ "$(id -u)" = 0 ]; then SUDO=; elif command -v sudo > /dev/null; then SUDO="sudo -n"; else SUDO=none; fi
  if [ "$SUDO" = none ]; then
    say "not root and no sudo: cannot install it"
  else
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends cube2 cube2-data \
      > "$WORK/apt.log" 2>&1 ||
      { say "apt-get could not install it (no access to Debian's package registry?):";
        tail -n 3 "$WORK/apt.log" | sed 's/^/    /'; }
  fi
fi
if have_cube; then PEER=yes; else PEER=no; say "measuring the game alone, without the peer"; fi

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One run of the game: the bot playing the busiest level, drawn as fast as it can.
# Prints "fps seconds peak_mib scale".
run_game() {  # $1: "all" or "two"
  log="$WORK/game.log"
  set -- "$1" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$GAME" --mission 3 --level 9 --autoplay \
    --frames "$FRAMES" --fps-cap 0 --stats --data-dir "$WORK/data"
  if [ "$1" = two ]; then shift; LP_NUM_THREADS=2 taskset -c "$PIN" xvfb-run -a -s "$SCREEN" "$@" > "$log" 2>&1
  else shift; xvfb-run -a -s "$SCREEN" "$@" > "$log" 2>&1; fi
  fps=$(sed -n 's/^stats: [0-9]* frames in \([0-9.]*\) s, \([0-9.]*\) fps.*/\2 \1/p' "$log")
  peak=$(sed -n 's/^stats: peak memory \([0-9.]*\) MiB.*/\1/p' "$log")
  scale=$(sed -n 's/.*3D view at \([0-9.]*\) of the window.*/\1/p' "$log")
  [ -n "$fps" ] || { say "the game printed no frame figures:" >&2; tail -n 5 "$log" | sed 's/^/    /' >&2; }
  echo "${fps:-- -} ${peak:--} ${scale:--}"
}

# One run of Cube 2: its map loaded, then flying forward in edit mode for $2 seconds, its own
# fps read once a second. Prints "fps peak_mib".
run_cube() {  # $1: "all" or "two", $2: seconds
  log="$WORK/cube.log"
  ms=$(awk -v s="$2" 'BEGIN { printf "%d", s * 1000 }')
  script="maxfps 0; map $MAP; sleep 2000 [edittoggle; forward 1];"
  script="$script loop i $(( ms / 1000 )) [sleep (+ 3000 (* \$i 1000)) [echo bench-fps (getfps)]];"
  script="$script sleep $(( ms + 2500 )) [quit]"
  timer=; [ -x /usr/bin/time ] && timer="/usr/bin/time -f bench-peak-kib=%M"
  set -- "$1" env HOME="$WORK/cube-home" $timer "$CUBE" -w1280 -h720 -t0 -v0 "-x$script"
  if [ "$1" = two ]; then shift; LP_NUM_THREADS=2 taskset -c "$PIN" xvfb-run -a -s "$SCREEN" "$@" > "$log" 2>&1
  else shift; xvfb-run -a -s "$SCREEN" "$@" > "$log" 2>&1; fi
  fps=$(sed -n 's/^bench-fps \([0-9.]*\).*/\1/p' "$log" | median)
  kib=$(sed -n 's/.*bench-peak-kib=\([0-9]*\).*/\1/p' "$log")
  peak=-; [ -n "$kib" ] && peak=$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "$fps $peak"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a !~ /^[0-9.]+$/ || b !~ /^[0-9.]+$/ || b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }

printf '%s\n' "bench-compare: 1280x720 under Xvfb, Mesa software GL; $RUNS runs of each, medians;" \
  "  the game: mission 3 level 9 played by the bot for $FRAMES frames; Cube 2: map $MAP, flying forward for as long"
printf '%-10s %14s %14s %8s %16s %16s %10s\n' cores "game fps" "Cube 2 fps" ratio "game peak MiB" "Cube 2 peak MiB" "3D scale"
for cores in all two; do
  : > "$WORK/g"; : > "$WORK/c"
  i=0
  while [ $i -lt "$RUNS" ]; do
    set -- $(run_game $cores); echo "$*" >> "$WORK/g"
    if [ $PEER = yes ] && [ "$2" != - ]; then run_cube $cores "$2" >> "$WORK/c"; fi
    i=$((i + 1))
  done
  gfps=$(cut -d' ' -f1 "$WORK/g" | grep -v '^-$' | median)
  gpeak=$(cut -d' ' -f3 "$WORK/g" | grep -v '^-$' | median)
  gscale=$(cut -d' ' -f4 "$WORK/g" | grep -v '^-$' | median)
  if [ $PEER = yes ]; then
    cfps=$(cut -d' ' -f1 "$WORK/c" | grep -v '^-$' | median)
    cpeak=$(cut -d' ' -f2 "$WORK/c" | grep -v '^-$' | median)
  else cfps="not run"; cpeak="not run"; fi
  label="all ($(nproc))"; [ $cores = two ] && label="2 ($PIN)"
  printf '%-10s %14s %14s %8s %16s %16s %10s\n' "$label" "$gfps" "$cfps" "$(ratio "$gfps" "$cfps")" \
    "$gpeak" "$cpeak" "$gscale"
done
[ $PEER = yes ] || say "Cube 2 could not be had here: only the game was measured"
