// The CPU compositor: each blend mode and the tint on known pixels, clipping
// at every edge of both pictures, and every SIMD path against the scalar one
// over random placements.
#include "picture/compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using compositor::Blend;
using compositor::Blit;
using compositor::ConstPixels;
using compositor::Path;
using compositor::Pixels;
using compositor::Tint;

// A picture with a guard band of 8 pixels on every side, so writes outside it show.
struct Guarded {
    static constexpr int kGuard = 8;
    static constexpr std::uint32_t kGuardValue = 0xdeadbeef;
    int width, height;
    std::vector<std::uint32_t> all;
    Guarded(int w, int h, std::uint32_t fill)
        : width(w),
          height(h),
          all(static_cast<std::size_t>((w + 2 * kGuard) * (h + 2 * kGuard)), kGuardValue) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) At(x, y) = fill;
        }
    }
    int Stride() const { return width + 2 * kGuard; }
    std::uint32_t& At(int x, int y) {
        return all[static_cast<std::size_t>((y + kGuard) * Stride() + x + kGuard)];
    }
    Pixels View() { return {&At(0, 0), width, height, Stride()}; }
    bool GuardIntact() const {
        for (int y = 0; y < height + 2 * kGuard; ++y) {
            for (int x = 0; x < width + 2 * kGuard; ++x) {
                const bool inside =
                    x >= kGuard && x < width + kGuard && y >= kGuard && y < height + kGuard;
                if (!inside && all[static_cast<std::size_t>(y * Stride() + x)] != kGuardValue) {
                    return false;
                }
            }
        }
        return true;
    }
};

// Every path; one this processor does not run draws as the widest it does.
constexpr Path kPaths[] = {Path::Scalar, Path::Portable, Path::Sse2, Path::Avx2};

TEST(Compositor, BlendModesAndTintOnKnownPixels) {
    struct Case {
        const char* what;
        std::uint32_t dst, src;
        Blend blend;
        Tint tint;
        std::uint32_t want;
    };
    const Case cases[] = {
        {"opaque over replaces", 0xff102030, 0xff405060, Blend::Over, {}, 0xff405060},
        {"clear over keeps", 0xff102030, 0x00000000, Blend::Over, {}, 0xff102030},
        {"half over blends", 0xff000000, 0x80808080, Blend::Over, {}, 0xff808080},
        {"half white over white stays white", 0xffffffff, 0x80808080, Blend::Over, {}, 0xffffffff},
        {"add sums", 0xff102030, 0x80203040, Blend::Add, {}, 0xff305070},
        {"add saturates", 0xfff0f0f0, 0xff202020, Blend::Add, {}, 0xffffffff},
        {"tint alpha halves the light",
         0xff000000,
         0xffffffff,
         Blend::Add,
         {255, 255, 255, 128},
         0xff808080},
        {"tint colour keeps its channel",
         0xff000000,
         0xffffffff,
         Blend::Over,
         {255, 0, 0, 255},
         0xffff0000},
        {"clear tint draws nothing",
         0xff102030,
         0xffffffff,
         Blend::Add,
         {255, 255, 255, 0},
         0xff102030},
        {"copy makes the half pixel opaque", 0xff102030, 0x80404040, Blend::Copy, {}, 0xff404040},
        {"copy writes a clear pixel as black", 0xff102030, 0x00000000, Blend::Copy, {}, 0xff000000},
        {"copy darkens by the brightness",
         0xff102030,
         0xff8080ff,
         Blend::Copy,
         {128, 128, 128, 255},
         0xff404080},
    };
    for (const Case& c : cases) {
        for (Path path : kPaths) {
            SCOPED_TRACE(testing::Message() << c.what << " path " << static_cast<int>(path));
            // 9 pixels wide: the SIMD loops and the scalar tail both take part.
            Guarded dst(9, 1, c.dst);
            std::vector<std::uint32_t> src(9, c.src);
            Blit(dst.View(), 0, 0, ConstPixels{src.data(), 9, 1, 9}, 0, 0, 9, 1, c.blend, c.tint,
                 path);
            for (int x = 0; x < 9; ++x) EXPECT_EQ(dst.At(x, 0), c.want) << "x " << x;
            EXPECT_TRUE(dst.GuardIntact());
        }
    }
}

