// The triangle filler against a plain per-pixel reference (edge functions
// with the top-left rule, barycentric attributes in double, textbook
// sampling, and the compositor's own Blit for the tint and blend), over
// random triangles, sources and modes; then the cases where a fault would
// show first: shared edges, every edge of the clip, far repeats, and input
// that must draw nothing.
#include "picture/triangle_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using compositor::Blend;
using compositor::ClipRect;
using compositor::ConstPixels;
using compositor::Edges;
using compositor::FillTriangle;
using compositor::FillVertex;
using compositor::Pixels;
using compositor::Sampling;

// A picture inside a guard band of 6 pixels: the band is part of every
// comparison, so a write outside the picture shows.
struct Picture {
    static constexpr int kGuard = 6;
    int width, height;
    std::vector<std::uint32_t> all;
    Picture(int w, int h, std::uint32_t fill)
        : width(w),
          height(h),
          all(static_cast<std::size_t>((w + 2 * kGuard) * (h + 2 * kGuard)), fill) {}
    int Stride() const { return width + 2 * kGuard; }
    std::uint32_t& At(int x, int y) {
        return all[static_cast<std::size_t>((y + kGuard) * Stride() + x + kGuard)];
    }
    Pixels View() { return {&At(0, 0), width, height, Stride()}; }
};

struct Source {
    int width, height, stride;
    std::vector<std::uint32_t> px;
    std::uint32_t At(long long x, long long y) const {
        return px[static_cast<std::size_t>(y * stride + x)];
    }
    ConstPixels View() const { return {px.data(), width, height, stride}; }
};

double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// Whether the pixel centre (px, py) lies in the triangle: inside every edge,
// or on an edge that is a top edge (flat, the inside below it) or a left
// edge (the inside to its right). Exact: the corners lie on a 1/16 grid.
bool Covers(const FillVertex* v[3], double px, double py) {
    const double area =
        Cross(v[1]->x - v[0]->x, v[1]->y - v[0]->y, v[2]->x - v[0]->x, v[2]->y - v[0]->y);
    if (area == 0) return false;
    for (int i = 0; i < 3; ++i) {
        const FillVertex& p = *v[i];
        const FillVertex& q = *v[(i + 1) % 3];
        const double ex = q.x - p.x, ey = q.y - p.y;
        const double side = Cross(ex, ey, px - p.x, py - p.y) * area;
        if (side > 0) continue;
        if (side < 0) return false;
        const bool left = ey != 0 && Cross(ex, ey, 1, 0) * area > 0;
        const bool top = ey == 0 && Cross(ex, ey, 0, 1) * area > 0;
        if (!left && !top) return false;
    }
    return true;
}

long long Wrap(long long i, int n, Edges edges) {
    if (edges == Edges::Clamp) return std::clamp<long long>(i, 0, n - 1);
    return ((i % n) + n) % n;
}

// The source pixels a nearest sample at u may read: floor(u), and its
// neighbour too when u lies within 1/1000 of a texel of their border (the
// filler works in float there, and may honestly land on either side).
std::vector<long long> NearestTexels(double u) {
    const double f = std::floor(u);
    if (u - f < 1e-3) return {static_cast<long long>(f), static_cast<long long>(f) - 1};
    if (f + 1 - u < 1e-3) return {static_cast<long long>(f), static_cast<long long>(f) + 1};
    return {static_cast<long long>(f)};
}

// The four taps around (u - 0.5, v - 0.5) weighed in double, each channel rounded.
std::uint32_t BilinearSample(const Source& s, double u, double v, Edges edges) {
    const double px = u - 0.5, py = v - 0.5;
    const double x0 = std::floor(px), y0 = std::floor(py);
    const double fx = px - x0, fy = py - y0;
    const auto ix = static_cast<long long>(x0), iy = static_cast<long long>(y0);
    const std::uint32_t taps[4] = {
        s.At(Wrap(ix, s.width, edges), Wrap(iy, s.height, edges)),
        s.At(Wrap(ix + 1, s.width, edges), Wrap(iy, s.height, edges)),
        s.At(Wrap(ix, s.width, edges), Wrap(iy + 1, s.height, edges)),
        s.At(Wrap(ix + 1, s.width, edges), Wrap(iy + 1, s.height, edges)),
    };
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    std::uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += weights[k] * ((taps[k] >> (8 * ch)) & 255);
        out |= static_cast<std::uint32_t>(std::lround(sum)) << (8 * ch);
    }
    return out;
}

