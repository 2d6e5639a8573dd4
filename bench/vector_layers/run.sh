#!/usr/bin/env bash
# Builds densest_pass_layers.cpp beside this file against this tree's
# picture library and times the ways of writing the rows once (Debian's
# libsimde-dev, libhwy-dev and libbenchmark-dev). Each build times what it
# was built for:
#   plain          the tree's loops on each path, SIMDe native (SSE2), scalar
#   simde-portable SIMDe with SIMDE_NO_NATIVE
#   hwy-sse4       Highway's static SSE4 target (-march=x86-64-v2 -maes -mpclmul)
#   hwy-avx2       Highway's static AVX2 target (-march=x86-64-v3 -maes -mpclmul)
#   bench/vector_layers/run.sh [--benchmark_repetitions=5 ...]
#   CXX=clang++ bench/vector_layers/run.sh     # the same built with clang
set -euo pipefail
cd "$(dirname "$0")/../.."
CXX=${CXX:-g++}
OUT=build-vector-layers-$(basename "$CXX")
mkdir -p "$OUT"
flags=(-std=c++20 -O2 -ffp-contract=off -Isrc)
objects=()
for f in src/maths/*.cpp src/picture/*.cpp; do
    objects+=("$OUT/$(basename "$f").o")
    "$CXX" "${flags[@]}" -c "$f" -o "${objects[-1]}"
done
build() {
    local name=$1
    shift
    "$CXX" "${flags[@]}" "$@" bench/vector_layers/densest_pass_layers.cpp "${objects[@]}" \
        -lbenchmark -lpthread -o "$OUT/$name"
}
build plain
build simde-portable -DSIMDE_NO_NATIVE
build hwy-sse4 -march=x86-64-v2 -maes -mpclmul
build hwy-avx2 -march=x86-64-v3 -maes -mpclmul
"$OUT/plain" --benchmark_filter='scalar|vector_extensions|simde' "$@"
"$OUT/simde-portable" --benchmark_filter='simde' "$@"
"$OUT/hwy-sse4" --benchmark_filter='highway' "$@"
"$OUT/hwy-avx2" --benchmark_filter='highway' "$@"
