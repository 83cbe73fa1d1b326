#!/usr/bin/env bash
# Counts the system calls of one whole mrlgraph run of the year-to-date
# report on 4000 records in 12 summary files (start-up, the report with its
# six charts, Escape at the menu), with strace -f -c, in tmux on a private
# socket. Prints the read and stat calls and the total.
#
#   bench/reports/count_year_to_date_syscalls.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
for tool in strace tmux; do command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }; done
[ -x "$build/bin/mrlgraph" ] && [ -x "$build/bin/mrl_year_data" ] || {
  echo "build mrlgraph and mrl_year_data in $build first" >&2; exit 2; }

work=$(mktemp -d)
socket="mrl-syscalls-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/data"
"$build/bin/mrl_year_data" "$work/data"
dos_dir="C:$(tr '/' '\\' <<<"$work/data")"

tmux -L "$socket" new-session -d -x 100 -y 30 \
  "MRL_GRAPHICS=blocks strace -f -c -o '$work/counts' '$build/bin/mrlgraph' '$dos_dir'; echo ended >'$work/ended'; sleep 600"
# Waits (at most 30 s) until the screen shows the text.
waitfor() {
  for _ in $(seq 300); do
    tmux -L "$socket" capture-pane -p | grep -qF "$1" && return 0
    sleep 0.1
  done
  echo "waited in vain for: $1" >&2; exit 1
}
keys() { tmux -L "$socket" send-keys "$@"; }
waitfor "Main Menu"; keys y
waitfor "Toggle all"; keys C-j Enter
waitfor "print selected graphics"; keys n
for title in "Period:" "Period:" "Period:" "Period:" "Period:" "Overall Summary"; do waitfor "$title"; keys Enter; done
waitfor "Main Menu"; keys Escape
for _ in $(seq 300); do [ -e "$work/ended" ] && break; sleep 0.1; done
[ -e "$work/ended" ] || { echo "mrlgraph did not end" >&2; exit 1; }

awk '$NF ~ /^(read|pread64|readv|preadv|newfstatat|fstat|stat|lstat|statx)$/ { n += $4; print }
     $NF == "total" { total = $4 }
     END { print "read and stat calls: " n "; all system calls: " total }' "$work/counts"
