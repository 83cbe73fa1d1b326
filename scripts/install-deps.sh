#!/usr/bin/env bash
# Installs the Debian packages that building and testing Marklore need.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libncurses-dev libvterm-dev libpng-dev zlib1g-dev libsixel-dev libsixel-bin libarchive-dev libcsv-dev
  nlohmann-json3-dev
  # The completion test loads bash-completion; mandoc lints the manual pages.
  bash-completion mandoc
  jlha-utils lhasa tmux
  libhpdf-dev poppler-utils cups-client
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
