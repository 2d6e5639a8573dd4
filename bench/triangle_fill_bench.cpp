// The triangle filler on the draws the scenery and sprites will give it, onto
// one 640 x 480 picture: a strip over the whole 384 x 448 playfield repeating
// its texture (flat or in perspective, each sampling), a floor seen in
// perspective, and 500 small sprite quads. Items are pixels filled, so
// items per second / 1e9 is pixels per nanosecond.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "picture/triangle_fill.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kFieldX = 32, kFieldY = 16, kFieldW = 384, kFieldH = 448;

// A 96 x 80 texture of soft stripes and part-clear pixels, premultiplied, as
// the scenery's strips look; not a power of two, as theirs are not.
std::vector<std::uint32_t> Texture(int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = 160 + static_cast<std::uint32_t>((x * 7 + y * 3) % 96);
            const std::uint32_t c = static_cast<std::uint32_t>((x ^ y) & 63) + 60;
            px[static_cast<std::size_t>(y * w + x)] = compositor::Premultiply(
                a << 24 | c << 16 | (c / 2 + 40) << 8 | static_cast<std::uint32_t>(x * 2));
        }
    }
    return px;
}

struct Canvas {
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(kW * kH, 0xff101828);
    compositor::Pixels View() { return {px.data(), kW, kH, kW}; }
};

compositor::FillVertex Corner(float x, float y, float q, float u, float v) {
    return {x, y, q, u, v, 255, 255, 255, 255};
}

// A quad a, b, c, d (clockwise) as the two triangles a b c and a c d.
void FillQuad(Canvas* canvas, const compositor::FillVertex quad[4],
              const compositor::ConstPixels& src, compositor::Sampling sampling,
              compositor::Edges edges) {
    const compositor::ClipRect clip{kFieldX, kFieldY, kFieldX + kFieldW, kFieldY + kFieldH};
    compositor::FillTriangle(canvas->View(), clip, quad[0], quad[1], quad[2], src, sampling, edges,
                             compositor::Blend::Over);
    compositor::FillTriangle(canvas->View(), clip, quad[0], quad[2], quad[3], src, sampling, edges,
                             compositor::Blend::Over);
}

// Arguments: bilinear (1) or nearest (0); perspective (1) or flat (0). The
// strip covers the playfield and repeats its texture about 4 x 5 times.
void BM_TriangleFillStrip(benchmark::State& state) {
    const auto sampling = static_cast<compositor::Sampling>(state.range(0));
    const bool perspective = state.range(1) != 0;
    const std::vector<std::uint32_t> texture = Texture(96, 80);
    const compositor::ConstPixels src{texture.data(), 96, 80, 96};
    // In perspective the far (top) edge lies three times deeper than the near one.
    const float far_q = perspective ? 1.0f / 3 : 1.0f;
    const float x0 = kFieldX, y0 = kFieldY, x1 = kFieldX + kFieldW, y1 = kFieldY + kFieldH;
    const compositor::FillVertex quad[4] = {
        Corner(x0, y0, far_q, -37.5f, 13), Corner(x1, y0, far_q, 346.5f, 13),
        Corner(x1, y1, 1, 346.5f, 413), Corner(x0, y1, 1, -37.5f, 413)};
    Canvas canvas;
    for (auto _ : state) {
        FillQuad(&canvas, quad, src, sampling, compositor::Edges::Repeat);
        benchmark::DoNotOptimize(canvas.px.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFieldW * kFieldH);
}
BENCHMARK(BM_TriangleFillStrip)
    ->ArgNames({"bilinear", "perspective"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A floor seen in perspective: a trapezoid from a narrow far edge near the
// top of the playfield to the full width at its bottom, bilinear and repeating.
void BM_TriangleFillFloor(benchmark::State& state) {
    const std::vector<std::uint32_t> texture = Texture(96, 80);
    const compositor::ConstPixels src{texture.data(), 96, 80, 96};
    const float x0 = kFieldX, y0 = kFieldY + 48, x1 = kFieldX + kFieldW, y1 = kFieldY + kFieldH;
    const float mid = (x0 + x1) / 2, far_half = kFieldW / 2 / 4.0f;
    const compositor::FillVertex quad[4] = {
        Corner(mid - far_half, y0, 0.25f, 0, 0), Corner(mid + far_half, y0, 0.25f, 384, 0),
        Corner(x1, y1, 1.0f, 384, 1200), Corner(x0, y1, 1.0f, 0, 1200)};
    Canvas canvas;
    for (auto _ : state) {
        FillQuad(&canvas, quad, src, compositor::Sampling::Bilinear, compositor::Edges::Repeat);
        benchmark::DoNotOptimize(canvas.px.data());
        benchmark::ClobberMemory();
    }
    // The trapezoid's area: its mean width times its height.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<long long>((far_half * 2 + kFieldW) / 2 * (y1 - y0)));
}
BENCHMARK(BM_TriangleFillFloor)->Unit(benchmark::kMicrosecond);

// 500 upright 32 x 32 sprite quads, nearest and clamped, spread over the
// playfield (each drawn 1:1, as the quads of mirrored sprites are).
void BM_TriangleFillSprites(benchmark::State& state) {
    constexpr int kSprite = 32, kSprites = 500;
    const std::vector<std::uint32_t> texture = Texture(kSprite, kSprite);
    const compositor::ConstPixels src{texture.data(), kSprite, kSprite, kSprite};
    std::vector<compositor::FillVertex> quads;
    std::uint32_t s = 12345;
    for (int i = 0; i < kSprites; ++i) {
        s = s * 1103515245u + 12345u;
        const float x = kFieldX + static_cast<float>((s >> 8) % (kFieldW - kSprite));
        s = s * 1103515245u + 12345u;
        const float y = kFieldY + static_cast<float>((s >> 8) % (kFieldH - kSprite));
        // Mirrored left to right: u runs from the right edge back.
        quads.push_back(Corner(x, y, 1, kSprite, 0));
        quads.push_back(Corner(x + kSprite, y, 1, 0, 0));
        quads.push_back(Corner(x + kSprite, y + kSprite, 1, 0, kSprite));
        quads.push_back(Corner(x, y + kSprite, 1, kSprite, kSprite));
    }
    Canvas canvas;
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            FillQuad(&canvas, &quads[static_cast<std::size_t>(i) * 4], src,
                     compositor::Sampling::Nearest, compositor::Edges::Clamp);
        }
        benchmark::DoNotOptimize(canvas.px.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * kSprite * kSprite);
}
BENCHMARK(BM_TriangleFillSprites)->Unit(benchmark::kMicrosecond);

}  // namespace
