#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, ASan and UBSan into
# build-fuzz/ and runs each for a bounded time, several at once.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [TARGET...]   run (default 60 s each, nproc at once)
#   scripts/fuzz.sh --seeds                                 write fuzz/corpus again (normal build)
#
# Each target starts from its seeds (fuzz/corpus/<target>) and the inputs of
# earlier findings (fuzz/regressions/<target>); what it learns is kept in
# build-fuzz/corpus/<target>, so a later run goes on from there. A crash, a
# leak, a sanitizer report, a time-out (an input that runs over 10 s) or
# running out of memory (2 GB) stops that target and leaves the input in
# build-fuzz/findings/<target>/; the script then exits 1. Logs are in
# build-fuzz/logs/. See fuzz/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=$(nproc)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --seeds)
      cmake -S . -B build >/dev/null
      cmake --build build -j"$jobs" --target mrl_fuzz_seeds
      rm -rf fuzz/corpus
      build/bin/mrl_fuzz_seeds fuzz/corpus
      echo "fuzz.sh: fuzz/corpus written"
      exit 0 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

out="$PWD/build-fuzz"
cmake -S . -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMRL_FUZZ=ON \
  -DBUILD_TESTING=OFF -DMRL_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"$jobs" --target mrl_fuzz_targets

if [ ${#targets[@]} -eq 0 ]; then
  for program in "$out"/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi
mkdir -p "$out/logs" "$out/status"

run_target() {
  local name="$1" program="$out/fuzz/fuzz_$1"
  local corpus="$out/corpus/$name" findings="$out/findings/$name"
  mkdir -p "$corpus" "$findings"
  local seeds=()
  for dir in "$PWD/fuzz/corpus/$name" "$PWD/fuzz/regressions/$name"; do [ -d "$dir" ] && seeds+=("$dir"); done
  local status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$out/logs/$name.log" 2>&1 || status=$?
  # A finding is a non-zero exit or an input left behind.
  if [ "$status" -eq 0 ] && [ -n "$(ls -A "$findings")" ]; then status=1; fi
  echo "$status" >"$out/status/$name"
}

for name in "${targets[@]}"; do
  [ -x "$out/fuzz/fuzz_$name" ] || { echo "fuzz.sh: no target $name" >&2; exit 2; }
  rm -f "$out/status/$name"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$name" &
done
wait

failed=0
printf '%-16s %12s %8s %8s  %s\n' target executions cov ft result
for name in "${targets[@]}"; do
  log="$out/logs/$name.log"
  status=$(cat "$out/status/$name" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | grep 'cov:' | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  result=ok
  if [ "$status" -ne 0 ]; then result="FINDING (see $log, $out/findings/$name/)"; failed=1; fi
  printf '%-16s %12s %8s %8s  %s\n' "$name" "${execs:--}" "${cov:--}" "${ft:--}" "$result"
done
exit "$failed"