// A 6 x 5 block of distinct opaque pixels drawn across each edge and corner
// of a 20 x 16 picture, and from source rectangles that run off their own
// picture: each picture pixel shows the source pixel the placement puts there,
// where both exist, and nothing outside either picture is touched.
TEST(Compositor, ClipsAtEveryEdge) {
    struct Case {
        int dx, dy, sx, sy, w, h;
    };
    const Case cases[] = {
        {7, 5, 0, 0, 6, 5},     {-3, 5, 0, 0, 6, 5},      {17, 5, 0, 0, 6, 5},  {7, -2, 0, 0, 6, 5},
        {7, 14, 0, 0, 6, 5},    {-3, -2, 0, 0, 6, 5},     {17, 14, 0, 0, 6, 5}, {-6, 0, 0, 0, 6, 5},
        {20, 0, 0, 0, 6, 5},    {7, 5, -2, -1, 6, 5},     {7, 5, 3, 2, 6, 5},   {7, 5, 0, 0, 0, 5},
        {-3, -2, -2, -1, 9, 9}, {-100, -100, 0, 0, 6, 5},
    };
    constexpr int kSrcW = 6, kSrcH = 5, kW = 20, kH = 16;
    std::vector<std::uint32_t> block(kSrcW * kSrcH);
    for (int i = 0; i < kSrcW * kSrcH; ++i)
        block[i] = 0xff000000u | static_cast<std::uint32_t>(i + 1);
    for (const Case& c : cases) {
        for (Path path : kPaths) {
            SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " from " << c.sx << ","
                                            << c.sy << " path " << static_cast<int>(path));
            Guarded dst(kW, kH, 0xff000000);
            Blit(dst.View(), c.dx, c.dy, ConstPixels{block.data(), kSrcW, kSrcH, kSrcW}, c.sx, c.sy,
                 c.w, c.h, Blend::Over, {}, path);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const int u = c.sx + x - c.dx, v = c.sy + y - c.dy;
                    const bool placed = x - c.dx >= 0 && x - c.dx < c.w && y - c.dy >= 0 &&
                                        y - c.dy < c.h && u >= 0 && u < kSrcW && v >= 0 &&
                                        v < kSrcH;
                    const std::uint32_t want = placed ? block[v * kSrcW + u] : 0xff000000u;
                    ASSERT_EQ(dst.At(x, y), want) << "at " << x << "," << y;
                }
            }
            EXPECT_TRUE(dst.GuardIntact());
        }
    }
}

// Random premultiplied sprites (with empty margins and holes), places, sizes,
// tints and modes: the portable, SSE2 and AVX2 paths, and every path drawing
// only each row's span, give the scalar path's bytes exactly.
TEST(Compositor, EveryPathMatchesTheScalarOneOverRandomPlacements) {
    std::mt19937 rng(20261214);
    auto byte = [&rng] { return static_cast<std::uint32_t>(rng() & 0xff); };
    auto premultiplied = [&] {
        const std::uint32_t a = byte();
        std::uint32_t p = a << 24;
        for (int i = 0; i < 3; ++i) p |= (a == 0 ? 0 : byte() % (a + 1)) << (8 * i);
        return p;
    };
    constexpr int kW = 64, kH = 48;
    std::vector<std::uint32_t> sprite(40 * 40);
    for (int round = 0; round < 400; ++round) {
        // A disc of random pixels in a random square: empty corners, rows
        // and, for some, an empty middle.
        const int hole = static_cast<int>(rng() % 12);
        const int radius = 8 + static_cast<int>(rng() % 13);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const int r2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
                sprite[y * 40 + x] =
                    r2 <= radius * radius && r2 >= hole * hole ? premultiplied() : 0;
            }
        }
        compositor::RowSpan spans[40];
        compositor::FindRowSpans(ConstPixels{sprite.data(), 40, 40, 40}, spans);
        const int sx = static_cast<int>(rng() % 8), sy = static_cast<int>(rng() % 8);
        const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 40);
        const int dx = static_cast<int>(rng() % (kW + 40)) - 20;
        const int dy = static_cast<int>(rng() % (kH + 40)) - 20;
        const Blend blend = static_cast<Blend>(rng() % 3);
        const Tint tint =
            rng() % 3 == 0
                ? Tint{}
                : Tint{static_cast<std::uint8_t>(byte()), static_cast<std::uint8_t>(byte()),
                       static_cast<std::uint8_t>(byte()), static_cast<std::uint8_t>(byte())};
        Guarded want(kW, kH, 0);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) want.At(x, y) = premultiplied();
        }
        Guarded got = want;
        const ConstPixels src{sprite.data(), 40, 40, 40};
        Blit(want.View(), dx, dy, src, sx, sy, w, h, blend, tint, Path::Scalar);
        const compositor::RowSpan* const span_choices[] = {nullptr, spans};
        for (Path path : kPaths) {
            for (const compositor::RowSpan* rows : span_choices) {
                // A copy with spans writes only them: another picture on purpose.
                if (rows && blend == Blend::Copy) continue;
                Guarded copy = got;
                Blit(copy.View(), dx, dy, src, sx, sy, w, h, blend, tint, path, rows);
                ASSERT_EQ(copy.all, want.all) << "round " << round << " path "
                                              << static_cast<int>(path) << " spans " << !!rows;
            }
        }
    }
}

