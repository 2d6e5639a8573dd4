#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# release build, then the same tests under AddressSanitizer and UBSan, then
# every file reader fuzzed for a bounded time (QUORVEL_FUZZ_SECONDS each).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quorvel_install_missing "${QUORVEL_PLAY_PACKAGES[@]}" "${QUORVEL_TEST_PACKAGES[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(quorvel_jobs)"
werror=()
[ "${CI:-}" = "true" ] && werror=(-DQUORVEL_WERROR=ON)

cmake --preset release "${werror[@]}"
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset asan "${werror[@]}"
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# Warnings are held to the gcc builds above; clang builds the fuzzers only.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
fuzz/run.sh "${QUORVEL_FUZZ_SECONDS:-30}"
