#!/usr/bin/env bash
# Installs the Debian packages a command needs, if any is missing. Sourced by
# play.sh (building and playing), test.sh (also every test tool) and .ci/run
# (also the checks of formatting and of the package).
set -euo pipefail

# Building the game and playing it.
QUORVEL_PLAY_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libvorbis-dev libogg-dev libpng-dev libfontconfig-dev libfreetype-dev
  fonts-ipafont-gothic
)

# Every test: GoogleTest and Benchmark, clang with libFuzzer for the file
# readers' fuzzers, the validators of what is installed, a private X server
# with Mesa for the tests in a real window, and Python for the sittings' runner.
QUORVEL_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev python3
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream file dpkg-dev
  xvfb x11-utils libgl1-mesa-dri libglx-mesa0
)

# Only the checks of .ci/run need these.
QUORVEL_CI_PACKAGES=(
  clang-format-14 lintian
)

# quorvel_install_missing PACKAGE...: installs those not installed yet, with
# apt-get as root or through sudo; without either, says what to run as root.
quorvel_install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root, then run this again:" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    sudo="sudo"
  fi
  echo "Installing missing packages: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

quorvel_jobs() { nproc 2>/dev/null || echo 2; }
