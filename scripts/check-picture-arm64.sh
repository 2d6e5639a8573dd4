#!/usr/bin/env bash
# Builds the picture library (src/picture, with the game's maths in
# src/maths) and its tests for arm64, statically, with Debian's
# aarch64-linux-gnu-g++, and runs them under qemu-aarch64-static: every path
# there (the scalar reference and the portable vector loops, which become
# NEON) must draw the bytes the tests pin, the same as on x86-64.
#
#   scripts/check-picture-arm64.sh                 # build in build-arm64-picture/, run
#   scripts/check-picture-arm64.sh --gtest_filter=PicturePaths.*
#
# Needs g++-aarch64-linux-gnu, qemu-user-static and googletest (its sources,
# /usr/src/googletest, build for any target). Arguments go to the tests.
# CXX, RUN and OUT choose another compiler, runner and folder: with
# CXX=clang++ RUN= OUT=build-clang-picture the same tests build with clang
# for this machine and run here.
set -euo pipefail
cd "$(dirname "$0")/.."
CXX=${CXX:-aarch64-linux-gnu-g++}
RUN=${RUN-qemu-aarch64-static}
OUT=${OUT:-build-arm64-picture}
GTEST=/usr/src/googletest/googletest
for tool in "$CXX" ${RUN}; do
    command -v "$tool" >/dev/null || { echo "check-picture-arm64: $tool is missing" >&2; exit 2; }
done
[ -d "$GTEST/src" ] || { echo "check-picture-arm64: $GTEST is missing (googletest)" >&2; exit 2; }
mkdir -p "$OUT"

# As the game's own build: C++20, contraction into fused multiply-adds off.
common=(-std=c++20 -O2 -ffp-contract=off -pthread)
gtest_flags=("${common[@]}" -I"$GTEST/include" -I"$GTEST")
ours=("${common[@]}" -Wall -Wextra -Wshadow -Werror -Isrc -I"$GTEST/include")
sources=(src/maths/*.cpp src/picture/*.cpp tests/compositor_test.cpp tests/triangle_fill_test.cpp
         tests/picture_paths_test.cpp)

# GoogleTest once; then each of ours, four at a time.
[ -f "$OUT/gtest-all.o" ] || "$CXX" "${gtest_flags[@]}" -c "$GTEST/src/gtest-all.cc" -o "$OUT/gtest-all.o"
[ -f "$OUT/gtest_main.o" ] || "$CXX" "${gtest_flags[@]}" -c "$GTEST/src/gtest_main.cc" -o "$OUT/gtest_main.o"
objects=() pids=() failed=0
for f in "${sources[@]}"; do
    objects+=("$OUT/$(echo "$f" | tr / _).o")
    "$CXX" "${ours[@]}" -c "$f" -o "${objects[-1]}" &
    pids+=($!)
    if [ "${#pids[@]}" -ge 4 ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || { echo "check-picture-arm64: the build failed" >&2; exit 1; }
"$CXX" "${common[@]}" -static "${objects[@]}" "$OUT/gtest-all.o" "$OUT/gtest_main.o" -o "$OUT/picture_tests"
echo "check-picture-arm64: $(file -b "$OUT/picture_tests" | cut -d, -f1-2)"
${RUN} "$OUT/picture_tests" "$@"
