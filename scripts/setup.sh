#!/usr/bin/env bash
# Installs the Debian packages a command needs, if any is missing. Sourced by
# play.sh (building and playing), test.sh (also every test tool) and .ci/run
# (also the checks of formatting and of the package).
set -euo pipefail

# Building the game and playing it.
# fontconfig (the tools, not only the library) keeps the system's font
# cache: without it every user's first start writes one under ~/.cache.
# libasound2-dev lets the platform keep ALSA's own messages off the terminal.
# fonts-dejavu-core is the face of the screens' English lines (a "." that is
# a full stop; assets/font_list.h).
QUORVEL_PLAY_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libasound2-dev
  libvorbis-dev libogg-dev libpng-dev libfontconfig-dev libfreetype-dev
  fontconfig fonts-ipafont-gothic fonts-dejavu-core
)

# Every test: GoogleTest and Benchmark, clang with libFuzzer for the file
# readers' fuzzers and the clang build, the validators of what is installed,
# a private X server with Mesa for the tests in a real window, Python for the
# sittings' runner, and the arm64 build: the cross compiler, qemu to run its
# programs, and GoogleTest's sources to build it for arm64.
QUORVEL_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev python3
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream file dpkg-dev
  xvfb x11-utils libgl1-mesa-dri libglx-mesa0
  g++-aarch64-linux-gnu qemu-user-static googletest
)

# Only the checks of .ci/run need these.
QUORVEL_CI_PACKAGES=(
  clang-format-14 lintian
)

# The Windows build (scripts/windows-check.sh): scripts/windows-deps.sh
# cross-builds the libraries from Debian's sources (dpkg-dev unpacks them,
# autotools regenerates their configure scripts as Debian does) with
# MinGW-w64's posix-thread compilers; GoogleTest's sources are built for
# Windows too; NSIS makes the installer.
QUORVEL_WINDOWS_PACKAGES=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  dpkg-dev autoconf automake libtool make pkg-config cmake googletest nsis
)

# The web build (scripts/web-deps.sh, the `web` preset): Debian's emscripten
# builds the libraries from Debian's sources (dpkg-dev, autotools) and the
# game; node runs the headless driver's tests.
QUORVEL_WEB_PACKAGES=(
  emscripten nodejs dpkg-dev autoconf automake libtool make pkg-config cmake
)
# ctest --preset web: the page in a headless browser, served by Python.
QUORVEL_WEB_TEST_PACKAGES=(
  chromium python3
)

# Running the Windows programs here: Wine in a private X server, the
# Japanese font the smoke test draws with, and what the test of the game
# under Wine presses keys and reads the screen with.
QUORVEL_WINDOWS_TEST_PACKAGES=(
  wine wine64 xvfb fonts-ipafont-gothic xdotool x11-apps netpbm
)

# quorvel_install_missing PACKAGE...: installs those not installed yet, with
# apt-get as root or through sudo; without either, says what to run as root.
# apt's and dpkg's own output goes to a log, shown only when the install
# fails; the terminal gets one line a stage.
quorvel_install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # sudo keeps only a few variables of the caller's: the front end goes
  # through it as an argument, so that debconf never asks anything.
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o Dpkg::Use-Pty=0)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root, then run this again:" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    apt=(sudo "${apt[@]}")
  fi
  local log
  log="$(mktemp "${TMPDIR:-/tmp}/quorvel-apt.XXXXXX.log")"
  echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
  if ! "${apt[@]}" update >"$log" 2>&1; then
    quorvel_apt_failed "$log" "apt-get update"
    return 1
  fi
  # What is to be fetched: one line a package file, its size third.
  local uris count=0 bytes=0
  uris="$("${apt[@]}" install --no-install-recommends --print-uris "${missing[@]}" 2>>"$log")" || {
    quorvel_apt_failed "$log" "apt-get install"
    return 1
  }
  while read -r _ _ size _; do
    count=$((count + 1))
    bytes=$((bytes + size))
  done < <(grep "^'" <<<"$uris" || true)
  echo "  downloading $count packages ($(((bytes + 524288) / 1048576)) MB)..."
  if ! "${apt[@]}" install --no-install-recommends --download-only "${missing[@]}" >>"$log" 2>&1; then
    quorvel_apt_failed "$log" "the download"
    return 1
  fi
  echo "  installing..."
  if ! "${apt[@]}" install --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
    quorvel_apt_failed "$log" "the install"
    return 1
  fi
  rm -f "$log"
  echo "  done"
}

# quorvel_apt_failed LOG WHAT: the end of apt's own output, and where the rest is.
quorvel_apt_failed() {
  echo "$2 failed; the last lines of its output (all of it in $1):" >&2
  tail -n 20 "$1" >&2
}

quorvel_jobs() { nproc 2>/dev/null || echo 2; }