// The bytes a colour may round to: the nearest, and the other one too when
// the colour lies within 1/1000 of a half (float may round it either way).
std::vector<std::uint8_t> ColourBytes(double c) {
    c = std::clamp(c, 0.0, 255.0);
    const auto nearest = static_cast<std::uint8_t>(std::lround(c));
    if (std::fabs(c - std::floor(c) - 0.5) >= 1e-3) return {nearest};
    return {static_cast<std::uint8_t>(std::floor(c)), static_cast<std::uint8_t>(std::ceil(c))};
}

// A source pixel tinted and blended onto `d` by the compositor's own Blit.
std::uint32_t Blended(std::uint32_t d, std::uint32_t s, compositor::Tint tint, Blend blend) {
    compositor::Blit(Pixels{&d, 1, 1, 1}, 0, 0, ConstPixels{&s, 1, 1, 1}, 0, 0, 1, 1, blend, tint,
                     compositor::Path::Scalar);
    return d;
}

int ChannelGap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int ch = 0; ch < 4; ++ch) {
        gap = std::max(gap, std::abs(static_cast<int>((a >> (8 * ch)) & 255) -
                                     static_cast<int>((b >> (8 * ch)) & 255)));
    }
    return gap;
}

// What the reference allows at one covered pixel: the pixel as it comes out
// for each texel a nearest sample and each byte a colour may honestly take.
std::vector<std::uint32_t> ReferencePixels(const FillVertex* v[3], const Source& src,
                                           Sampling sampling, Edges edges, Blend blend,
                                           std::uint32_t before, double px, double py) {
    // Barycentric weights, each times its corner's q: u = sum(l q u) / sum(l q).
    const double area =
        Cross(v[1]->x - v[0]->x, v[1]->y - v[0]->y, v[2]->x - v[0]->x, v[2]->y - v[0]->y);
    double l[3], lq = 0;
    for (int i = 0; i < 3; ++i) {
        const FillVertex& p = *v[(i + 1) % 3];
        const FillVertex& q = *v[(i + 2) % 3];
        l[i] = Cross(q.x - p.x, q.y - p.y, px - p.x, py - p.y) / area * v[i]->q;
        lq += l[i];
    }
    auto at = [&](float FillVertex::*field) {
        double sum = 0;
        for (int i = 0; i < 3; ++i) sum += l[i] * (v[i]->*field);
        return sum / lq;
    };
    const double u = at(&FillVertex::u), t = at(&FillVertex::v);
    std::vector<std::uint32_t> samples;
    if (sampling == Sampling::Bilinear) samples.push_back(BilinearSample(src, u, t, edges));
    for (long long tx :
         sampling == Sampling::Nearest ? NearestTexels(u) : std::vector<long long>{}) {
        for (long long ty : NearestTexels(t)) {
            samples.push_back(src.At(Wrap(tx, src.width, edges), Wrap(ty, src.height, edges)));
        }
    }
    std::vector<std::uint32_t> out;
    for (std::uint8_t r : ColourBytes(at(&FillVertex::r))) {
        for (std::uint8_t g : ColourBytes(at(&FillVertex::g))) {
            for (std::uint8_t b : ColourBytes(at(&FillVertex::b))) {
                for (std::uint8_t a : ColourBytes(at(&FillVertex::a))) {
                    for (std::uint32_t s : samples)
                        out.push_back(Blended(before, s, {r, g, b, a}, blend));
                }
            }
        }
    }
    return out;
}

std::uint32_t RandomPremultiplied(std::mt19937& rng) {
    const std::uint32_t a = rng() % 4 == 0 ? 255 : rng() & 255;
    std::uint32_t p = a << 24;
    for (int ch = 0; ch < 3; ++ch) p |= (rng() % (a + 1)) << (8 * ch);
    return p;
}

