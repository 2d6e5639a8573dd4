#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test, if any
# is missing. Sourced by play.sh and test.sh.
set -euo pipefail

QUORVEL_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libvorbis-dev libogg-dev libpng-dev libfontconfig-dev libfreetype-dev
  fonts-ipafont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream file dpkg-dev
  # The tests in a real window: a private X server, Mesa's OpenGL (llvmpipe).
  xvfb x11-utils libgl1-mesa-dri libglx-mesa0
)

# Only the checks of .ci/run need these.
QUORVEL_CI_PACKAGES=(
  clang-format-14
)

quorvel_install_missing() {
  local missing=()
  for p in "${QUORVEL_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

quorvel_jobs() { nproc 2>/dev/null || echo 2; }
