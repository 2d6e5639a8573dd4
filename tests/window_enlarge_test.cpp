// The window's enlargement (picture/window_enlarge): every vector path
// against the scalar reference byte for byte over the sizes that matter,
// every pixel of the frame buffer written with the bars black, the taps of
// each kind where they must lie (blocks whole, edges held), and the bytes
// hashed and pinned: every processor (scripts/check-picture-arm64.sh runs
// this file on arm64 too) must make them.
#include "picture/window_enlarge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "picture/compositor.h"

namespace {

using compositor::ClipRect;
using compositor::Enlargement;
using compositor::EnlargeTap;
using compositor::Path;

constexpr std::uint32_t kBlack = 0xff000000u;
constexpr std::uint32_t kUnwritten = 0x12345678u;

struct Frame {
    int w, h;
    std::vector<std::uint32_t> px;
    Frame(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width) * height, kUnwritten) {}
    compositor::Pixels View() { return {px.data(), w, h, w}; }
};

// Any bytes at all (the enlargement never looks at alpha); the generator is
// fixed by the standard, and no distribution is used.
std::vector<std::uint32_t> Noise(int w, int h, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (std::uint32_t& p : px) p = static_cast<std::uint32_t>(rng());
    return px;
}

Frame Enlarge(const std::vector<std::uint32_t>& picture, int pw, int ph, int ww, int wh,
              const ClipRect& place, Enlargement how, Path path) {
    Frame frame(ww, wh);
    compositor::WindowEnlarger enlarger;
    enlarger.Prepare(pw, ph, ww, wh, place, how);
    enlarger.Draw({picture.data(), pw, ph, pw}, frame.View(), path);
    return frame;
}

// The picture centred with the aspect kept, as the platform places it.
ClipRect Fitted(int pw, int ph, int ww, int wh) {
    const double scale = std::min(static_cast<double>(ww) / pw, static_cast<double>(wh) / ph);
    const int w = static_cast<int>(pw * scale + 0.5), h = static_cast<int>(ph * scale + 0.5);
    const int x = (ww - w) / 2, y = (wh - h) / 2;
    return {x, y, x + w, y + h};
}

struct SizeCase {
    const char* what;
    int pw, ph, ww, wh;
    bool fitted;     // placed as the platform does; otherwise `place`
    ClipRect place;  // may reach past the frame buffer
};

const SizeCase kSizes[] = {
    {"the window at the picture's size", 640, 480, 640, 480, true, {}},
    {"one pixel over the picture", 640, 480, 641, 481, true, {}},
    {"one pixel under twice", 640, 480, 1279, 959, true, {}},
    {"exactly twice", 640, 480, 1280, 960, true, {}},
    {"one pixel over twice", 640, 480, 1281, 961, true, {}},
    {"1280 x 1024, bars above and below", 640, 480, 1280, 1024, true, {}},
    {"1920 x 1080", 640, 480, 1920, 1080, true, {}},
    {"3840 x 2160", 640, 480, 3840, 2160, true, {}},
    {"odd sizes", 640, 480, 1001, 777, true, {}},
    {"very wide", 640, 480, 4001, 97, true, {}},
    {"very tall", 640, 480, 61, 2999, true, {}},
    {"smaller than the picture", 640, 480, 333, 250, true, {}},
    {"a 1 x 1 window", 640, 480, 1, 1, true, {}},
    {"a 1 x 1 picture", 1, 1, 37, 29, true, {}},
    {"an odd picture, odd window", 13, 7, 101, 53, true, {}},
    {"placed past every edge", 640, 480, 700, 500, false, {-37, -11, 751, 523}},
    {"placed wholly outside", 640, 480, 300, 200, false, {400, 0, 700, 200}},
};

const Enlargement kKinds[] = {Enlargement::Nearest, Enlargement::Smooth, Enlargement::Sharp};