// Random triangles with corners on a 1/16 grid around and across a 40 x 32
// picture, random clips, sources from 1 x 1 up, every sampling, edge mode and
// blend, flat or in perspective, with one colour or three. Nearest samples
// samples must give the reference's bytes exactly. Bilinear ones may differ
// by 2 in a channel: the filler weighs the taps to 1/128 of a texel (up to 1
// off across the hardest edge) and each side rounds once; but rounding to
// nearest leaves no drift, so the differences average out to nothing.
TEST(TriangleFill, MatchesAPlainReferenceOverRandomTriangles) {
    constexpr int kW = 40, kH = 32;
    std::mt19937 rng(31337);
    auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto on_grid = [&](double lo, double hi) {
        return static_cast<float>(std::round(uniform(lo, hi) * 16) / 16);
    };
    long long covered = 0, bilinear_channels = 0;
    double bilinear_drift = 0;
    for (int round = 0; round < 1500; ++round) {
        Source src;
        src.width = 1 + static_cast<int>(rng() % 13);
        src.height = 1 + static_cast<int>(rng() % 11);
        src.stride = src.width + static_cast<int>(rng() % 3);
        src.px.resize(static_cast<std::size_t>(src.stride * src.height));
        for (std::uint32_t& p : src.px) p = RandomPremultiplied(rng);

        FillVertex corner[3];
        const bool perspective = rng() % 2;
        const bool one_colour = rng() % 2;
        const float flat_q = static_cast<float>(uniform(0.3, 3.0));
        for (FillVertex& c : corner) {
            c.x = on_grid(-12, kW + 12);
            c.y = on_grid(-12, kH + 12);
            c.q = perspective ? static_cast<float>(uniform(0.2, 4.0)) : flat_q;
            c.u = static_cast<float>(uniform(-40, 60));
            c.v = static_cast<float>(uniform(-40, 60));
            float* colour[] = {&c.r, &c.g, &c.b, &c.a};
            for (float* ch : colour) *ch = static_cast<float>(uniform(-20, 275));
            if (one_colour && &c != corner) {
                c.r = corner[0].r, c.g = corner[0].g, c.b = corner[0].b, c.a = corner[0].a;
            }
        }
        if (one_colour && rng() % 2) corner[0].r = corner[1].r = corner[2].r = 255;
        ClipRect clip{static_cast<int>(rng() % 20) - 5, static_cast<int>(rng() % 16) - 5,
                      kW + 5 - static_cast<int>(rng() % 20), kH + 5 - static_cast<int>(rng() % 16)};
        const auto sampling = static_cast<Sampling>(rng() % 2);
        const auto edges = static_cast<Edges>(rng() % 2);
        const auto blend = static_cast<Blend>(rng() % 3);

        Picture got(kW, kH, 0);
        for (std::uint32_t& p : got.all) p = RandomPremultiplied(rng);
        const Picture before = got;
        FillTriangle(got.View(), clip, corner[0], corner[1], corner[2], src.View(), sampling, edges,
                     blend);

        const FillVertex* v[3] = {&corner[0], &corner[1], &corner[2]};
        const int tolerance = sampling == Sampling::Nearest ? 0 : 2;
        Picture want = before;
        for (int y = std::max(0, clip.y0); y < std::min(kH, clip.y1); ++y) {
            for (int x = std::max(0, clip.x0); x < std::min(kW, clip.x1); ++x) {
                if (!Covers(v, x + 0.5, y + 0.5)) continue;
                ++covered;
                const std::vector<std::uint32_t> allowed = ReferencePixels(
                    v, src, sampling, edges, blend, want.At(x, y), x + 0.5, y + 0.5);
                int gap = 256;
                for (std::uint32_t p : allowed) gap = std::min(gap, ChannelGap(p, got.At(x, y)));
                ASSERT_LE(gap, tolerance)
                    << "round " << round << " pixel " << x << "," << y << std::hex << " got "
                    << got.At(x, y) << " want " << allowed[0];
                for (int ch = 0; ch < 4 && sampling == Sampling::Bilinear;
                     ++ch, ++bilinear_channels) {
                    bilinear_drift += static_cast<int>((got.At(x, y) >> (8 * ch)) & 255) -
                                      static_cast<int>((allowed[0] >> (8 * ch)) & 255);
                }
                want.At(x, y) = got.At(x, y);
            }
        }
        // Everything the reference leaves alone, guard band included, is untouched.
        ASSERT_EQ(got.all, want.all) << "round " << round;
    }
    EXPECT_GT(covered, 100000) << "the random triangles cover enough pixels to mean something";
    EXPECT_LT(std::fabs(bilinear_drift / bilinear_channels), 0.01)
        << "mean difference of a bilinear channel from the reference";
}

FillVertex At(float x, float y, float q = 1, float u = 0, float v = 0) {
    return {x, y, q, u, v, 255, 255, 255, 255};
}