TEST(Compositor, PremultiplicationRoundTrips) {
    // Every premultiplied pixel comes back from straight alpha unchanged.
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t c = 0; c <= a; ++c) {
            const std::uint32_t p = a << 24 | c << 16 | (a - c) << 8 | c / 2;
            ASSERT_EQ(compositor::Premultiply(compositor::Unpremultiply(p)), a == 0 ? 0u : p)
                << std::hex << p;
        }
    }
    EXPECT_EQ(compositor::Premultiply(0x80ffffff), 0x80808080u);
    EXPECT_EQ(compositor::Unpremultiply(0x80808080), 0x80ffffffu);
}

// A sheet premultiplied a row at a time gives the words of one pixel at a
// time, the opaque and clear pixels it copies and zeroes among them: every
// alpha with every value of a channel, in each channel's place.
TEST(Compositor, RowsPremultiplyAsPixelsDo) {
    std::vector<std::uint32_t> straight;
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t c = 0; c < 256; ++c) {
            straight.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF));
        }
    }
    std::vector<std::uint32_t> rows(straight.size() + 1, 0xDEADBEEFu);
    compositor::PremultiplyRow(straight.data(), rows.data(), straight.size());
    for (std::size_t i = 0; i < straight.size(); ++i) {
        ASSERT_EQ(rows[i], compositor::Premultiply(straight[i])) << std::hex << straight[i];
    }
    EXPECT_EQ(rows.back(), 0xDEADBEEFu) << "written past the row";
}

// A soft premultiplied disc with a coloured edge, as the game's round sprites.
std::vector<std::uint32_t> Disc(int size) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(size * size));
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c) / (c - 1.0);
            const double a = std::clamp(1.5 - 1.5 * r * r, 0.0, 1.0);
            const auto straight = static_cast<std::uint32_t>(a * 255) << 24 |
                                  static_cast<std::uint32_t>(255 * (1 - a)) << 16 |
                                  static_cast<std::uint32_t>(x * 255 / size) << 8 | 0x40;
            px[static_cast<std::size_t>(y * size + x)] = compositor::Premultiply(straight);
        }
    }
    return px;
}

