// Every path of the picture's pixel loops (the scalar reference, the portable
// vector loops, SSE2, AVX2) against the scalar reference, byte for byte, on
// draws that reach the edges: clip edges, widths that are no multiple of a
// vector, alpha 0 and 255, additive light that saturates, bilinear and
// nearest samples, repeats far out, turned sprites, triangles close to the
// eye, the soft layer. The same draws are hashed and the hash pinned: every
// processor (scripts/check-picture-arm64.sh runs this file on arm64 too)
// must make these bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "picture/compositor.h"
#include "picture/half_layer.h"
#include "picture/triangle_fill.h"

namespace {

using compositor::Blend;
using compositor::ClipRect;
using compositor::ConstPixels;
using compositor::Edges;
using compositor::FillVertex;
using compositor::Path;
using compositor::Pixels;
using compositor::Sampling;
using compositor::Tint;

// Random numbers that are the same on every machine and library: the
// generator is fixed by the standard, the distributions are not, so none is used.
struct Dice {
    std::mt19937 rng;
    explicit Dice(std::uint32_t seed) : rng(seed) {}
    std::uint32_t Below(std::uint32_t n) { return rng() % n; }
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Below(static_cast<std::uint32_t>(hi - lo + 1)));
    }
    // lo .. hi in steps of 1/64.
    float Real(float lo, float hi) {
        const auto steps = static_cast<std::uint32_t>((hi - lo) * 64);
        return lo + static_cast<float>(Below(steps + 1)) / 64.0f;
    }
    std::uint8_t Byte() {
        // Alpha 0 and 255 come up often: they take paths of their own.
        const std::uint32_t kind = Below(8);
        if (kind == 0) return 0;
        if (kind == 1) return 255;
        return static_cast<std::uint8_t>(Below(256));
    }
    std::uint32_t Premultiplied() {
        const std::uint32_t a = Byte();
        std::uint32_t p = a << 24;
        for (int ch = 0; ch < 3; ++ch) p |= (a == 0 ? 0 : Below(a + 1)) << (8 * ch);
        return p;
    }
};

struct Image {
    int width, height;
    std::vector<std::uint32_t> px;
    Image(int w, int h, Dice* dice) : width(w), height(h), px(static_cast<std::size_t>(w * h)) {
        for (std::uint32_t& p : px) p = dice->Premultiplied();
    }
    Pixels View() { return {px.data(), width, height, width}; }
    ConstPixels Read() const { return {px.data(), width, height, width}; }
};

// The compositor's rows: every width from 1 to past two AVX2 vectors, every
// blend, with and without a tint, placed across each edge, with and without
// each row's span.
void DrawBlits(Dice* dice, std::vector<Image>* out) {
    Image sprite(21, 9, dice);
    for (int x = 0; x < 21; x += 5)
        sprite.px[static_cast<std::size_t>(x)] = 0;  // holes for the spans
    std::vector<compositor::RowSpan> spans(9);
    compositor::FindRowSpans(sprite.Read(), spans.data());
    // A bright picture: additive light saturates on it.
    Image picture(37, 23, dice);
    for (std::uint32_t& p : picture.px) p |= dice->Below(2) ? 0xfff0e0d0u : 0;
    const Tint tints[] = {{},
                          {255, 255, 255, 0},
                          {255, 255, 255, 128},
                          {10, 200, 255, 255},
                          {0, 0, 0, 255},
                          {77, 140, 33, 190}};
    for (int w = 1; w <= 19; ++w) {
        for (int blend = 0; blend < 3; ++blend) {
            const Tint& tint = tints[static_cast<std::size_t>(w + blend) % std::size(tints)];
            // One throw a statement: the order of a call's arguments differs between compilers.
            const int dx = dice->Between(-12, 30);
            const int dy = dice->Between(-6, 20);
            const int sx = dice->Between(-2, 3);
            const int sy = dice->Between(-2, 3);
            const int h = dice->Between(1, 9);
            compositor::Blit(picture.View(), dx, dy, sprite.Read(), sx, sy, w, h,
                             static_cast<Blend>(blend), tint, Path::Best,
                             blend != 2 && w % 2 ? spans.data() : nullptr);
        }
    }
    out->push_back(picture);
}

// Turned sprites, into frames and straight into the picture, at angles all
// round, scales, across the edges, each blend and tint.
void DrawTurns(Dice* dice, std::vector<Image>* out) {
    Image sprite(13, 7, dice);
    Image picture(41, 33, dice);
    for (int i = 0; i < 24; ++i) {
        const double angle = (i - 12) * 0.61;
        const double scale = 0.5 + (i % 5) * 0.375;
        int w = 0, h = 0;
        compositor::TurnedSize(sprite.width, sprite.height, angle, scale, &w, &h);
        Image frame(w + 3, h + 2, dice);
        compositor::Turn(sprite.Read(), angle, scale, frame.View());
        out->push_back(frame);
        const Tint tint = i % 3 ? Tint{} : Tint{200, 90, 255, 150};
        const float cx = dice->Real(-6, 47);
        const float cy = dice->Real(-6, 39);
        compositor::BlitTurned(picture.View(), cx, cy, sprite.Read(), angle, scale,
                               static_cast<Blend>(i % 3), tint);
    }
    out->push_back(picture);
}

FillVertex Corner(Dice* dice, float x, float y, float q, bool one_colour, const FillVertex* first) {
    FillVertex c{x, y, q, 0, 0, 0, 0, 0, 0};
    c.u = dice->Real(-30, 50);
    c.v = dice->Real(-30, 50);
    float* colour[] = {&c.r, &c.g, &c.b, &c.a};
    for (float* ch : colour) *ch = dice->Real(-20, 275);
    if (one_colour && first) c.r = first->r, c.g = first->g, c.b = first->b, c.a = first->a;
    return c;
}