// Every path makes the scalar reference's bytes, every pixel written, and
// every pixel outside the place's visible part opaque black.
TEST(WindowEnlarge, EveryPathMakesTheScalarReferencesBytesAndBlackBars) {
    for (const SizeCase& c : kSizes) {
        const std::vector<std::uint32_t> picture = Noise(c.pw, c.ph, 20270104);
        const ClipRect place = c.fitted ? Fitted(c.pw, c.ph, c.ww, c.wh) : c.place;
        for (Enlargement how : kKinds) {
            SCOPED_TRACE(testing::Message() << c.what << ", kind " << static_cast<int>(how));
            const Frame want = Enlarge(picture, c.pw, c.ph, c.ww, c.wh, place, how, Path::Scalar);
            for (int y = 0; y < c.wh; ++y) {
                for (int x = 0; x < c.ww; ++x) {
                    const std::uint32_t p = want.px[static_cast<std::size_t>(y) * c.ww + x];
                    const bool inside =
                        x >= place.x0 && x < place.x1 && y >= place.y0 && y < place.y1;
                    ASSERT_NE(p, kUnwritten) << x << "," << y;
                    if (!inside) {
                        ASSERT_EQ(p, kBlack) << x << "," << y;
                    }
                }
            }
            for (Path path : {Path::Portable, Path::Sse2, Path::Avx2}) {
                if (!compositor::Runs(path)) continue;
                const Frame got = Enlarge(picture, c.pw, c.ph, c.ww, c.wh, place, how, path);
                ASSERT_EQ(got.px, want.px) << "path " << static_cast<int>(path);
            }
        }
    }
}

// One enlarger drawing frame after frame, at sizes that change between
// them, gives what a fresh one gives: nothing of a frame or a size before
// stays behind (the kept rows, the tables). Into a frame buffer kept from
// the frame before, unchanged in size, the bars need not be drawn again;
// a new one gets them.
TEST(WindowEnlarge, AKeptEnlargerFollowsNewPicturesAndSizes) {
    compositor::WindowEnlarger kept;
    const int sizes[][2] = {{1281, 961},  {1281, 961},  {700, 900},
                            {3000, 1000}, {3000, 1000}, {1281, 961}};
    std::uint32_t seed = 1;
    Frame frame(1, 1);
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
        const std::vector<std::uint32_t> picture = Noise(640, 480, seed++);
        const ClipRect place = Fitted(640, 480, s[0], s[1]);
        const bool same_size = frame.w == s[0] && frame.h == s[1];
        if (!same_size) frame = Frame(s[0], s[1]);
        EXPECT_EQ(kept.Prepare(640, 480, s[0], s[1], place, Enlargement::Sharp), !same_size);
        kept.Draw({picture.data(), 640, 480, 640}, frame.View(), Path::Best, !same_size);
        EXPECT_EQ(
            frame.px,
            Enlarge(picture, 640, 480, s[0], s[1], place, Enlargement::Sharp, Path::Scalar).px);
    }
    // Without its bars, a frame buffer's bars are left as they were.
    Frame fresh(1000, 600);
    const std::vector<std::uint32_t> picture = Noise(640, 480, 99);
    kept.Prepare(640, 480, 1000, 600, Fitted(640, 480, 1000, 600), Enlargement::Smooth);
    kept.Draw({picture.data(), 640, 480, 640}, fresh.View(), Path::Best, false);
    EXPECT_EQ(fresh.px[0], kUnwritten);
    EXPECT_EQ(fresh.px[999], kUnwritten);
    EXPECT_NE(fresh.px[300 * 1000 + 500], kUnwritten);
}

// The scalar reference's bytes and the best path's at 3840 x 2160 and at an
// odd size, each kind: a different hash is a picture that differs between
// machines or compilers.
TEST(WindowEnlarge, ItsBytesAreTheSameOnEveryProcessor) {
    const std::vector<std::uint32_t> picture = Noise(640, 480, 20270104);
    for (const Path path : {Path::Scalar, Path::Best}) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a, byte by byte
        for (const auto& size : {std::pair{3840, 2160}, std::pair{1001, 777}}) {
            for (Enlargement how : kKinds) {
                const Frame f = Enlarge(picture, 640, 480, size.first, size.second,
                                        Fitted(640, 480, size.first, size.second), how, path);
                for (std::uint32_t p : f.px) {
                    for (int i = 0; i < 4; ++i) h = (h ^ ((p >> (8 * i)) & 255)) * 1099511628211ull;
                }
            }
        }
        EXPECT_EQ(h, 0x4ab5231d4cf5efa6ull) << "path " << static_cast<int>(path);
    }
}

std::vector<EnlargeTap> Taps(int in, int out, Enlargement how) {
    std::vector<EnlargeTap> taps(static_cast<std::size_t>(out));
    compositor::MakeTaps(in, out, compositor::SharpMultiple(in, out), how, taps.data());
    return taps;
}

