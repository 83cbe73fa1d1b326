#!/usr/bin/env bash
# Installs the Debian packages that building and testing Marklore need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libncurses-dev ncurses-bin libvterm-dev libpng-dev zlib1g-dev libsixel-dev libsixel-bin libarchive-dev libcsv-dev libicu-dev
  nlohmann-json3-dev
  libhpdf-dev
  # What the tests run: the archivers, a real terminal, the PDF and sixel
  # checkers, the printing command, groff and mandoc for the manual pages,
  # bash-completion for the completion test, mount for a small drive (tic, of
  # ncurses-bin, compiles the tests' terminal entries), strace for the commit
  # test's signals at system calls.
  jlha-utils lhasa tmux poppler-utils cups-client groff-base mandoc bash-completion mount strace
  # The peers of bench/whole_process.sh's table.
  dialog chafa python3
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