// Strictly inside a convex polygon given in either turning order.
bool StrictlyInside(const std::vector<FillVertex>& polygon, double px, double py) {
    int positive = 0, negative = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const FillVertex& p = polygon[i];
        const FillVertex& q = polygon[(i + 1) % polygon.size()];
        const double side = Cross(q.x - p.x, q.y - p.y, px - p.x, py - p.y);
        positive += side > 0;
        negative += side < 0;
    }
    return positive == static_cast<int>(polygon.size()) ||
           negative == static_cast<int>(polygon.size());
}

// Convex shapes cut into triangles, drawn with Add from a source of 1s onto
// a clear picture, the triangles' windings mixed: no pixel is hit twice, none
// strictly inside is missed, none strictly outside is hit. Rectangles with
// corners on pixel centres show the top-left rule itself: the centres on
// their top and left sides are in, those on the right and bottom out.
TEST(TriangleFill, SharedEdgesAreFilledOnce) {
    constexpr int kW = 40, kH = 32;
    struct Case {
        const char* what;
        std::vector<FillVertex> polygon;
        bool fan;  // triangles (centre, p[i], p[i + 1]) round `centre`; else (p[0], p[i], p[i + 1])
        FillVertex centre;
        int want_hits;  // pixels hit in all, or -1 when the sides decide it case by case
    };
    std::vector<FillVertex> round_shape, spokes;
    for (int i = 0; i < 12; ++i) {
        const double angle = i * 3.14159265358979 / 6 + 0.1;
        round_shape.push_back(
            At(static_cast<float>(std::round((19.2 + 11 * std::cos(angle)) * 16) / 16),
               static_cast<float>(std::round((15.7 + 11 * std::sin(angle)) * 16) / 16)));
    }
    // Spokes along the rows, the columns and the diagonals through pixel centres.
    const int dx[] = {8, 6, 0, -6, -8, -6, 0, 6}, dy[] = {0, 6, 8, 6, 0, -6, -8, -6};
    for (int i = 0; i < 8; ++i) spokes.push_back(At(20.5f + dx[i], 15.5f + dy[i]));
    const Case cases[] = {
        {"rectangle on centres, cut down its diagonal",
         {At(2.5f, 3.5f), At(20.5f, 3.5f), At(20.5f, 15.5f), At(2.5f, 15.5f)},
         false,
         {},
         18 * 12},
        {"the same, cut down the other diagonal",
         {At(20.5f, 3.5f), At(20.5f, 15.5f), At(2.5f, 15.5f), At(2.5f, 3.5f)},
         false,
         {},
         18 * 12},
        {"square whose diagonal runs through centres",
         {At(1.5f, 1.5f), At(17.5f, 1.5f), At(17.5f, 17.5f), At(1.5f, 17.5f)},
         false,
         {},
         16 * 16},
        {"two by two pixels",
         {At(1.5f, 1.5f), At(3.5f, 1.5f), At(3.5f, 3.5f), At(1.5f, 3.5f)},
         false,
         {},
         4},
        {"slanted quad off the grid",
         {At(3.0625f, 9.25f), At(25.5f, 1.1875f), At(36.75f, 20.5f), At(12.125f, 30.9375f)},
         false,
         {},
         -1},
        {"twelve triangles round a pixel centre", round_shape, true, At(19.5f, 15.5f), -1},
        {"twelve triangles round a point between centres", round_shape, true, At(19.3125f, 16.0f),
         -1},
        {"eight spokes along rows, columns and diagonals", spokes, true, At(20.5f, 15.5f), -1},
    };
    const std::uint32_t one = 0x01010101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture got(kW, kH, 0);
        const ConstPixels src{&one, 1, 1, 1};
        const std::size_t n = c.polygon.size();
        std::vector<std::array<FillVertex, 3>> triangles;
        for (std::size_t i = 0; i < n; ++i) {
            if (c.fan) triangles.push_back({c.centre, c.polygon[i], c.polygon[(i + 1) % n]});
            if (!c.fan && i >= 1 && i + 1 < n) {
                triangles.push_back({c.polygon[0], c.polygon[i], c.polygon[i + 1]});
            }
        }
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const auto& t = triangles[i];
            // Half of the triangles wound one way, half the other.
            FillTriangle(got.View(), {0, 0, kW, kH}, t[0], t[i % 2 ? 1 : 2], t[i % 2 ? 2 : 1], src,
                         Sampling::Nearest, Edges::Clamp, Blend::Add);
        }
        int hits = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t p = got.At(x, y);
                ASSERT_TRUE(p == 0 || p == one) << "hit more than once at " << x << "," << y;
                hits += p == one;
                if (StrictlyInside(c.polygon, x + 0.5, y + 0.5)) {
                    ASSERT_EQ(p, one) << "missed inside at " << x << "," << y;
                }
                if (!StrictlyInside(c.polygon, x + 0.5, y + 0.5) && p == one) {
                    // Hit on the outline only: the centre lies on one of the sides.
                    bool on_side = false;
                    for (std::size_t i = 0; i < n; ++i) {
                        const FillVertex& a = c.polygon[i];
                        const FillVertex& b = c.polygon[(i + 1) % n];
                        on_side |= Cross(b.x - a.x, b.y - a.y, x + 0.5 - a.x, y + 0.5 - a.y) == 0;
                    }
                    ASSERT_TRUE(on_side) << "hit outside at " << x << "," << y;
                }
            }
        }
        if (c.want_hits >= 0) {
            EXPECT_EQ(hits, c.want_hits);
        }
        if (c.want_hits == 4) {
            for (int y = 1; y <= 2; ++y) {
                for (int x = 1; x <= 2; ++x) EXPECT_EQ(got.At(x, y), one) << x << "," << y;
            }
        }
    }
}