// Where each kind samples: whole blocks by nearest, the edges held, sharp's
// blends only between neighbours at block edges.
TEST(WindowEnlarge, TapsLieWhereEachKindSamples) {
    // Nearest by 3: output x on picture pixel x / 3, never weighed.
    const std::vector<EnlargeTap> nearest = Taps(640, 1920, Enlargement::Nearest);
    for (int x = 0; x < 1920; ++x) {
        ASSERT_EQ(nearest[x].near, x / 3) << x;
        ASSERT_EQ(nearest[x].far, x / 3) << x;
        ASSERT_EQ(nearest[x].weight, 0) << x;
    }
    // Smooth at the picture's own size is the picture itself.
    for (const EnlargeTap& t : Taps(640, 640, Enlargement::Smooth)) {
        ASSERT_EQ(t.near, t.far);
        ASSERT_EQ(t.weight, 0);
    }
    EXPECT_EQ(Taps(640, 640, Enlargement::Smooth)[639].near, 639);
    // Smooth by 4.5 (2880 from 640): the first and last two output pixels lie
    // past the outer pixel centres and hold the edge; in between, each tap
    // blends neighbours, stepped by 640 / 2880 cut to 1/65536 (as SDL's
    // software renderer stepped): output 4 lies at (4.5 / 4.5) - 0.5 = 0.5 but
    // for the start's and the step's cut, 63/128 of the way from pixel 0 to 1.
    const std::vector<EnlargeTap> smooth = Taps(640, 2880, Enlargement::Smooth);
    EXPECT_EQ(smooth[0].near, 0);
    EXPECT_EQ(smooth[0].weight, 0);
    EXPECT_EQ(smooth[2879].near, 639);
    EXPECT_EQ(smooth[2879].weight, 0);
    EXPECT_EQ(smooth[4].near, 0);
    EXPECT_EQ(smooth[4].far, 1);
    EXPECT_EQ(smooth[4].weight, 63);
    // Far out the cut step falls behind the exact one: output 2870 lies at
    // 2870.5 / 4.5 - 0.5 = 637.39 exactly (about 50/128 past 637), 46/128 stepped.
    EXPECT_EQ(smooth[2870].near, 637);
    EXPECT_EQ(smooth[2870].weight, 46);
    // Sharp 2880 from 640 goes through 3200 (five times): output x samples
    // the 3200 at (x + 0.5) / 0.9 - 0.5; inside a block of five both of its
    // pixels are the same picture pixel, so most taps are not weighed at all.
    EXPECT_EQ(compositor::SharpMultiple(640, 2880), 5);
    EXPECT_EQ(compositor::SharpMultiple(640, 1920), 3);
    EXPECT_EQ(compositor::SharpMultiple(640, 1921), 4);
    EXPECT_EQ(compositor::SharpMultiple(640, 600), 1);
    const std::vector<EnlargeTap> sharp = Taps(640, 2880, Enlargement::Sharp);
    int weighed = 0;
    for (int x = 0; x < 2880; ++x) {
        const EnlargeTap& t = sharp[x];
        ASSERT_TRUE(t.far == t.near || t.far == t.near + 1) << x;
        ASSERT_EQ(t.weight == 0, t.far == t.near) << x;
        ASSERT_LE(t.near, 639);
        weighed += t.weight != 0;
        if (x > 0) {
            ASSERT_GE(t.near, sharp[x - 1].near) << x;
        }
    }
    EXPECT_EQ(sharp[0].near, 0);
    EXPECT_EQ(sharp[2879].near, 639);
    // One blend at each of the 639 inner block edges, at most, against
    // every pixel weighed in a smooth enlargement.
    EXPECT_GT(weighed, 0);
    EXPECT_LE(weighed, 639);
}

// Sharp keeps a picture of flat blocks crisp: the inside of every block is
// its own colour exactly, and only a pixel at a block edge mixes the two
// colours beside it.
TEST(WindowEnlarge, SharpBlendsOnlyBlockEdges) {
    const int pw = 16, ph = 12, ww = 73, wh = 55;
    const std::vector<std::uint32_t> picture = Noise(pw, ph, 7);
    const Frame out =
        Enlarge(picture, pw, ph, ww, wh, {0, 0, ww, wh}, Enlargement::Sharp, Path::Best);
    const std::vector<EnlargeTap> cols = Taps(pw, ww, Enlargement::Sharp);
    std::vector<EnlargeTap> rows(static_cast<std::size_t>(wh));
    compositor::MakeTaps(ph, wh, compositor::SharpMultiple(pw, ww), Enlargement::Sharp,
                         rows.data());
    int inside = 0;
    for (int y = 0; y < wh; ++y) {
        for (int x = 0; x < ww; ++x) {
            if (cols[x].weight != 0 || rows[y].weight != 0) continue;
            ++inside;
            ASSERT_EQ(out.px[static_cast<std::size_t>(y) * ww + x],
                      picture[static_cast<std::size_t>(rows[y].near) * pw + cols[x].near])
                << x << "," << y;
        }
    }
    EXPECT_GT(inside, ww * wh / 2);
}

}  // namespace
