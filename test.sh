#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# release build, then the same tests under AddressSanitizer and UBSan, the
# headless driver for arm64 under qemu, everything with clang, then every
# file reader fuzzed for a bounded time (QUORVEL_FUZZ_SECONDS each).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quorvel_install_missing "${QUORVEL_PLAY_PACKAGES[@]}" "${QUORVEL_TEST_PACKAGES[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(quorvel_jobs)"
werror=()
[ "${CI:-}" = "true" ] && werror=(-DQUORVEL_WERROR=ON)

# One preset of CMakePresets.json: configured, built, every test of it run.
build_and_test() {
  cmake --preset "$1" "${werror[@]}"
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

build_and_test release
build_and_test asan
# quorvel-sim on the bare backend for arm64, cross-built (the asset generator
# built for this machine) and tested under qemu-aarch64-static: every golden
# run, with the same digests and thumbnails, and the unit tests that run on
# any backend.
build_and_test arm64
# Everything again with clang++-14, and every test.
build_and_test clang

# The fuzzers: clang with libFuzzer, ASan and UBSan.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
fuzz/run.sh "${QUORVEL_FUZZ_SECONDS:-30}"
