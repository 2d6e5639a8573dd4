// The picture's pixel loops a pixel at a time, on each path (0 the scalar
// reference, 1 the portable vector loops, what arm64 and wasm run, 2 SSE2,
// 3 AVX2; compositor::UsePath chooses): the compositor's over, additive and
// copy, the triangle filler's flat and perspective spans, and the soft
// layer's reduction and enlargement, the window's enlargement. Items are pixels drawn, so 1e9 /
// items_per_second is nanoseconds a pixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "picture/compositor.h"
#include "picture/half_layer.h"
#include "picture/triangle_fill.h"
#include "picture/window_enlarge.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kFieldX = 32, kFieldY = 16, kFieldW = 384, kFieldH = 448;

std::vector<std::uint32_t> RandomPixels(int count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(count));
    for (std::uint32_t& p : px) {
        const std::uint32_t a = rng() & 255;
        p = a << 24 | (rng() % (a + 1)) << 16 | (rng() % (a + 1)) << 8 | (rng() % (a + 1));
    }
    return px;
}

// Sets the path for one benchmark and gives Best back after it; false (the
// benchmark skipped) when this processor does not run the path.
struct OnPath {
    compositor::Path before;
    OnPath(benchmark::State& state, compositor::Path path) : before(compositor::UsePath(path)) {
        if (!compositor::Runs(path)) state.SkipWithError("this processor does not run the path");
    }
    ~OnPath() { compositor::UsePath(before); }
};

// 500 sprites of 48 x 40 (rows of 12, 10, 6 or 5 vectors and no tail) over
// the playfield, with each blend.
void BM_PathBlit(benchmark::State& state) {
    const auto path = static_cast<compositor::Path>(state.range(0));
    const auto blend = static_cast<compositor::Blend>(state.range(1));
    const OnPath on(state, path);
    constexpr int kSw = 48, kSh = 40, kSprites = 500;
    const std::vector<std::uint32_t> sprite = RandomPixels(kSw * kSh, 3);
    std::vector<std::uint32_t> picture = RandomPixels(kW * kH, 4);
    const compositor::Pixels dst{picture.data(), kW, kH, kW};
    const compositor::ConstPixels src{sprite.data(), kSw, kSh, kSw};
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            compositor::Blit(dst, kFieldX + (i * 37) % (kFieldW - kSw),
                             kFieldY + (i * 53) % (kFieldH - kSh), src, 0, 0, kSw, kSh, blend, {},
                             path);
        }
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * kSw * kSh);
}
BENCHMARK(BM_PathBlit)
    ->ArgNames({"path", "blend"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// A strip over the whole playfield repeating a 96 x 80 texture, bilinear,
// flat (the positions stepped in fixed point) or in perspective (divided by
// q a pixel), as the scenery draws it.
void BM_PathFillSpan(benchmark::State& state) {
    const auto path = static_cast<compositor::Path>(state.range(0));
    const bool perspective = state.range(1) != 0;
    const OnPath on(state, path);
    const std::vector<std::uint32_t> texture = RandomPixels(96 * 80, 5);
    const compositor::ConstPixels src{texture.data(), 96, 80, 96};
    std::vector<std::uint32_t> picture = RandomPixels(kW * kH, 6);
    const compositor::Pixels dst{picture.data(), kW, kH, kW};
    const float far_q = perspective ? 1.0f / 3 : 1.0f;
    const float x0 = kFieldX, y0 = kFieldY, x1 = kFieldX + kFieldW, y1 = kFieldY + kFieldH;
    auto corner = [](float x, float y, float q, float u, float v) {
        return compositor::FillVertex{x, y, q, u, v, 255, 255, 255, 255};
    };
    const compositor::FillVertex quad[4] = {
        corner(x0, y0, far_q, -37.5f, 13), corner(x1, y0, far_q, 346.5f, 13),
        corner(x1, y1, 1, 346.5f, 413), corner(x0, y1, 1, -37.5f, 413)};
    const compositor::ClipRect clip{kFieldX, kFieldY, kFieldX + kFieldW, kFieldY + kFieldH};
    for (auto _ : state) {
        for (int t = 0; t < 2; ++t) {
            compositor::FillTriangle(dst, clip, quad[0], quad[1 + t], quad[2 + t], src,
                                     compositor::Sampling::Bilinear, compositor::Edges::Repeat,
                                     compositor::Blend::Over);
        }
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFieldW * kFieldH);
}
BENCHMARK(BM_PathFillSpan)
    ->ArgNames({"path", "perspective"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The soft layer over the playfield: reduced from the picture, then enlarged
// back onto it. Items are the playfield's pixels.
void BM_PathHalfLayer(benchmark::State& state) {
    const auto path = static_cast<compositor::Path>(state.range(0));
    const OnPath on(state, path);
    std::vector<std::uint32_t> picture = RandomPixels(kW * kH, 7);
    std::vector<std::uint32_t> layer(static_cast<std::size_t>(kW / 2 * kH / 2));
    std::vector<std::uint16_t> scratch(compositor::EnlargeScratchWords(kW / 2));
    const compositor::Pixels dst{picture.data(), kW, kH, kW};
    const compositor::Pixels half{layer.data(), kW / 2, kH / 2, kW / 2};
    const compositor::ClipRect clip{kFieldX, kFieldY, kFieldX + kFieldW, kFieldY + kFieldH};
    const compositor::ClipRect area{clip.x0 / 2 - 1, clip.y0 / 2 - 1, clip.x1 / 2 + 1,
                                    clip.y1 / 2 + 1};
    for (auto _ : state) {
        compositor::ReduceToHalf({picture.data(), kW, kH, kW}, half, area);
        compositor::EnlargeFromHalf({layer.data(), kW / 2, kH / 2, kW / 2}, area, dst, clip,
                                    scratch.data());
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFieldW * kFieldH);
}
BENCHMARK(BM_PathHalfLayer)->ArgName("path")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The picture enlarged into a 3840 x 2160 frame buffer (2880 x 2160 of it,
// the rest bars), each kind (0 nearest, its 4 x 1920 centred, 1 smooth,
// 2 sharp), on each path, as the window does it frame after frame: the
// bars drawn once, the picture every time. Items are frame-buffer pixels.
void BM_PathWindowEnlarge(benchmark::State& state) {
    const auto path = static_cast<compositor::Path>(state.range(0));
    const auto how = static_cast<compositor::Enlargement>(state.range(1));
    const OnPath on(state, path);
    constexpr int kWindowW = 3840, kWindowH = 2160;
    const std::vector<std::uint32_t> picture = RandomPixels(kW * kH, 5);
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWindowW) * kWindowH);
    const bool nearest = how == compositor::Enlargement::Nearest;
    const int w = nearest ? 2560 : 2880, h = nearest ? 1920 : 2160;
    const int x = (kWindowW - w) / 2, y = (kWindowH - h) / 2;
    compositor::WindowEnlarger enlarger;
    enlarger.Prepare(kW, kH, kWindowW, kWindowH, {x, y, x + w, y + h}, how);
    const compositor::Pixels out{frame.data(), kWindowW, kWindowH, kWindowW};
    enlarger.Draw({picture.data(), kW, kH, kW}, out, path);
    for (auto _ : state) {
        enlarger.Draw({picture.data(), kW, kH, kW}, out, path, false);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWindowW * kWindowH);
}
BENCHMARK(BM_PathWindowEnlarge)
    ->ArgNames({"path", "kind"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