// A triangle far larger than the picture, drawn with Copy of one colour,
// through clips across each edge of the picture, inside it, past it, empty
// and upside down: exactly the pixels within both the clip and the picture
// change, all of them; the guard band round the picture stays as it was.
TEST(TriangleFill, ClipsAtEveryEdge) {
    constexpr int kW = 24, kH = 20;
    const ClipRect clips[] = {
        {0, 0, kW, kH},    {3, 2, 10, 9},       {-5, 2, 10, 9},           {3, -4, 10, 9},
        {3, 2, kW + 7, 9}, {3, 2, 10, kH + 3},  {-9, -9, kW + 9, kH + 9}, {5, 4, 5, 9},
        {10, 9, 3, 2},     {kW, 0, kW + 9, kH}, {0, -9, kW, 0},           {kW - 1, kH - 1, kW, kH},
    };
    const std::uint32_t colour = 0xff112233;
    const ConstPixels src{&colour, 1, 1, 1};
    for (const ClipRect& clip : clips) {
        SCOPED_TRACE(testing::Message()
                     << clip.x0 << "," << clip.y0 << " to " << clip.x1 << "," << clip.y1);
        Picture got(kW, kH, 0x80402010);
        Picture want = got;
        for (int y = std::max(0, clip.y0); y < std::min(kH, clip.y1); ++y) {
            for (int x = std::max(0, clip.x0); x < std::min(kW, clip.x1); ++x)
                want.At(x, y) = colour;
        }
        FillTriangle(got.View(), clip, At(-300, -200), At(400, -100), At(-50, 500), src,
                     Sampling::Bilinear, Edges::Clamp, Blend::Copy);
        EXPECT_EQ(got.all, want.all);
    }
}

// A quad over the picture whose pixel centres map to texel centres, moved by
// whole and far numbers of source widths and heights, negative too: nearest
// samples read texel (x + shift) mod width exactly; bilinear samples, flat
// or in perspective, come out as they do unmoved, within 1 (the positions
// are float, and land to 1/128 of a texel).
TEST(TriangleFill, RepeatWrapsNegativeAndFarPositions) {
    constexpr int kW = 30, kH = 22, kSw = 5, kSh = 3;
    Source src{kSw, kSh, kSw, {}};
    std::mt19937 rng(5);
    for (int i = 0; i < kSw * kSh; ++i) src.px.push_back(RandomPremultiplied(rng) | 0xff000000u);
    struct Case {
        int shift_u, shift_v;  // in texels
    };
    const Case cases[] = {{0, 0}, {-7, -2}, {-5001, 2330}, {100003, -50001}, {-600000, 300001}};
    auto draw = [&](const Case& c, Sampling sampling, float far_q) {
        Picture pic(kW, kH, 0xff000000);
        const float u0 = static_cast<float>(c.shift_u), v0 = static_cast<float>(c.shift_v);
        const FillVertex quad[4] = {At(0, 0, far_q, u0, v0), At(kW, 0, far_q, u0 + kW, v0),
                                    At(kW, kH, 1, u0 + kW, v0 + kH), At(0, kH, 1, u0, v0 + kH)};
        FillTriangle(pic.View(), {0, 0, kW, kH}, quad[0], quad[1], quad[2], src.View(), sampling,
                     Edges::Repeat, Blend::Over);
        FillTriangle(pic.View(), {0, 0, kW, kH}, quad[0], quad[2], quad[3], src.View(), sampling,
                     Edges::Repeat, Blend::Over);
        return pic;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift_u << "," << c.shift_v);
        Picture nearest = draw(c, Sampling::Nearest, 1);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(nearest.At(x, y), src.At(Wrap(x + c.shift_u, kSw, Edges::Repeat),
                                                   Wrap(y + c.shift_v, kSh, Edges::Repeat)))
                    << x << "," << y;
            }
        }
        for (float far_q : {1.0f, 0.4f}) {
            Picture moved = draw(c, Sampling::Bilinear, far_q);
            Picture still = draw({c.shift_u % kSw, c.shift_v % kSh}, Sampling::Bilinear, far_q);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    ASSERT_LE(ChannelGap(moved.At(x, y), still.At(x, y)), 1)
                        << x << "," << y << " q " << far_q;
                }
            }
        }
    }
}

