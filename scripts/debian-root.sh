# Fresh Debian 12 roots for the CI scripts (scripts/fresh-root.sh,
# scripts/package-check.sh); sourced, not run. A root is unpacked from a
# tarball that mmdebstrap makes once an ISO week (the apt variant: the
# Essential packages and apt, nothing else). What is mounted in a root is
# unmounted, and the root removed, when the script ends, fails or is stopped
# by a signal.
#
# The functions' own variables are named so they hide none of the script's
# (`root`, `results`, `out`) that a before_unmount command may read.
#
# The sourcing script sets, after sourcing:
#   root_label        the prefix of its messages ("fresh root")
#   root_kind         the name of its roots (/var/tmp/marklore-KIND.XXXXXX)
#   root_environment  NAME=VALUE words in_root adds to a root's clean
#                     environment (none unless set)
#   before_unmount    commands run first at the clean-up, such as stopping a
#                     server that would keep a root busy (none unless set)

apt_options=(-o DPkg::Lock::Timeout=900)
root_environment=()
before_unmount=()
roots=()
mounts=() # innermost last

# root_script_arguments OPTION VARIABLE ARGUMENTS...: the script's only
# argument, "OPTION DIR": the folder made and its absolute path in VARIABLE
# (empty without the option). The script must run as root.
root_script_arguments() {
  local option=$1 variable=$2 folder=""
  shift 2
  if [ "${1:-}" = "$option" ] && [ -n "${2:-}" ]; then
    folder=$(mkdir -p "$2" && cd "$2" && pwd)
  elif [ $# -gt 0 ]; then
    echo "usage: $0 [$option DIR]" >&2
    exit 2
  fi
  printf -v "$variable" '%s' "$folder"
  if [ "$(id -u)" -ne 0 ]; then
    echo "$0: needs root (mmdebstrap, chroot and the mounts)" >&2
    exit 2
  fi
}

# need_tools TOOL...: each tool's package installed on the host where the
# tool is missing (mmdebstrap always among them).
need_tools() {
  local tool
  for tool in mmdebstrap "$@"; do
    command -v "$tool" >/dev/null || {
      apt-get "${apt_options[@]}" update -qq
      DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y -qq "$tool"
    }
  done
}

# weekly_tarball CACHE: this week's root tarball in CACHE, its path in
# `tarball`; made when the week has none yet, and older ones removed, so the
# runs of one week start from the same root.
weekly_tarball() {
  local cache=$1 part
  mkdir -p "$cache"
  tarball="$cache/bookworm-apt-$(date +%G-W%V).tar"
  if [ ! -s "$tarball" ]; then
    echo "$root_label: making $tarball with mmdebstrap"
    part="${tarball%.tar}.part.tar"
    mmdebstrap --quiet --variant=apt --format=tar bookworm "$part" \
      "deb http://deb.debian.org/debian bookworm main" \
      "deb http://deb.debian.org/debian bookworm-updates main" \
      "deb http://deb.debian.org/debian-security bookworm-security main"
    mv "$part" "$tarball"
    find "$cache" -maxdepth 1 -name 'bookworm-apt-*.tar*' ! -path "$tarball" -delete
  fi
}

# new_root VARIABLE: a fresh root unpacked from the tarball, with the host's
# name server; its path in VARIABLE.
new_root() {
  local made
  made=$(mktemp -d "/var/tmp/marklore-$root_kind.XXXXXX")
  roots+=("$made")
  tar -C "$made" -xf "$tarball"
  cp -L /etc/resolv.conf "$made/etc/resolv.conf"
  printf -v "$1" '%s' "$made"
}

# mount_in ROOT TARGET MOUNT-ARGUMENTS...: mounted on ROOT/TARGET (made where
# missing). The target is listed before it is mounted, so a signal between
# the two cannot leave a mount the clean-up does not know.
mount_in() {
  local target="$1$2"
  shift 2
  mkdir -p "$target"
  mounts+=("$target")
  mount "$@" "$target"
}

# Pseudo-terminals of the root's own (apt's log takes one), none of the host's.
mount_pseudo_terminals() {
  mount_in "$1" /dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts
}

# mount_system ROOT: /proc and pseudo-terminals, enough for apt and a build.
mount_system() {
  mount_in "$1" /proc -t proc proc
  mount_pseudo_terminals "$1"
}

# mount_machine ROOT: the root as a machine of its own: /proc, /sys, a /dev
# of its own (the device nodes a program needs, its own pseudo-terminals,
# /dev/shm, nothing of the host's) and a /tmp.
mount_machine() {
  local root=$1 node
  mount_in "$root" /proc -t proc proc
  mount_in "$root" /sys -t sysfs sysfs
  mount_in "$root" /dev -t tmpfs -o mode=755,nosuid dev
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
  mount_pseudo_terminals "$root"
  mount_in "$root" /dev/shm -t tmpfs -o mode=1777,nosuid,nodev shm
  mount_in "$root" /tmp -t tmpfs -o mode=1777,nosuid tmp
}

# in_root ROOT COMMAND...: the command in the root as root's login there: a
# clean environment (no locale, no terminal) but for root_environment.
in_root() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "${root_environment[@]}" "$@"
}

# The clean-up, once, with further signals ignored so a second Ctrl-C cannot
# cut it short: the before_unmount commands, every mount undone innermost
# first, then the roots removed.
remove_roots() {
  local i made hook
  trap '' INT TERM HUP
  for hook in "${before_unmount[@]}"; do "$hook" || true; done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    if mountpoint -q "${mounts[i]}"; then
      umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
    fi
  done
  for made in "${roots[@]}"; do
    # Only a root with nothing mounted in it is removed, and never across file systems.
    if findmnt -rno TARGET | grep -q "^$made/"; then
      echo "$root_label: $made still has mounts; left in place" >&2
    else
      rm -rf --one-file-system "$made"
    fi
  done
}
trap remove_roots EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
