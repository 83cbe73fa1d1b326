#!/usr/bin/env bash
# Whole-process figures for the demo data's first chart: bytes and wall time
# per run of mrl_showchart (draw, encode, write) for each picture format and
# terminal size, beside img2sixel (its smallest form) and chafa on the same
# chart's PNG, where they are installed.
#   bench/whole_process.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
show="$build/bin/mrl_showchart"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
MRL_GRAPHICS=blocks MRL_SNAPSHOT_DIR="$work" "$show" --no-wait --size 80x25 </dev/null >/dev/null 2>&1
png="$work/chart-0001.png"

# time_runs LABEL COMMAND...: the bytes of one run and the mean wall time of $runs.
time_runs() {
  local label=$1; shift
  local bytes start end
  bytes=$("$@" </dev/null 2>/dev/null | wc -c)
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" </dev/null >/dev/null 2>&1; done
  end=$(date +%s%N)
  printf '%-34s %9d bytes %8.2f ms\n' "$label" "$bytes" "$(echo "($end - $start) / $runs / 1000000" | bc -l)"
}

for size in 80x25:640x500 120x40:960x800 200x60:1600x1200; do
  cells=${size%%:*}
  for format in sixel kitty blocks; do
    time_runs "mrl_showchart $format $cells" env MRL_GRAPHICS=$format "$show" --no-wait --size "$size"
  done
  if command -v chafa >/dev/null; then
    for format in sixels kitty symbols; do
      time_runs "chafa $format $cells" chafa -f "$format" -s "$cells" "$png"
    done
  fi
done
if command -v img2sixel >/dev/null; then
  time_runs "img2sixel -E size 640x480" img2sixel -E size "$png"
  time_runs "img2sixel 640x480" img2sixel "$png"
fi
