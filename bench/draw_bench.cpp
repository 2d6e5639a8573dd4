// Cost of drawing on the headless platform's software picture: the scrolling
// scenery (all of it, or only its first objects, to tell the sky wall from the
// side panels), and a field full of turned bullet sprites. Each iteration ends
// by reading a pixel back, so the renderer has really drawn everything queued.
// Run from the build folder's top, beside item/.
#include <benchmark/benchmark.h>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "render/background.h"

namespace {

// The headless platform, started once for every benchmark of this file.
bool StartPlatform() {
    static const bool started = [] {
        PlatformOptions options;
        options.headless = true;
        options.seed = 1;
        ConfigurePlatform(options);
        return InitPlatform() == 0;
    }();
    return started;
}

// Argument: objects of the scenery drawn, 1 to 3, in the game's order.
void BM_DrawBackground(benchmark::State& state) {
    if (!StartPlatform()) {
        state.SkipWithError("the headless platform did not start");
        return;
    }
    SetupBackground();
    if (object_count < 3 || Object[0].image < 1) {
        state.SkipWithError("scenery pictures missing: run beside item/");
        return;
    }
    object_count = static_cast<int>(state.range(0));
    // Past the first frames, where most strips are still fully faded.
    for (int i = 0; i < 200; ++i) DrawBackground();
    for (auto _ : state) {
        ClearBackBuffer();
        DrawBackground();
        benchmark::DoNotOptimize(ReadScreenPixel(200, 200));
    }
    SetupBackground();
}
BENCHMARK(BM_DrawBackground)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// A bullet picture of the game: its file, cells in its one row, cell size.
struct BulletSheet {
    const char* path;
    int cells, w, h;
};
constexpr BulletSheet kSmallOrbs{"item/picture/弾/b1.png", 6, 22, 22};
constexpr BulletSheet kRings{"item/picture/弾/b4.png", 10, 38, 38};  // the boss's ring fans
constexpr BulletSheet kStars{"item/picture/弾/b11.png", 8, 35, 32};

// Argument: turned bullet sprites drawn, each at its own angle, spread over
// the playfield; `add` draws them additive, as the boss's glowing bullets are.
void DrawTurnedSheet(benchmark::State& state, const BulletSheet& sheet, bool add) {
    if (!StartPlatform()) {
        state.SkipWithError("the headless platform did not start");
        return;
    }
    int cells[10];
    if (LoadImageCells(sheet.path, sheet.cells, sheet.cells, 1, sheet.w, sheet.h, cells) != 0) {
        state.SkipWithError("bullet picture missing: run beside item/");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    SetClipRect(32, 16, 416, 464);
    if (add) SetBlend(BLEND_ADD, 255);
    for (auto _ : state) {
        ClearBackBuffer();
        for (int i = 0; i < count; ++i) {
            const double x = 32 + (i * 37) % 384;
            const double y = 16 + (i * 53) % 448;
            DrawImageRotated(x, y, 1.0, i * 0.1, cells[i % sheet.cells], true);
        }
        benchmark::DoNotOptimize(ReadScreenPixel(200, 200));
    }
    SetBlend(BLEND_NONE, 0);
    SetClipRect(0, 0, 640, 480);
    for (int i = 0; i < sheet.cells; ++i) FreeImage(cells[i]);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DrawRotatedBullets(benchmark::State& state) {
    DrawTurnedSheet(state, kSmallOrbs, false);
}
BENCHMARK(BM_DrawRotatedBullets)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_DrawRotatedRings(benchmark::State& state) {
    DrawTurnedSheet(state, kRings, false);
}
BENCHMARK(BM_DrawRotatedRings)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DrawRotatedStars(benchmark::State& state) {
    DrawTurnedSheet(state, kStars, false);
}
BENCHMARK(BM_DrawRotatedStars)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DrawRotatedStarsAdd(benchmark::State& state) {
    DrawTurnedSheet(state, kStars, true);
}
BENCHMARK(BM_DrawRotatedStarsAdd)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
