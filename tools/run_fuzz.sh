#!/bin/sh
# Runs every fuzz target of BUILD for SECONDS seconds, PARALLEL at a time, each from its seeds
# (fuzz/seeds/<target>/, and for the data tables the real file under assets/data) and its
# dictionary (fuzz/dicts/<target>.dict) plus what
# earlier runs kept in BUILD/corpus/<target>/. A crash, hang or sanitizer report is saved in
# BUILD/findings/ and makes the run fail.
#   usage: tools/run_fuzz.sh BUILD SECONDS [PARALLEL]
set -eu
build=$1
seconds=$2
parallel=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/corpus" "$build/findings" "$build/logs"

seed_dir() {  # the seeds of target $1, gathered in one folder
  name=$1
  seeds="$build/seeds/$name"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  case $name in
    data_*) cp "$root/assets/data/${name#data_}.json" "$seeds/" ;;
    *) cp "$root/fuzz/seeds/$name/"* "$seeds/" ;;
  esac
  echo "$seeds"
}

run_one() {
  bin=$1
  name=${bin##*/fuzz_}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=$(seed_dir "$name")
  log="$build/logs/$name.log"
  dict=""
  [ -f "$root/fuzz/dicts/$name.dict" ] && dict="-dict=$root/fuzz/dicts/$name.dict"
  echo "== $name: $seconds s (log $log)"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
            -print_final_stats=1 -artifact_prefix="$build/findings/$name-" $dict \
            "$corpus" "$seeds" > "$log" 2>&1; then
    echo "   $name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs, no finding"
  else
    echo "   $name: FINDING, see $log and $build/findings/"
    return 1
  fi
}

export build seconds root
failed=0
bins=$(ls "$build"/bin/fuzz_* 2> /dev/null || true)
[ -n "$bins" ] || { echo "no fuzz targets in $build/bin"; exit 1; }
if [ "$parallel" -le 1 ]; then
  for b in $bins; do run_one "$b" || failed=1; done
else
  # Background jobs, at most $parallel at a time.
  running=0
  pids=""
  for b in $bins; do
    run_one "$b" &
    pids="$pids $!"
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
      for p in $pids; do wait "$p" || failed=1; done
      pids=""
      running=0
    fi
  done
  for p in $pids; do wait "$p" || failed=1; done
fi
exit $failed
