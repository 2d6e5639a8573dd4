// The cost of a new game: ResetGame after a game that used a few bullet
// groups, and the process's peak resident size after ten new games (the
// bullet pool alone is over 200 MB, so a reset that touched all of it would
// show here at once).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "assets/defaults.h"
#include "enemy/bullets.h"
#include "main/new_game.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "render/background.h"

namespace {

constexpr int kUsedGroups = 16;  // groups a short game leaves behind

// The folder holding item/: beside the program or one level up (the build folder).
std::string FindGameDir() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::filesystem::path exe_dir = std::filesystem::path(path).parent_path();
    for (const std::filesystem::path& dir : {exe_dir, exe_dir.parent_path()}) {
        if (std::filesystem::exists(dir / "item")) return dir.string();
    }
    return exe_dir.string();
}

void StartHeadless() {
    static bool started = false;
    if (started) return;
    PlatformOptions options;
    options.headless = true;
    options.no_render = true;
    options.seed = 1;
    options.game_dir = FindGameDir();
    ConfigurePlatform(options);
    if (InitPlatform() != 0) {
        std::fprintf(stderr, "the headless platform did not start\n");
        return;
    }
    SetDefaults();
    started = true;
}

// What a game leaves in the bullet pool: a few groups with bullets here and there.
void PlayAShortGame() {
    for (int g = 0; g < kUsedGroups; ++g) {
        shot[g].status = SHOT_OWNER_GONE;
        shot[g].frame = 200;
        for (int b = 0; b < SHOT_BULLET_MAX; b += 97) shot[g].bullet[b].in_use = 1;
        shot[g].bullet_end = SHOT_BULLET_MAX;
    }
    if (shot_high_water < kUsedGroups) shot_high_water = kUsedGroups;
}

// Peak resident size of the process in kilobytes (VmHWM), or -1.
long PeakResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kb);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

void BM_ResetGameAfterAGame(benchmark::State& state) {
    StartHeadless();
    for (auto _ : state) {
        PlayAShortGame();
        ResetGame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResetGameAfterAGame)->Unit(benchmark::kMicrosecond);

// The background's share of the reset: a new game reads its two pictures again.
void BM_SetupBackground(benchmark::State& state) {
    StartHeadless();
    for (auto _ : state) SetupBackground();
}
BENCHMARK(BM_SetupBackground)->Unit(benchmark::kMicrosecond);

// The pool's share of the reset, without the background pictures a new game reloads.
void BM_ClearShotPoolAfterAGame(benchmark::State& state) {
    StartHeadless();
    for (auto _ : state) {
        PlayAShortGame();
        ClearShotPool();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearShotPoolAfterAGame)->Unit(benchmark::kMicrosecond);

void BM_PeakMemoryAfterTenNewGames(benchmark::State& state) {
    StartHeadless();
    for (auto _ : state) {
        for (int game = 0; game < 10; ++game) {
            PlayAShortGame();
            ResetGame();
        }
        benchmark::ClobberMemory();
    }
    const long kb = PeakResidentKb();
    state.counters["peak_rss_mb"] = static_cast<double>(kb) / 1024.0;
    state.counters["pool_mb"] = static_cast<double>(sizeof shot) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PeakMemoryAfterTenNewGames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
