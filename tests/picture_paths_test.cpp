// Every path of the picture's pixel loops (the scalar reference, the portable
// vector loops, SSE2, AVX2) against the scalar reference, byte for byte, on
// draws that reach the edges: clip edges, widths that are no multiple of a
// vector, alpha 0 and 255, additive light that saturates, bilinear and
// nearest samples, repeats far out, turned sprites, triangles close to the
// eye, the soft layer; and apart, a floor's rows at one depth and flat strips
// stepped a vector at a time, where the vector paths take shortcuts. The
// first draws are hashed and the hash pinned: every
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

// Every vector path this processor runs draws the scalar reference's bytes.
void ExpectTheReferencesBytes(std::vector<Image> (*draw)(Path)) {
    const std::vector<Image> want = draw(Path::Scalar);
    for (Path path : {Path::Portable, Path::Sse2, Path::Avx2}) {
        if (!compositor::Runs(path)) continue;
        SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path));
        const std::vector<Image> got = draw(path);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(got[i].px, want[i].px) << "picture " << i;
        }
    }
}

TEST(PicturePaths, EveryPathDrawsTheScalarReferencesBytes) {
    ExpectTheReferencesBytes(DrawAll);
}

// The scalar reference's bytes of every draw above, on every processor and
// compiler: a different hash here is a picture that differs between machines.
TEST(PicturePaths, TheirBytesAreTheSameOnEveryProcessor) {
    EXPECT_EQ(Hash(DrawAll(Path::Scalar)), 0xc4811516096c0387ull);
    EXPECT_EQ(Hash(DrawAll(Path::Best)), 0xc4811516096c0387ull);
}

// A quad a b c d as the triangles a b c and a c d.
void FillQuad(Image* picture, const ClipRect& clip, const FillVertex quad[4], const Image& texture,
              Sampling sampling, Edges edges, Blend blend) {
    compositor::FillTriangle(picture->View(), clip, quad[0], quad[1], quad[2], texture.Read(),
                             sampling, edges, blend);
    compositor::FillTriangle(picture->View(), clip, quad[0], quad[2], quad[3], texture.Read(),
                             sampling, edges, blend);
}

// Spans the vector paths take shortcuts on, whose bytes must still be the
// reference's: rows of a floor, each at one depth (q the same along the row,
// so the vector paths divide once a span where the reference divides a
// pixel at a time), from depths close to the eye to very far, and flat
// strips whose points the vector paths step a vector at a time (v standing
// still along a row, u too, repeats wrapping many times within one span and
// spans of several chunks). Spans of one pixel, spans cut by the clip, every
// sampling, edge mode and blend, one colour and colours that vary.
std::vector<Image> DrawFloorsAndStrips(Path path) {
    const Path before = compositor::UsePath(path);
    Dice dice(20270104);
    // Floors read a large texture: far from its origin a point's last bit
    // moves its 16.16 place by many steps, so a rounding of its own shows.
    const Image large(1200, 900, &dice);
    const Image texture(13, 6, &dice);
    std::vector<Image> out;
    struct Depths {
        float far_q, near_q;
    };
    // 1 / depth at the far (top) and near (bottom) edge.
    const Depths depths[] = {{0.25f, 1.0f},   {1.0f / 256, 4.0f}, {1e-6f, 3e-6f},
                             {1000.0f, 4e4f}, {2.0f, 0.5f},       {0.75f, 0.75f}};
    for (const Depths& d : depths) {
        for (int i = 0; i < 12; ++i) {
            Image picture(150, 40, &dice);
            const float top = dice.Real(-4, 10), bottom = dice.Real(20, 44);
            // A trapezoid, narrower at the far edge; i % 4 == 3 a sliver a pixel wide.
            const float left = dice.Real(-8, 20),
                        right = i % 4 == 3 ? left + 1 : dice.Real(60, 158);
            const float inset = i % 4 == 3 ? 0.0f : dice.Real(0, 20);
            const float u0 = dice.Real(0, 1200), v0 = dice.Real(0, 900);
            const float u1 = u0 + dice.Real(-1000, 1000), v1 = v0 + dice.Real(-800, 800);
            FillVertex quad[4] = {{left + inset, top, d.far_q, u0, v0, 255, 255, 255, 255},
                                  {right - inset, top, d.far_q, u1, v0, 255, 255, 255, 255},
                                  {right, bottom, d.near_q, u1, v1, 255, 255, 255, 255},
                                  {left, bottom, d.near_q, u0, v1, 255, 255, 255, 255}};
            if (i % 3 == 1) {
                // Colours that vary (in perspective, divided by q as the positions are).
                for (FillVertex& c : quad) {
                    c.g = dice.Real(-20, 275);
                    c.a = dice.Real(0, 255);
                }
            }
            if (i % 5 == 2) std::swap(quad[1], quad[3]);  // the other winding
            const ClipRect clip = i % 2 ? ClipRect{dice.Between(0, 30), dice.Between(0, 10),
                                                   dice.Between(90, 150), dice.Between(25, 40)}
                                        : ClipRect{0, 0, 150, 40};
            FillQuad(&picture, clip, quad, large, static_cast<Sampling>(i % 2),
                     static_cast<Edges>((i / 2) % 2), static_cast<Blend>(i % 3));
            out.push_back(picture);
        }
    }
    // Flat strips: a row's v the same along it (du 0 too when u0 == u1),
    // repeats far out and many times a span, and clamped points past both edges.
    for (int i = 0; i < 24; ++i) {
        Image picture(200, 12, &dice);
        const float u0 = i % 4 == 0 ? 5.5f : dice.Real(-600, 600);
        const float u1 = i % 4 == 0 ? u0 : u0 + dice.Real(-900, 900);
        const float v0 = dice.Real(-30, 30), v1 = v0 + dice.Real(-20, 20);
        const float x0 = dice.Real(-3, 100), x1 = dice.Real(101, 203);
        FillVertex quad[4] = {{x0, -1, 1, u0, v0, 255, 255, 255, 255},
                              {x1, -1, 1, u1, v0, 255, 255, 255, 255},
                              {x1, 13, 1, u1, v1, 255, 255, 255, 255},
                              {x0, 13, 1, u0, v1, 255, 255, 255, 255}};
        const float alpha = i % 3 ? 255.0f : dice.Real(1, 254);
        for (FillVertex& c : quad) c.a = alpha;
        FillQuad(&picture, {0, 0, 200, 12}, quad, texture, static_cast<Sampling>(i % 2),
                 static_cast<Edges>((i / 2) % 2), static_cast<Blend>(i % 3));
        out.push_back(picture);
    }
    compositor::UsePath(before);
    return out;
}

TEST(PicturePaths, FloorRowsAndSteppedStripsGiveTheReferencesBytes) {
    ExpectTheReferencesBytes(DrawFloorsAndStrips);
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
