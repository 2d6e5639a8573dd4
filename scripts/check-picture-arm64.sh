#!/usr/bin/env bash
# Builds the picture library (src/picture, with the game's maths in
# src/maths) and its tests for arm64, statically, with Debian's
# aarch64-linux-gnu-g++, and runs them under qemu-aarch64-static: every path
# there (the scalar reference and the portable vector loops, which become
# NEON) must draw the bytes the tests pin, the same as on x86-64.
#
#   scripts/check-picture-arm64.sh                 # build in build-arm64-picture/, run
#   scripts/check-picture-arm64.sh --gtest_filter=PicturePaths.*
#   TARGET=wasm scripts/check-picture-arm64.sh     # the same for wasm SIMD128 (emscripten, node)
#   TARGET=clang scripts/check-picture-arm64.sh    # clang for this machine
#
# Needs g++-aarch64-linux-gnu and qemu-user-static (wasm: emscripten;
# clang: clang) and googletest, whose sources (/usr/src/googletest) build
# for any target. Arguments go to the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGET=${TARGET:-arm64}
OUT=build-$TARGET-picture
GTEST=/usr/src/googletest/googletest
# As the game's own build: C++20, contraction into fused multiply-adds off.
common=(-std=c++20 -O2 -ffp-contract=off)
case "$TARGET" in
    arm64) CXX=aarch64-linux-gnu-g++ RUN=(qemu-aarch64-static) link=(-static -pthread) ;;
    wasm)
        CXX=em++ RUN=(node) common+=(-msimd128)
        # Linked at -O0: Debian's emscripten lacks the JavaScript optimiser's
        # module (acorn); the objects are optimised already.
        link=(-O0 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0) ;;
    clang) CXX=clang++ RUN=() link=(-pthread) ;;
    *) echo "check-picture-arm64: TARGET is arm64, wasm or clang" >&2; exit 2 ;;
esac
for tool in "$CXX" "${RUN[@]}"; do
    command -v "$tool" >/dev/null || { echo "check-picture-arm64: $tool is missing" >&2; exit 2; }
done
[ -d "$GTEST/src" ] || { echo "check-picture-arm64: $GTEST is missing (googletest)" >&2; exit 2; }
mkdir -p "$OUT"

gtest_flags=("${common[@]}" -I"$GTEST/include" -I"$GTEST")
ours=("${common[@]}" -Wall -Wextra -Wshadow -Werror -Isrc -I"$GTEST/include")
sources=(src/maths/*.cpp src/picture/*.cpp tests/compositor_test.cpp tests/triangle_fill_test.cpp
         tests/picture_paths_test.cpp tests/window_enlarge_test.cpp)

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
program=$OUT/picture_tests
[ "$TARGET" = wasm ] && program=$OUT/picture_tests.js
# (A static GoogleTest warns of getaddrinfo, which only its streaming output uses.)
"$CXX" "${common[@]}" "${objects[@]}" "$OUT/gtest-all.o" "$OUT/gtest_main.o" "${link[@]}" \
    -o "$program" 2> >(grep -v 'getaddrinfo\|gtest-all.cc:' >&2)
echo "check-picture-arm64: $TARGET, $("$CXX" --version | head -1)"
"${RUN[@]}" "$program" "$@"
