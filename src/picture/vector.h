// The portable vector layer every pixel loop of the picture is written over:
// GCC and clang vector extensions (vector_size, __builtin_shufflevector,
// __builtin_convertvector), which the compilers turn into SSE2 or AVX2 on
// x86-64, NEON on arm64 and SIMD128 on wasm. A loop is written once, in a
// file ending in -inl.h, and built for each target (for_each_target.h):
//
//   Portable  16 bytes, vector extensions alone: what arm64 and wasm build,
//             and on x86-64 a path of its own the tests can force;
//   Sse2      16 bytes on x86-64, where a few operations the compiler would
//             spell out lane by lane (saturating adds, packs, pair products,
//             float minimum and maximum) are the one instruction that does
//             exactly the same (vector-inl.h);
//   Avx2      32 bytes on x86-64, every function built for AVX2 and chosen at
//             run time.
//
// Every operation is exact integer arithmetic or one IEEE-754 single rounding
// (no approximate reciprocals, no fused multiply-adds: the build keeps
// contraction off), and conversions are clamped into range first, so every
// target gives the same bytes. A 32-byte vector works in two 16-byte blocks
// wherever lanes are paired or moved (widening, packing), as AVX2's
// instructions do; the loops rely only on that.
#pragma once

#define QUORVEL_VECTOR_LAYER 1

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#define QUORVEL_X86 1
// Every function defined between these two is built for AVX2: a file of
// loops (a "-inl.h") is included there once more, in a namespace of its own.
#if defined(__clang__)
#define QUORVEL_BEGIN_AVX2 \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define QUORVEL_END_AVX2 _Pragma("clang attribute pop")
#else
#define QUORVEL_BEGIN_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define QUORVEL_END_AVX2 _Pragma("GCC pop_options")
#endif
#endif

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the pixel loops take a pixel's bytes as b, g, r, a in memory");

// Inlined into its caller whatever the optimiser thinks: the vector helpers
// must take the caller's instruction set (AVX2 entry points).
#define QUORVEL_INLINE __attribute__((always_inline)) inline

namespace compositor::vec {

struct Portable {
    static constexpr int kBytes = 16;
};
#ifdef QUORVEL_X86
struct Sse2 {
    static constexpr int kBytes = 16;
};
struct Avx2 {
    static constexpr int kBytes = 32;
};
#endif

template <typename E, int kBytes>
using Vec __attribute__((vector_size(kBytes))) = E;

// The vectors of a tag: bytes, 16- and 32-bit lanes, and floats.
template <typename T>
using U8 = Vec<std::uint8_t, T::kBytes>;
template <typename T>
using U16 = Vec<std::uint16_t, T::kBytes>;
template <typename T>
using I16 = Vec<std::int16_t, T::kBytes>;
template <typename T>
using U32 = Vec<std::uint32_t, T::kBytes>;
template <typename T>
using I32 = Vec<std::int32_t, T::kBytes>;
template <typename T>
using F32 = Vec<float, T::kBytes>;

template <typename V>
using Element = std::remove_reference_t<decltype(V{}[0])>;

namespace detail {
// Lane i of a widening: within each 16-byte block (`block` lanes: 16 bytes,
// or 8 16-bit lanes), the low (or high) half of the first vector's lanes,
// each followed by the same lane of the second (zeros, to widen).
constexpr int WidenIndex(int i, int lanes, int high, int block = 16) {
    const int source = (i / block) * block + high * (block / 2) + (i % block) / 2;
    return i % 2 ? lanes + source : source;
}
// Lane i of a pack: within each 16-byte block, the low halves of the first
// vector's lanes twice as wide (the low bytes of eight 16-bit lanes, or the
// low words of four 32-bit ones), then those of the second.
constexpr int PackIndex(int i, int lanes, int block = 16) {
    const int start = (i / block) * block, j = i % block;
    return j < block / 2 ? start + 2 * j : lanes + start + 2 * (j - block / 2);
}
// Lane i of the pixels of each 16-byte block (e0 e1 o0 o1) put in pairs
// (e0 o0 e1 o1).
constexpr int EvenOddIndex(int i) {
    const int j = i % 4;
    return (i / 4) * 4 + (j == 1 ? 2 : j == 2 ? 1 : j);
}
}  // namespace detail

}  // namespace compositor::vec
