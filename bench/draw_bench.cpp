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

// Argument: turned bullet sprites drawn, each a 22 x 22 cell at its own angle.
void BM_DrawRotatedBullets(benchmark::State& state) {
    if (!StartPlatform()) {
        state.SkipWithError("the headless platform did not start");
        return;
    }
    static int cells[6] = {-1, -1, -1, -1, -1, -1};
    if (cells[0] < 1 && LoadImageCells("item/picture/弾/b1.png", 6, 6, 1, 22, 22, cells) != 0) {
        state.SkipWithError("bullet picture missing: run beside item/");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    SetClipRect(32, 16, 416, 464);
    for (auto _ : state) {
        ClearBackBuffer();
        for (int i = 0; i < count; ++i) {
            const double x = 32 + (i * 37) % 384;
            const double y = 16 + (i * 53) % 448;
            DrawImageRotated(x, y, 1.0, i * 0.1, cells[i % 6], true);
        }
        benchmark::DoNotOptimize(ReadScreenPixel(200, 200));
    }
    SetClipRect(0, 0, 640, 480);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DrawRotatedBullets)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
