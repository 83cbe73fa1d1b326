#!/usr/bin/env bash
# The README's two commands on a fresh Debian 12, as a new user runs them:
# a root made by mmdebstrap (the apt variant: the Essential packages and apt,
# nothing else; scripts/debian-root.sh) with /proc, /sys, a /dev of its own
# and a /tmp mounted, the commit at HEAD cloned into it, then the test command
# (scripts/install-deps.sh && scripts/test.sh) and the first command up to
# the drawn menu in a tmux pane, where Escape ends the program. Run as root;
# the builds use as many jobs as the CPUs it may run on (taskset -c 0-1 for
# a run of two cores).
#
#   scripts/fresh-root.sh [--results DIR]
#
# --results DIR: the tests' results (ctest-junit.xml of each build that ran
# tests) are copied to DIR/<build>.xml. The root's tarball is kept in
# MRL_FRESH_ROOT_CACHE (default /var/cache/marklore-fresh-root), one a week,
# so runs of the same week start from the same root. Exits non-zero when
# either command fails or the menu does not come up.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/debian-root.sh"
root_label="fresh root"
root_kind=fresh-root
root_script_arguments --results results "$@"
need_tools
weekly_tarball "${MRL_FRESH_ROOT_CACHE:-/var/cache/marklore-fresh-root}"

# A program still running in the root (tmux's server) would keep it busy.
stop_tmux() {
  if [ -x "$root/usr/bin/tmux" ]; then chroot "$root" tmux -S /tmp/first.sock kill-server 2>/dev/null || true; fi
}
new_root root
before_unmount=(stop_tmux)
mount_machine "$root"

# The commit, cloned twice: one for each command, so the first command
# builds from nothing as on a new machine.
commit=$(git -C "$repo" rev-parse HEAD)
for clone in tests first; do
  git clone -q --no-hardlinks "$repo" "$root/root/$clone"
  git -C "$root/root/$clone" checkout -q --detach "$commit"
done
echo "fresh root: commit $commit in $root"

# The commands as the clone's README writes them.
readme_command() { grep -m1 -x "    $1" "$root/root/tests/README.md" | sed 's/^    //'; }
test_command=$(readme_command 'scripts/install-deps.sh && scripts/test.sh')
[ -n "$test_command" ] || { echo "fresh root: the README has no test command" >&2; exit 1; }
start=$(date +%s)
echo "fresh root: $test_command"
in_root "$root" bash -c "cd /root/tests && $test_command"
echo "fresh root: the test command passed in $(( $(date +%s) - start )) s"
if [ -n "$results" ]; then
  for build in "$root"/root/tests/build*/; do
    name=$(basename "$build")
    if [ -f "$build/ctest-junit.xml" ]; then cp "$build/ctest-junit.xml" "$results/$name.xml"; fi
  done
fi

# The first command, as the README writes it, in a tmux pane of 80x25: the
# menu drawn, then Escape.
first_command=$(readme_command 'scripts/install-deps.sh && cmake .* build/demo')
[ -n "$first_command" ] || { echo "fresh root: the README has no first command" >&2; exit 1; }
echo "fresh root: $first_command"
printf 'set -g remain-on-exit on\nset -g status off\n' > "$root/tmp/first.conf"
tmux_in_root() { in_root "$root" tmux -S /tmp/first.sock "$@"; }
start=$(date +%s)
tmux_in_root -f /tmp/first.conf new-session -d -x 80 -y 25 "cd /root/first && $first_command"
pane() { tmux_in_root capture-pane -p -t 0; }
dead() { [ "$(tmux_in_root display-message -p -t 0 '#{pane_dead}')" = 1 ]; }
deadline=$(( $(date +%s) + 3600 ))
until pane | grep -q "MRL Graph -- Main Menu"; do
  if dead || [ "$(date +%s)" -gt "$deadline" ]; then
    pane >&2
    echo "fresh root: the first command did not bring up the menu" >&2
    exit 1
  fi
  sleep 1
done
echo "fresh root: the menu is up after $(( $(date +%s) - start )) s"
pane
tmux_in_root send-keys -t 0 Escape
deadline=$(( $(date +%s) + 60 ))
until dead; do
  if [ "$(date +%s)" -gt "$deadline" ]; then
    pane >&2
    echo "fresh root: Escape did not end the program" >&2
    exit 1
  fi
  sleep 1
done
status=$(tmux_in_root display-message -p -t 0 '#{pane_dead_status}')
if [ "$status" != 0 ]; then
  pane >&2
  echo "fresh root: the first command ended with exit status $status" >&2
  exit 1
fi
echo "fresh root: both commands passed"