// Turned frames: a quarter turn moves every pixel exactly, no turn leaves the
// picture as it is, and any turn keeps the sprite's light and comes back
// close to where it started.
TEST(Compositor, TurnedFramesMatchTheirReference) {
    constexpr int kN = 24;
    std::vector<std::uint32_t> sprite(kN * (kN - 6));
    std::mt19937 rng(7);
    for (std::uint32_t& p : sprite) p = compositor::Premultiply(static_cast<std::uint32_t>(rng()));
    const ConstPixels src{sprite.data(), kN, kN - 6, kN};
    constexpr double kQuarter = 3.14159265358979 / 2;

    int w = 0, h = 0;
    compositor::TurnedSize(kN, kN - 6, 0.0, 1.0, &w, &h);
    ASSERT_EQ(w, kN);
    ASSERT_EQ(h, kN - 6);
    std::vector<std::uint32_t> same(static_cast<std::size_t>(w * h));
    compositor::Turn(src, 0.0, 1.0, Pixels{same.data(), w, h, w});
    EXPECT_EQ(same, sprite);

    compositor::TurnedSize(kN, kN - 6, kQuarter, 1.0, &w, &h);
    ASSERT_EQ(w, kN - 6);
    ASSERT_EQ(h, kN);
    std::vector<std::uint32_t> quarter(static_cast<std::size_t>(w * h));
    compositor::Turn(src, kQuarter, 1.0, Pixels{quarter.data(), w, h, w});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Clockwise: the source's left column becomes the top row, read bottom up.
            ASSERT_EQ(quarter[static_cast<std::size_t>(y * w + x)],
                      sprite[static_cast<std::size_t>((kN - 7 - x) * kN + y)])
                << x << "," << y;
        }
    }

    const std::vector<std::uint32_t> disc = Disc(32);
    const ConstPixels disc_src{disc.data(), 32, 32, 32};
    auto alpha_sum = [](const std::vector<std::uint32_t>& px) {
        double sum = 0;
        for (std::uint32_t p : px) sum += p >> 24;
        return sum;
    };
    for (double angle : {0.3, 1.0, 2.5, -0.7}) {
        SCOPED_TRACE(angle);
        compositor::TurnedSize(32, 32, angle, 1.0, &w, &h);
        std::vector<std::uint32_t> turned(static_cast<std::size_t>(w * h));
        compositor::Turn(disc_src, angle, 1.0, Pixels{turned.data(), w, h, w});
        EXPECT_NEAR(alpha_sum(turned) / alpha_sum(disc), 1.0, 0.01) << "the light is kept";
        // Turned back into a 32 x 32 frame: within a few steps of the start.
        std::vector<std::uint32_t> back(32 * 32);
        compositor::Turn(ConstPixels{turned.data(), w, h, w}, -angle, 1.0,
                         Pixels{back.data(), 32, 32, 32});
        double diff = 0;
        for (std::size_t i = 0; i < back.size(); ++i) {
            for (int ch = 0; ch < 4; ++ch) {
                diff += std::abs(static_cast<int>((back[i] >> (8 * ch)) & 0xff) -
                                 static_cast<int>((disc[i] >> (8 * ch)) & 0xff));
            }
        }
        EXPECT_LT(diff / (back.size() * 4), 3.0) << "mean step per channel";
    }
}

// Drawing a sprite turned straight into the picture (scalar or SIMD samples)
// gives the bytes of turning it into a frame first (scalar) and copying the frame, for beams and
// discs at random angles, scales, places (across the edges too), tints and modes.
TEST(Compositor, TurnedDrawingMatchesATurnedFrameCopied) {
    std::mt19937 rng(99);
    std::vector<std::uint32_t> beam(6 * 60);
    for (std::size_t i = 0; i < beam.size(); ++i) {
        beam[i] = compositor::Premultiply((i % 6 == 0 || i % 6 == 5 ? 0x80u : 0xffu) << 24 |
                                          static_cast<std::uint32_t>(rng() & 0xffffff));
    }
    const std::vector<std::uint32_t> disc = Disc(20);
    const ConstPixels sprites[] = {{beam.data(), 6, 60, 6}, {disc.data(), 20, 20, 20}};
    constexpr int kW = 80, kH = 70;
    for (int round = 0; round < 200; ++round) {
        const ConstPixels& src = sprites[round % 2];
        const double angle = std::uniform_real_distribution<double>(-7.0, 7.0)(rng);
        const double scale = std::uniform_real_distribution<double>(0.5, 2.0)(rng);
        const Blend blend = rng() % 2 ? Blend::Over : Blend::Add;
        const Tint tint = rng() % 2 ? Tint{} : Tint{200, 120, 255, 160};
        int w = 0, h = 0;
        compositor::TurnedSize(src.width, src.height, angle, scale, &w, &h);
        w += 4;  // room for the bilinear fringe
        h += 4;
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(w * h));
        compositor::Turn(src, angle, scale, Pixels{frame.data(), w, h, w}, Path::Scalar);
        // A frame's corner on a whole pixel: the turn's centre sits w/2, h/2 from it.
        const int left = static_cast<int>(rng() % (kW + 40)) - 20 - w / 2;
        const int top = static_cast<int>(rng() % (kH + 40)) - 20 - h / 2;
        Guarded want(kW, kH, 0xff203040), got(kW, kH, 0xff203040);
        Blit(want.View(), left, top, ConstPixels{frame.data(), w, h, w}, 0, 0, w, h, blend, tint,
             Path::Scalar);
        compositor::BlitTurned(got.View(), left + w / 2.0, top + h / 2.0, src, angle, scale, blend,
                               tint);
        ASSERT_EQ(got.all, want.all)
            << "round " << round << " angle " << angle << " scale " << scale;
    }
}

}  // namespace
