#!/usr/bin/env bash
# The README's two commands on a fresh Debian 12, as a new user runs them:
# a root made by mmdebstrap (the apt variant: the Essential packages and apt,
# nothing else), the commit at HEAD cloned into it, then the test command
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
results=""
if [ "${1:-}" = "--results" ] && [ -n "${2:-}" ]; then
  results=$(mkdir -p "$2" && cd "$2" && pwd)
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--results DIR]" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: needs root (mmdebstrap, chroot and the mounts)" >&2
  exit 2
fi
apt_options=(-o DPkg::Lock::Timeout=900)
command -v mmdebstrap >/dev/null || {
  apt-get "${apt_options[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y -qq mmdebstrap
}

# The root, one tarball a week (older ones are removed).
cache=${MRL_FRESH_ROOT_CACHE:-/var/cache/marklore-fresh-root}
mkdir -p "$cache"
tarball="$cache/bookworm-apt-$(date +%G-W%V).tar"
if [ ! -s "$tarball" ]; then
  echo "fresh root: making $tarball with mmdebstrap"
  mmdebstrap --quiet --variant=apt --format=tar bookworm "${tarball%.tar}.part.tar" \
    "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian bookworm-updates main" \
    "deb http://deb.debian.org/debian-security bookworm-security main"
  mv "${tarball%.tar}.part.tar" "$tarball"
  find "$cache" -maxdepth 1 -name 'bookworm-apt-*.tar*' ! -path "$tarball" -delete
fi

root=$(mktemp -d /var/tmp/marklore-fresh-root.XXXXXX)
mounts=()  # innermost last
cleanup() {
  local i
  # A program still running in the root (tmux's server) would keep it busy.
  if [ -x "$root/usr/bin/tmux" ]; then chroot "$root" tmux -S /tmp/first.sock kill-server 2>/dev/null || true; fi
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
  done
  # Only a root with nothing mounted in it is removed, and never across file systems.
  if findmnt -rno TARGET | grep -q "^$root/"; then
    echo "fresh root: $root still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
mount_in() {  # mount_in TARGET mount-arguments...
  local target="$root$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

tar -C "$root" -xf "$tarball"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
# /dev of the root's own: the device nodes a program needs and its own
# pseudo-terminals, nothing of the host's.
mount_in /dev -t tmpfs -o mode=755,nosuid dev
for node in "null c 1 3" "zero c 1 5" "full c 1 7" "random c 1 8" "urandom c 1 9" "tty c 5 0"; do
  set -- $node
  mknod -m 666 "$root/dev/$1" "$2" "$3" "$4"
done
# FUSE where the host has it (the FAT stick test mounts its image so).
if [ -c /dev/fuse ]; then mknod -m 666 "$root/dev/fuse" c 10 229; fi
ln -s pts/ptmx "$root/dev/ptmx"
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
mount_in /dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts
mount_in /dev/shm -t tmpfs -o mode=1777,nosuid,nodev shm
mount_in /tmp -t tmpfs -o mode=1777,nosuid tmp

# The commit, cloned twice: one for each command, so the first command
# builds from nothing as on a new machine.
commit=$(git -C "$repo" rev-parse HEAD)
for clone in tests first; do
  git clone -q --no-hardlinks "$repo" "$root/root/$clone"
  git -C "$root/root/$clone" checkout -q --detach "$commit"
done
echo "fresh root: commit $commit in $root"

# As a login shell of root on the new machine: no locale, no terminal.
in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"; }

# The test command, as the README writes it.
# The commands as the clone's README writes them.
readme_command() { grep -m1 -x "    $1" "$root/root/tests/README.md" | sed 's/^    //'; }
test_command=$(readme_command 'scripts/install-deps.sh && scripts/test.sh')
[ -n "$test_command" ] || { echo "fresh root: the README has no test command" >&2; exit 1; }
start=$(date +%s)
echo "fresh root: $test_command"
in_root bash -c "cd /root/tests && $test_command"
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
tmux_in_root() { in_root tmux -S /tmp/first.sock "$@"; }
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