// Triangles of no area, with a corner or attribute that is not a number or
// infinite, behind the eye (q <= 0), far beyond reach, or between pixel
// centres, and sources with no pixels: the picture stays as it was. A
// triangle far larger than the picture but within reach fills it all.
TEST(TriangleFill, DrawsNothingForDegenerateInput) {
    constexpr int kW = 16, kH = 12;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const FillVertex a = At(1, 1), b = At(14, 2), c = At(3, 11);
    auto with = [](FillVertex v, float FillVertex::*field, float value) {
        v.*field = value;
        return v;
    };
    struct Case {
        const char* what;
        FillVertex a, b, c;
    };
    const Case cases[] = {
        {"corners in a line", At(1, 1), At(5, 5), At(13, 13)},
        {"two corners the same", At(2, 2), At(2, 2), At(13, 7)},
        {"all corners the same", At(5, 5), At(5, 5), At(5, 5)},
        {"a sliver between centres", At(0.6f, 0.5f), At(0.9f, 0.5f), At(0.7f, 11.9f)},
        {"x not a number", with(a, &FillVertex::x, nan), b, c},
        {"y not a number", a, with(b, &FillVertex::y, nan), c},
        {"q not a number", a, b, with(c, &FillVertex::q, nan)},
        {"u not a number", with(a, &FillVertex::u, nan), b, c},
        {"v infinite", a, with(b, &FillVertex::v, inf), c},
        {"alpha not a number", a, b, with(c, &FillVertex::a, nan)},
        {"x infinite", with(a, &FillVertex::x, inf), b, c},
        {"y minus infinity", a, b, with(c, &FillVertex::y, -inf)},
        {"q zero", a, with(b, &FillVertex::q, 0), c},
        {"q negative", with(a, &FillVertex::q, -1), b, c},
        {"a corner a billion pixels out", with(a, &FillVertex::x, 1e9f), b, c},
        {"all corners far out", At(-1e9f, -1e9f), At(1e9f, -1e9f), At(0, 1e9f)},
        {"clear colour", with(a, &FillVertex::a, 0), with(b, &FillVertex::a, 0),
         with(c, &FillVertex::a, 0)},
    };
    const std::uint32_t colour = 0xffffffff;
    const ConstPixels src{&colour, 1, 1, 1};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Picture got(kW, kH, 0xff336699);
        const Picture before = got;
        FillTriangle(got.View(), {0, 0, kW, kH}, t.a, t.b, t.c, src, Sampling::Bilinear,
                     Edges::Repeat, Blend::Over);
        EXPECT_EQ(got.all, before.all);
    }
    const ConstPixels no_pixels[] = {{nullptr, 1, 1, 1}, {&colour, 0, 1, 1}, {&colour, 1, 0, 1}};
    for (const ConstPixels& empty : no_pixels) {
        Picture got(kW, kH, 0xff336699);
        const Picture before = got;
        FillTriangle(got.View(), {0, 0, kW, kH}, a, b, c, empty, Sampling::Nearest, Edges::Clamp,
                     Blend::Over);
        EXPECT_EQ(got.all, before.all);
    }
    Picture got(kW, kH, 0xff336699);
    Picture want(kW, kH, 0xff336699);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) want.At(x, y) = colour;
    }
    FillTriangle(got.View(), {0, 0, kW, kH}, At(-1.5e6f, -1e6f), At(2e6f, -1e6f), At(-1e6f, 2e6f),
                 src, Sampling::Bilinear, Edges::Repeat, Blend::Over);
    EXPECT_EQ(got.all, want.all) << "a triangle two million pixels across";
}

}  // namespace