// Triangles of every sampling, edge mode and blend, flat and in perspective,
// one colour or three; thin ones (spans shorter than a vector), ones across
// every clip edge, repeats far out, and corners close to the eye (q small)
// as the scenery's strips have after their near edge was cut.
void DrawTriangles(Dice* dice, std::vector<Image>* out) {
    Image texture(11, 7, dice);
    Image picture(45, 31, dice);
    for (int i = 0; i < 160; ++i) {
        const bool perspective = i % 2, one_colour = i % 3 == 0;
        float q[3] = {1, 1, 1};
        if (perspective) {
            for (float& v : q) v = dice->Real(0.25f, 4);
            if (i % 8 == 1) q[dice->Below(3)] = 1.0f / 256;  // just before the eye
        }
        FillVertex v[3];
        for (int k = 0; k < 3; ++k) {
            const float x = dice->Real(-15, 60);
            const float y = dice->Real(-15, 46);
            v[k] = Corner(dice, x, y, q[k], one_colour, k ? &v[0] : nullptr);
        }
        if (i % 5 == 0) v[1].x = v[0].x + 1.5f, v[2].x = v[0].x + 0.75f;  // a thin sliver
        if (i % 6 == 4) {
            // Colours halfway between two bytes (rounded to even) while another varies.
            for (FillVertex& c : v) c.r = 2.5f, c.b = 101.5f, c.a = 254.5f;
        }
        if (i % 7 == 0) {
            for (FillVertex& c : v) c.u += 300000, c.v -= 90000;  // far repeats
        }
        ClipRect clip;
        clip.x0 = dice->Between(-5, 15);
        clip.y0 = dice->Between(-5, 10);
        clip.x1 = dice->Between(25, 50);
        clip.y1 = dice->Between(20, 36);
        const std::uint32_t sampling = i % 2 ? dice->Below(2) : (i / 2) % 2;
        compositor::FillTriangle(picture.View(), clip, v[0], v[1], v[2], texture.Read(),
                                 static_cast<Sampling>(sampling), static_cast<Edges>((i / 4) % 2),
                                 static_cast<Blend>(i % 3));
    }
    out->push_back(picture);
}

// The soft layer, reduced and enlarged over areas of widths no multiple of a
// vector, the clip's edges on every even place.
void DrawHalfLayer(Dice* dice, std::vector<Image>* out) {
    Image picture(62, 30, dice);
    Image layer(31, 15, dice);
    std::vector<std::uint16_t> scratch(compositor::EnlargeScratchWords(31));
    const ClipRect clips[] = {{4, 4, 58, 26}, {6, 4, 16, 12}, {4, 8, 10, 26}, {8, 6, 50, 8}};
    for (const ClipRect& clip : clips) {
        const ClipRect area{clip.x0 / 2 - 2, clip.y0 / 2 - 2, clip.x1 / 2 + 2, clip.y1 / 2 + 2};
        compositor::ReduceToHalf(picture.Read(), layer.View(), area);
        out->push_back(layer);
        // Something drawn into the layer, as the fog is, before it is enlarged.
        for (int y = area.y0; y < area.y1; ++y)
            layer.px[static_cast<std::size_t>(y * 31 + area.x0)] = dice->Premultiplied();
        compositor::EnlargeFromHalf(layer.Read(), area, picture.View(), clip, scratch.data());
        out->push_back(picture);
    }
}

std::vector<Image> DrawAll(Path path) {
    const Path before = compositor::UsePath(path);
    std::vector<Image> out;
    Dice dice(20270103);
    DrawBlits(&dice, &out);
    DrawTurns(&dice, &out);
    DrawTriangles(&dice, &out);
    DrawHalfLayer(&dice, &out);
    compositor::UsePath(before);
    return out;
}

std::uint64_t Hash(const std::vector<Image>& images) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a, byte by byte
    for (const Image& image : images) {
        for (std::uint32_t p : image.px) {
            for (int i = 0; i < 4; ++i) h = (h ^ ((p >> (8 * i)) & 255)) * 1099511628211ull;
        }
    }
    return h;
}

TEST(PicturePaths, EveryPathDrawsTheScalarReferencesBytes) {
    const std::vector<Image> want = DrawAll(Path::Scalar);
    for (Path path : {Path::Portable, Path::Sse2, Path::Avx2}) {
        if (!compositor::Runs(path)) continue;
        SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path));
        const std::vector<Image> got = DrawAll(path);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(got[i].px, want[i].px) << "picture " << i;
        }
    }
}

// The scalar reference's bytes of every draw above, on every processor and
// compiler: a different hash here is a picture that differs between machines.
TEST(PicturePaths, TheirBytesAreTheSameOnEveryProcessor) {
    EXPECT_EQ(Hash(DrawAll(Path::Scalar)), 0xc4811516096c0387ull);
    EXPECT_EQ(Hash(DrawAll(Path::Best)), 0xc4811516096c0387ull);
}

TEST(PicturePaths, TheSwitchChoosesWhatBestDraws) {
    const Path widest = compositor::BestPath();
    EXPECT_TRUE(compositor::Runs(widest));
    EXPECT_EQ(compositor::UsePath(Path::Scalar), widest);
    EXPECT_EQ(compositor::BestPath(), Path::Scalar);
    EXPECT_EQ(compositor::UsePath(Path::Best), Path::Scalar);
    EXPECT_EQ(compositor::BestPath(), widest);
}

}  // namespace
