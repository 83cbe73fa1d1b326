#!/usr/bin/env bash
# Installs the Debian packages that building and testing Marklore need.
#
#   scripts/install-deps.sh               the programs, the tests, benchmarks and CI
#   scripts/install-deps.sh --build-only  the programs only (BUILD_TESTING=OFF)
set -euo pipefail
build_only=false
case "${1:-}" in
  --build-only) build_only=true ;;
  "") ;;
  *) echo "usage: $0 [--build-only]" >&2; exit 2 ;;
esac
# What the programs' build needs: build-essential and the Build-Depends of
# debian/control (their one home), less debhelper, which only the Debian
# package's build uses.
build_depends() {
  awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
       on && /^[ \t]/ { print; next }
       { on = 0 }' "$(dirname "$0")/../debian/control" |
    tr ',' '\n' | sed 's/([^)]*)//g; s/[[:space:]]//g' | grep -v -e '^$' -e '^debhelper-compat$'
}
mapfile -t packages < <(build_depends)
packages+=(build-essential)
$build_only || packages+=(
  ninja-build clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  ncurses-bin libvterm-dev libsixel-dev libsixel-bin
  # cpack's DEB reads the programs' libraries with file.
  file
  # What the tests run: the archivers, a real terminal, the PDF and sixel
  # checkers, the printing command, groff and mandoc for the manual pages,
  # bash-completion for the completion test, mount for a small drive (tic, of
  # ncurses-bin, compiles the tests' terminal entries), strace for the commit
  # test's signals at system calls, dosfstools and fusefat for its FAT stick.
  jlha-utils lhasa tmux poppler-utils cups-client groff-base mandoc bash-completion mount strace
  dosfstools fusefat
  # The peers of bench/whole_process.sh's table; valgrind's callgrind lists
  # mrlgraph's start-up functions (bench/menu_start/startup_order.sh).
  dialog chafa python3 valgrind
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
fi
