// The CPU compositor on the densest pass of the boss's fourth phase: 2,185
// upright 38 x 38 ring sprites onto one 640 x 480 picture, in each path and
// both blend modes; with pixman's OVER and ADD beside it when pixman's
// headers were found. Items are pixels blended, so items per second / 1e9 is
// pixels per nanosecond (of the sprites' whole boxes, also when only each
// row's span is drawn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "picture/compositor.h"

#ifdef QUORVEL_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kW = 640, kH = 480, kSprite = 38, kSprites = 2185;

// A soft premultiplied ring, as the rings of the densest pass look.
std::vector<std::uint32_t> Ring() {
    std::vector<std::uint32_t> px(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y) {
        for (int x = 0; x < kSprite; ++x) {
            const double r = std::hypot(x - 18.5, y - 18.5);
            const double edge = std::fabs(r - 13.0);
            const int a = edge < 5.0 ? static_cast<int>(255 * (1.0 - edge / 5.0)) : 0;
            px[y * kSprite + x] =
                compositor::Premultiply(static_cast<std::uint32_t>(a) << 24 | 0x60a0ff);
        }
    }
    return px;
}

// Pixels on a 64-byte boundary, as the game's picture and sheets are, so runs
// do not differ by where the heap happened to put them.
struct AlignedPixels {
    std::vector<std::uint32_t> store;
    std::uint32_t* data;
    AlignedPixels(std::size_t count, std::uint32_t fill) : store(count + 16, fill) {
        const auto at = reinterpret_cast<std::uintptr_t>(store.data());
        data = store.data() + ((64 - at % 64) % 64) / 4;
    }
};

// Where each sprite lands: spread over the playfield, the same every run.
struct Place {
    int x, y;
};
std::vector<Place> Places() {
    std::vector<Place> places(kSprites);
    std::uint32_t s = 12345;
    for (Place& p : places) {
        s = s * 1103515245u + 12345u;
        p.x = 32 - 19 + static_cast<int>((s >> 8) % 384);
        s = s * 1103515245u + 12345u;
        p.y = 16 - 19 + static_cast<int>((s >> 8) % 448);
    }
    return places;
}

void BM_CompositorDensestPass(benchmark::State& state) {
    const auto path = static_cast<compositor::Path>(state.range(0));
    const auto blend = static_cast<compositor::Blend>(state.range(1));
    const bool trimmed = state.range(2) != 0;
    if (!compositor::Runs(path)) {
        state.SkipWithError("this processor does not run the path");
        return;
    }
    const std::vector<std::uint32_t> ring_pixels = Ring();
    AlignedPixels ring(ring_pixels.size(), 0);
    std::copy(ring_pixels.begin(), ring_pixels.end(), ring.data);
    const std::vector<Place> places = Places();
    AlignedPixels picture(kW * kH, 0xff101828);
    const compositor::Pixels dst{picture.data, kW, kH, kW};
    const compositor::ConstPixels src{ring.data, kSprite, kSprite, kSprite};
    compositor::RowSpan spans[kSprite];
    compositor::FindRowSpans(src, spans);
    for (auto _ : state) {
        for (const Place& p : places) {
            compositor::Blit(dst, p.x, p.y, src, 0, 0, kSprite, kSprite, blend, {}, path,
                             trimmed ? spans : nullptr);
        }
        benchmark::DoNotOptimize(picture.data);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * kSprite * kSprite);
}
BENCHMARK(BM_CompositorDensestPass)
    ->ArgNames({"path", "add", "spans"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Thin turned beams, as the boss's first phase fills the field with them:
// 250 beams of 5 x 120 at angles all round, drawn straight into the picture
// with bilinear samples. Items are the pixels of the beams themselves.
void BM_CompositorTurnedBeams(benchmark::State& state) {
    constexpr int kBeamW = 5, kBeamH = 120, kBeams = 250;
    std::vector<std::uint32_t> beam(kBeamW * kBeamH, compositor::Premultiply(0xc0ffd080));
    const compositor::ConstPixels src{beam.data(), kBeamW, kBeamH, kBeamW};
    const std::vector<Place> places = Places();
    AlignedPixels picture(kW * kH, 0xff101828);
    const compositor::Pixels dst{picture.data, kW, kH, kW};
    for (auto _ : state) {
        for (int i = 0; i < kBeams; ++i) {
            compositor::BlitTurned(dst, places[i].x + 19, places[i].y + 19, src, i * 0.731, 1.0,
                                   compositor::Blend::Add);
        }
        benchmark::DoNotOptimize(picture.data);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBeams * kBeamW * kBeamH);
}
BENCHMARK(BM_CompositorTurnedBeams)->Unit(benchmark::kMillisecond);

#ifdef QUORVEL_BENCH_PIXMAN
void BM_PixmanDensestPass(benchmark::State& state) {
    const pixman_op_t op = state.range(0) ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    const std::vector<std::uint32_t> ring_pixels = Ring();
    AlignedPixels ring(ring_pixels.size(), 0);
    std::copy(ring_pixels.begin(), ring_pixels.end(), ring.data);
    const std::vector<Place> places = Places();
    AlignedPixels picture(kW * kH, 0xff101828);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, picture.data, kW * 4);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, ring.data, kSprite * 4);
    for (auto _ : state) {
        for (const Place& p : places) {
            pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, p.x, p.y, kSprite, kSprite);
        }
        benchmark::DoNotOptimize(picture.data);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * kSprites * kSprite * kSprite);
}
BENCHMARK(BM_PixmanDensestPass)->ArgName("add")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
