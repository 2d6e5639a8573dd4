#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/ for a bounded time each, starting from
# its seed corpus in fuzz/corpus/<target>/ (never written to: new inputs go to
# a scratch folder). Prints a line a target: its name and seconds as it
# starts, then its executions per second, result and coverage;
# fails on the first finding, whose input lands in build-fuzz/findings/.
#   fuzz/run.sh [SECONDS_PER_TARGET] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(schedule story story_show png png_read glyph_atlas wav ogg input_script replay settings scores practice)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build-fuzz/findings
status=0
for t in "${targets[@]}"; do
  corpus="fuzz/corpus/${t%_show}"  # story_show starts from the story seeds
  scratch="build-fuzz/scratch/$t"
  rm -rf "$scratch" && mkdir -p "$scratch"
  log="build-fuzz/fuzz-$t.log"
  # Sounds are kept short, so that a slow rate cannot turn one input into
  # seconds of resampling: thousands of inputs a second instead of dozens.
  case "$t" in
    wav | ogg) max_len=8192 ;;
    *) max_len=65536 ;;
  esac
  # One line a target: its name and time as it starts, the result once done.
  printf 'fuzz %s, %s s: ' "$t" "$seconds"
  if ! "build-fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="$max_len" \
      -timeout=10 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" \
      "$scratch" "$corpus" >"$log" 2>&1; then
    echo "FAILED (see $log)"
    tail -40 "$log"
    status=1
    continue
  fi
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -1 || true)"
  echo "${speed} runs/s, ok (${execs} runs, ${cov:-cov: 0} edges, ${ft:-ft: 0} features)"
done
exit $status
