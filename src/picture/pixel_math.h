// The per-pixel maths the picture code shares (the compositor and the
// triangle filler): the rounded products, the tint, the blend modes, written
// plainly, pixel by pixel. This is the scalar reference: the vector loops
// (blend_rows-inl.h, over the vector layer) give its bytes on every target.
#pragma once

#include <algorithm>
#include <cstdint>

#include "picture/compositor.h"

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

// The four taps weighed across to 1/128 (fx) and down (fy): the top-left and
// top-right ones in the low and high half of `top`, the bottom ones in
// `bottom`. Every step is an exact integer (the whole at most 255 * 128 *
// 128), so any order of the sums gives these bytes.
inline std::uint32_t BilinearScalar(std::uint64_t top, std::uint64_t bottom, std::uint32_t fx,
                                    std::uint32_t fy) {
    const auto tap = [](std::uint64_t pair, int right, int channel) {
        return Channel(static_cast<std::uint32_t>(pair >> (32 * right)), channel);
    };
    std::uint32_t pixel = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const std::uint32_t upper = tap(top, 0, channel) * (128 - fx) + tap(top, 1, channel) * fx;
        const std::uint32_t lower =
            tap(bottom, 0, channel) * (128 - fx) + tap(bottom, 1, channel) * fx;
        pixel |= ((upper * (128 - fy) + lower * fy + 8192) >> 14) << (8 * channel);
    }
    return pixel;
}

// Two pixels side by side as BilinearScalar takes them.
inline std::uint64_t TapPair(std::uint32_t left, std::uint32_t right) {
    return left | static_cast<std::uint64_t>(right) << 32;
}

// The compositor's bilinear samples of n 16.16 points from (u, v) on by
// (du, dv), pixel by pixel (SamplePoints in compositor.cpp).
using PointsFunction = void (*)(const ConstPixels&, long long u, long long du, long long v,
                                long long dv, int n, std::uint32_t* out);

// A path as it runs here: Best resolved, and one this processor does not run
// brought down to the widest it does.
Path Resolve(Path path);

// A row of source pixels tinted and blended onto the picture, in a path's loops.
using RowFunction = void (*)(std::uint32_t*, const std::uint32_t*, int, Blend, bool,
                             const Factors&);
RowFunction RowFor(Path path);

}  // namespace compositor
