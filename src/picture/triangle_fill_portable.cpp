// The triangle filler for processors without SSE2: plain and slow, pixel by
// pixel, with the same coverage rule and sampling (edge functions in double,
// attributes in perspective, bilinear weights to 1/256).
#include <algorithm>
#include <cmath>

#include "picture/pixel_math.h"
#include "picture/triangle_fill.h"

#ifndef QUORVEL_X86

namespace compositor {

namespace {

std::uint32_t Ch(std::uint32_t p, int i) {
    return (p >> (8 * i)) & 0xffu;
}

// The % operator keeps the sign of i, so a negative remainder is lifted by n: with n = 8, -1 gives
// 7 and -9 gives 7 too. n must be above 0.
int Wrap(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

std::uint32_t Tap(const ConstPixels& src, int x, int y, Edges edges) {
    if (edges == Edges::Repeat) {
        x = Wrap(x, src.width);
        y = Wrap(y, src.height);
    } else {
        x = std::clamp(x, 0, src.width - 1);
        y = std::clamp(y, 0, src.height - 1);
    }
    return src.data[static_cast<long>(y) * src.stride + x];
}

std::uint32_t SampleAt(const ConstPixels& src, double u, double v, Sampling sampling, Edges edges) {
    if (sampling == Sampling::Nearest) {
        // Floor, not a bare cast, which would round towards zero: u = -0.3 is pixel -1, the
        // source's last column under Repeat.
        return Tap(src, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), edges);
    }
    // Pixel centres lie at +0.5, so the shift makes whole numbers fall on centres: u = 2.0 gives
    // fu = 1.5, x0 = 1 and fx = 128, an even mix of columns 1 and 2.
    const double fu = u - 0.5, fv = v - 0.5;
    const int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
    const std::uint32_t fx = static_cast<std::uint32_t>((fu - x0) * 256.0) & 255;
    const std::uint32_t fy = static_cast<std::uint32_t>((fv - y0) * 256.0) & 255;
    const std::uint32_t t[4] = {Tap(src, x0, y0, edges), Tap(src, x0 + 1, y0, edges),
                                Tap(src, x0, y0 + 1, edges), Tap(src, x0 + 1, y0 + 1, edges)};
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t top = Ch(t[0], i) * (256 - fx) + Ch(t[1], i) * fx;
        const std::uint32_t bottom = Ch(t[2], i) * (256 - fx) + Ch(t[3], i) * fx;
        // The four weights sum to 65536 and 32768 rounds to nearest, so a channel stays within 255
        // and cannot spill into the next one.
        out |= ((top * (256 - fy) + bottom * fy + 32768) >> 16) << (8 * i);
    }
    return out;
}

// Twice the signed area of a, b and (x, y): 0 on the line through a and b, with the sign telling
// the side.
double EdgeAt(const FillVertex& a, const FillVertex& b, double x, double y) {
    return (static_cast<double>(b.x) - a.x) * (y - a.y) -
           (static_cast<double>(b.y) - a.y) * (x - a.x);
}

// Top-left rule for a counter-clockwise (in y-down terms, positive area) triangle.
bool TopLeft(const FillVertex& a, const FillVertex& b) {
    // For corners (0,0), (4,0), (0,4), the top edge (dy = 0, dx = 4) and the left one running back
    // up (dy = -4) keep centres lying on them; the slanted one (dy = 4) does not.
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return dy < 0.0 || (dy == 0.0 && dx > 0.0);
}

}  // namespace

void FillTriangle(const Pixels& dst, const ClipRect& clip, const FillVertex& a0,
                  const FillVertex& b0, const FillVertex& c0, const ConstPixels& src,
                  Sampling sampling, Edges edges, Blend blend) {
    // An empty source would leave Wrap dividing by zero and clamp with its bounds reversed.
    if (src.width <= 0 || src.height <= 0) return;
    FillVertex a = a0, b = b0, c = c0;
    double area = EdgeAt(a, b, c.x, c.y);
    if (!std::isfinite(area) || area == 0.0) return;
    // Swapping two whole corners turns the winding and keeps each corner's attributes with its
    // position; inside is then where all three edge values are positive.
    if (area < 0.0) {
        std::swap(b, c);
        area = -area;
    }
    const int x0 = std::max({clip.x0, 0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x})))});
    const int x1 =
        std::min({clip.x1, dst.width, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1});
    const int y0 = std::max({clip.y0, 0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y})))});
    const int y1 =
        std::min({clip.y1, dst.height, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1});
    const bool tl_ab = TopLeft(a, b), tl_bc = TopLeft(b, c), tl_ca = TopLeft(c, a);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Each value belongs to the corner opposite its edge, and the three sum to area, so
            // they serve both as coverage test and as weights.
            const double wa = EdgeAt(b, c, px, py), wb = EdgeAt(c, a, px, py),
                         wc = EdgeAt(a, b, px, py);
            if (wa < 0 || wb < 0 || wc < 0) continue;
            if ((wa == 0 && !tl_bc) || (wb == 0 && !tl_ca) || (wc == 0 && !tl_ab)) continue;
            // Weighting by q and dividing by the sum gives perspective: halfway between q = 1, u =
            // 0 and q = 0.5, u = 90, the result is 0.25 * 90 / 0.75 = 30, not 45.
            const double la = wa / area * a.q, lb = wb / area * b.q, lc = wc / area * c.q;
            const double q = la + lb + lc;
            // Written as a negation so that a NaN is skipped too.
            if (!(q > 0.0)) continue;
            auto mix = [&](float FillVertex::*f) {
                return (la * (a.*f) + lb * (b.*f) + lc * (c.*f)) / q;
            };
            const std::uint32_t s =
                SampleAt(src, mix(&FillVertex::u), mix(&FillVertex::v), sampling, edges);
            const auto byte = [](double v) {
                return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
            };
            const Tint tint{byte(mix(&FillVertex::r)), byte(mix(&FillVertex::g)),
                            byte(mix(&FillVertex::b)), byte(mix(&FillVertex::a))};
            std::uint32_t* d = dst.data + static_cast<long>(y) * dst.stride + x;
            // The sample is blended as a one-pixel picture, so tint and blend mode follow the
            // compositor's own Blit.
            Blit(Pixels{d, 1, 1, 1}, 0, 0, ConstPixels{&s, 1, 1, 1}, 0, 0, 1, 1, blend, tint,
                 Path::Scalar);
        }
    }
}

}  // namespace compositor

#endif  // not QUORVEL_X86
