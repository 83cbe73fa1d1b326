#!/usr/bin/env bash
# The whole-process table: the suite's programs beside dialog, img2sixel,
# chafa and Python doing the same work on the same input, every row a ratio
# of two figures taken in this one run (runs of the two sides alternate).
# Prints a Markdown table per build (bench/README.md keeps one).
#
#   bench/whole_process.sh [--runs N] BUILD_DIR...
#
# Each BUILD_DIR is a Release build configured with -DMRL_BENCHMARKS=ON and
# built whole; its programs are installed stripped into a temporary prefix
# first, as a package has them. Needs dialog, chafa, img2sixel (libsixel-bin)
# and python3 (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=11
if [ "${1:-}" = --runs ]; then runs=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: bench/whole_process.sh [--runs N] BUILD_DIR..." >&2; exit 2; }
# The system's Python, not a version manager's shim (whose start-up is a shell script).
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
for tool in dialog chafa img2sixel "$python" cmake; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TERM=xterm-256color LANG=C.UTF-8
unset NO_COLOR MRL_GRAPHICS MRL_SNAPSHOT_DIR

# elapsed_ms COMMAND...: the wall time of one run in ms, output thrown away.
elapsed_ms() {
  local start end
  start=$(date +%s%N)
  "$@" </dev/null >/dev/null 2>&1
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000" | bc
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { echo "scale=4; $1 / $2" | bc | awk '{ printf "%.2f", $1 }'; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

# paired LABEL PEER_LABEL TARGET -- A... -- B...: times A and B alternately,
# $runs times each, and prints the row of the medians.
paired() {
  local label=$1 peer=$2 target=$3 a=() b=() side=a
  shift 3
  shift  # the first --
  for arg in "$@"; do
    if [ "$arg" = -- ]; then side=b; continue; fi
    if [ $side = a ]; then a+=("$arg"); else b+=("$arg"); fi
  done
  local ta=() tb=()
  for _ in $(seq "$runs"); do
    ta+=("$(elapsed_ms "${a[@]}")")
    tb+=("$(elapsed_ms "${b[@]}")")
  done
  local ma mb
  ma=$(printf '%s\n' "${ta[@]}" | median)
  mb=$(printf '%s\n' "${tb[@]}" | median)
  row "$label" "$ma ms" "$peer: $mb ms" "$(ratio "$ma" "$mb")" "$target"
}

# picture_size: the pixel size of the picture in a sixel or kitty stream on stdin.
picture_size() {
  "$python" -c '
import base64, re, struct, sys
data = sys.stdin.buffer.read()
m = re.search(rb"\"1;1;(\d+);(\d+)", data)
if m: print(m.group(1).decode() + "x" + m.group(2).decode()); sys.exit()
m = re.search(rb"\x1b_G[^;]*?s=(\d+),v=(\d+)", data)
if m: print(m.group(1).decode() + "x" + m.group(2).decode()); sys.exit()
m = re.search(rb"\x1b_G[^;]*;([A-Za-z0-9+/=]{32})", data)
png = base64.b64decode(m.group(1)[:32])
print("%dx%d" % struct.unpack(">II", png[16:24]))'
}

table() {
  local build=$1 name=$2
  local prefix="$work/$name" bin
  cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  bin="$prefix/lib/marklore"
  local examples="$prefix/share/doc/marklore/examples"
  echo
  echo "### $name ($(basename "$build"), $runs runs a side)"
  echo
  row "Work" "Marklore" "Peer" "Ratio" "Target"
  row "---" "---" "---" "---" "---"

  # The menu: the installed mrlgraph on the demo data beside dialog's menu of
  # the same three items, on the same answering pty.
  local menu
  menu=$("$build/bench/mrl_menu_start" --runs "$runs" \
    -- mrlgraph "$bin/mrlgraph" "$examples" \
    -- dialog dialog --menu "MRL Graph -- Main Menu" 0 0 3 \
         1 "display Current grade average graphs" 2 "display Prior period grade average graphs" \
         3 "display Year-end grade average graphs")
  local mt mk dt dk
  read -r _ mt _ mk _ < <(grep '^mrlgraph ' <<<"$menu")
  read -r _ dt _ dk _ < <(grep '^dialog ' <<<"$menu")
  row "Peak memory at the drawn menu (VmHWM)" "$mk kB" "dialog: $dk kB" "$(ratio "$mk" "$dk")" "≤ 1.0"
  row "Exec to the drawn menu" "$mt ms" "dialog: $dt ms" "$(ratio "$mt" "$dt")" "≤ 1.0"

  # The demo data's first chart: each protocol as the program sends it at
  # each terminal size, beside the peer given the same picture size.
  local show="$build/bin/mrl_showchart"
  MRL_GRAPHICS=blocks MRL_SNAPSHOT_DIR="$work" "$show" --no-wait --size 80x25 </dev/null >/dev/null 2>&1
  local png="$work/chart-0001.png"
  for size in 80x25:640x500 200x60:1600x1200; do
    local cells=${size%%:*}
    for format in sixel kitty; do
      local ours="$work/ours.$format" px w h theirs="$work/theirs.$format" peer
      MRL_GRAPHICS=$format "$show" --no-wait --size "$size" </dev/null >"$ours" 2>/dev/null
      px=$(picture_size <"$ours")
      w=${px%x*}; h=${px#*x}
      # chafa's cells are 8x8 pixels with a font ratio of 1: the same pixel size.
      peer=(chafa -f "${format/sixel/sixels}" --font-ratio 1/1 --stretch -s "$((w / 8))x$((h / 8))" "$png")
      "${peer[@]}" </dev/null >"$theirs" 2>/dev/null
      row "$format $px bytes ($cells)" "$(wc -c <"$ours")" "chafa $(picture_size <"$theirs"): $(wc -c <"$theirs")" \
        "$(ratio "$(wc -c <"$ours")" "$(wc -c <"$theirs")")" ""
      paired "$format $px time ($cells)" chafa "" -- env MRL_GRAPHICS=$format "$show" --no-wait --size "$size" -- "${peer[@]}"
    done
    MRL_GRAPHICS=blocks "$show" --no-wait --size "$size" </dev/null >"$work/ours.blocks" 2>/dev/null
    chafa -f symbols -s "$cells" "$png" </dev/null >"$work/theirs.blocks" 2>/dev/null
    row "blocks bytes ($cells)" "$(wc -c <"$work/ours.blocks")" "chafa symbols: $(wc -c <"$work/theirs.blocks")" \
      "$(ratio "$(wc -c <"$work/ours.blocks")" "$(wc -c <"$work/theirs.blocks")")" ""
  done
  MRL_GRAPHICS=sixel "$show" --no-wait --size 80x25:640x500 </dev/null >"$work/ours.sixel" 2>/dev/null
  for mode in "-E size" "-E fast"; do
    # shellcheck disable=SC2086
    img2sixel $mode "$png" >"$work/img2sixel" 2>/dev/null
    row "sixel 640x480 bytes" "$(wc -c <"$work/ours.sixel")" "img2sixel $mode: $(wc -c <"$work/img2sixel")" \
      "$(ratio "$(wc -c <"$work/ours.sixel")" "$(wc -c <"$work/img2sixel")")" ""
    # shellcheck disable=SC2086
    paired "sixel 640x480 time" "img2sixel $mode" "" -- env MRL_GRAPHICS=sixel "$show" --no-wait --size 80x25:640x500 \
      -- img2sixel $mode "$png"
  done

  # mrlreport on the largest data, every run into a fresh folder.
  local data="$work/data-$name"
  mkdir -p "$data"
  "$build/bin/mrl_largest_data" "$data"
  report() { "$bin/mrlreport" year --data "$data" --out "$(mktemp -u "$work/out-$name-XXXXXX")" --format "$1"; }
  paired "mrlreport year, JSON against CSV" "CSV" "≤ 1.5" -- report json -- report csv
  # The Python peer reads every file the report reads and writes their sizes as JSON.
  local py='import json, os, sys
d = sys.argv[1]
sizes = {f: len(open(os.path.join(d, f), "rb").read()) for f in sorted(os.listdir(d))}
json.dump(sizes, open(sys.argv[2], "w"))'
  paired "mrlreport year to JSON" "python3 reading the files" "" -- report json -- "$python" -c "$py" "$data" "$work/py.json"
  # Wall time against CPU time of the picture outputs (the output set put in place at once).
  local wallcpu
  wallcpu=$("$python" -c '
import os, resource, statistics, subprocess, sys, tempfile, time
prog, data, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
wall, cpu = [], []
for _ in range(runs):
    out = tempfile.mktemp(dir=work)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run([prog, "year", "--data", data, "--out", out, "--format", "png,prn"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall.append(time.monotonic() - start)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
print("%.3f %.3f" % (statistics.median(wall) * 1e3, statistics.median(cpu) * 1e3))' "$bin/mrlreport" "$data" "$work" "$runs")
  local pw pc
  read -r pw pc <<<"$wallcpu"
  row "mrlreport year to PNG and prn, wall time" "$pw ms" "its CPU time: $pc ms" "$(ratio "$pw" "$pc")" "close to 1"
  rm -rf "$work"/out-"$name"-* "$work"/tmp*

  # The year-to-date walk over its floor: medians of paired timings, the
  # median of 10 repetitions.
  local walk
  walk=$("$build/bench/bench_reports" --benchmark_filter=YearToDate --benchmark_repetitions=10 \
    --benchmark_format=json 2>/dev/null | "$python" -c '
import json, statistics, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
def med(k): return statistics.median(b[k] for b in runs)
print("%.3f %.3f %.2f %.2f" % (med("walk_ms"), med("floor_ms"), med("walk_over_floor"), med("walk_over_12_file_floor")))')
  local wm fm wr w12
  read -r wm fm wr w12 <<<"$walk"
  row "Year-to-date walk, 4000 records, 18 files" "$wm ms" "reading the 18 files: $fm ms" "$wr" "≤ 8"
  row "The same walk over the earlier floor (12 files)" "$wm ms" "reading the 12 summary files" "$w12" ""
}

for build in "$@"; do
  compiler=$(grep -m1 '^CMAKE_CXX_COMPILER_ID:\|^CMAKE_CXX_COMPILER:' "$build/CMakeCache.txt" | sed 's/.*=//; s#.*/##')
  table "$build" "$compiler"
done
