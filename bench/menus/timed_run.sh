# Sourced by the menu frame-rate scripts beside it, after they set `bin` (the game), `dir` (a
# scratch folder) and `cores` (the two cores to pin to). `run SCRIPT` plays mission 1 level 1
# under Xvfb at 1280x720 in software GL on those cores with SCRIPT as its scenario, and prints
# the seconds the whole process took.
run() {
  start=$(date +%s.%N)
  LP_NUM_THREADS=2 taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" --data-dir "$dir/data" --mission 1 --level 1 --script "$1" --keep-going > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
