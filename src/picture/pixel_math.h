// The per-pixel maths the picture code shares (the compositor and
// the triangle filler): the rounded products, the tint, the blend modes, and
// a row of source pixels tinted and blended in each instruction set. Every
// path gives the scalar path's bytes.
#pragma once

#include <algorithm>
#include <cstdint>

#include "picture/compositor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUORVEL_X86 1
#endif

namespace compositor {

// Channel multipliers of a tint in pixel order (b, g, r, a).
struct Factors {
    std::uint32_t k[4];
};

inline Factors FactorsOf(Tint t) {
    return {{Mul255(t.b, t.a), Mul255(t.g, t.a), Mul255(t.r, t.a), t.a}};
}

inline std::uint32_t Channel(std::uint32_t p, int i) {
    return (p >> (8 * i)) & 0xffu;
}

// ---- scalar: the reference every other path matches byte for byte ----------------

inline std::uint32_t TintPixel(std::uint32_t s, const Factors& f) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= Mul255(Channel(s, i), f.k[i]) << (8 * i);
    return out;
}

inline std::uint32_t OverPixel(std::uint32_t d, std::uint32_t s) {
    const std::uint32_t keep = 255 - Channel(s, 3);
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        out |= std::min(255u, Channel(s, i) + Mul255(Channel(d, i), keep)) << (8 * i);
    }
    return out;
}

inline std::uint32_t AddPixel(std::uint32_t d, std::uint32_t s) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= std::min(255u, Channel(s, i) + Channel(d, i)) << (8 * i);
    return out;
}

inline std::uint32_t BlendPixel(std::uint32_t d, std::uint32_t s, Blend blend) {
    switch (blend) {
        case Blend::Over:
            return OverPixel(d, s);
        case Blend::Add:
            return AddPixel(d, s);
        default:
            return s | 0xff000000u;
    }
}

inline void RowScalar(std::uint32_t* d, const std::uint32_t* s, int n, Blend blend, bool tinted,
                      const Factors& f) {
    for (int x = 0; x < n; ++x) d[x] = BlendPixel(d[x], tinted ? TintPixel(s[x], f) : s[x], blend);
}

#ifdef QUORVEL_X86

// ---- SSE2: four pixels at a time, as two halves of 16-bit channels ----------------

inline __m128i Mul255Sse2(__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i AlphaSse2(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i TintSse2(__m128i s, __m128i k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Mul255Sse2(_mm_unpacklo_epi8(s, zero), k);
    const __m128i hi = Mul255Sse2(_mm_unpackhi_epi8(s, zero), k);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i OverSse2(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i s_lo = _mm_unpacklo_epi8(s, zero);
    const __m128i s_hi = _mm_unpackhi_epi8(s, zero);
    const __m128i d_lo =
        Mul255Sse2(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, AlphaSse2(s_lo)));
    const __m128i d_hi =
        Mul255Sse2(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, AlphaSse2(s_hi)));
    return _mm_packus_epi16(_mm_add_epi16(s_lo, d_lo), _mm_add_epi16(s_hi, d_hi));
}

inline void RowSse2(std::uint32_t* d, const std::uint32_t* s, int n, Blend blend, bool tinted,
                    const Factors& f) {
    if (blend == Blend::Copy) return RowScalar(d, s, n, blend, tinted, f);  // rare: opaque pictures
    const __m128i k =
        _mm_setr_epi16(f.k[0], f.k[1], f.k[2], f.k[3], f.k[0], f.k[1], f.k[2], f.k[3]);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        if (tinted) src = TintSse2(src, k);
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i out = blend == Blend::Over ? OverSse2(dst, src) : _mm_adds_epu8(dst, src);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
    RowScalar(d + x, s + x, n - x, blend, tinted, f);
}

// ---- AVX2: eight pixels at a time; every step stays within its 128-bit lane ------

inline __attribute__((target("avx2"))) __m256i Mul255Avx2(__m256i x, __m256i y) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

inline __attribute__((target("avx2"))) __m256i AlphaAvx2(__m256i wide) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

inline __attribute__((target("avx2"))) void RowAvx2(std::uint32_t* d, const std::uint32_t* s, int n,
                                                    Blend blend, bool tinted, const Factors& f) {
    if (blend == Blend::Copy) return RowScalar(d, s, n, blend, tinted, f);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i k =
        _mm256_setr_epi16(f.k[0], f.k[1], f.k[2], f.k[3], f.k[0], f.k[1], f.k[2], f.k[3], f.k[0],
                          f.k[1], f.k[2], f.k[3], f.k[0], f.k[1], f.k[2], f.k[3]);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if (tinted) {
            src = _mm256_packus_epi16(Mul255Avx2(_mm256_unpacklo_epi8(src, zero), k),
                                      Mul255Avx2(_mm256_unpackhi_epi8(src, zero), k));
        }
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        __m256i out;
        if (blend == Blend::Over) {
            const __m256i s_lo = _mm256_unpacklo_epi8(src, zero);
            const __m256i s_hi = _mm256_unpackhi_epi8(src, zero);
            const __m256i d_lo = Mul255Avx2(_mm256_unpacklo_epi8(dst, zero),
                                            _mm256_sub_epi16(full, AlphaAvx2(s_lo)));
            const __m256i d_hi = Mul255Avx2(_mm256_unpackhi_epi8(dst, zero),
                                            _mm256_sub_epi16(full, AlphaAvx2(s_hi)));
            out = _mm256_packus_epi16(_mm256_add_epi16(s_lo, d_lo), _mm256_add_epi16(s_hi, d_hi));
        } else {
            out = _mm256_adds_epu8(dst, src);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
    }
    RowSse2(d + x, s + x, n - x, blend, tinted, f);
}

#endif

using RowFunction = void (*)(std::uint32_t*, const std::uint32_t*, int, Blend, bool,
                             const Factors&);

inline RowFunction RowFor(Path path) {
    if (path == Path::Best) path = BestPath();
#ifdef QUORVEL_X86
    if (path == Path::Avx2 && BestPath() == Path::Avx2) return RowAvx2;
    if (path == Path::Sse2 || path == Path::Avx2) return RowSse2;
#endif
    return RowScalar;
}

}  // namespace compositor
