// Cost of the bullet groups per frame: moving every live bullet, and testing
// every live bullet against the ship, at 10, 100 and 1000 live groups of 300
// bullets each. Each reports bytes of bullet records walked per second;
// BM_MemcpySameBytes copies the same number of bytes for comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "assets/defaults.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "enemy/shot_patterns.h"
#include "player/bomb.h"
#include "player/hits.h"
#include "player/player.h"

namespace {

constexpr int kBulletsPerGroup = 300;

std::int64_t BulletBytes(int groups) {
    return static_cast<std::int64_t>(groups) * kBulletsPerGroup * sizeof(Bullet);
}

// `groups` live groups of an empty pattern, owned by a live enemy, each with
// 300 bullets spread over the upper field. Speed 0 keeps them on the field
// for ever; the motion step does the same work at any speed.
void FillGroups(int groups) {
    ClearShotPool();
    for (int k = 0; k < BULLET_KIND_COUNT; ++k) bullet_kind_info[k] = BULLET_KIND_DEFAULTS[k];
    enemy[0] = Enemy{};
    enemy[0].in_use = 1;
    enemy[0].x = 192;
    enemy[0].y = 50;
    enemy[0].shot_pattern = SHOT_PATTERN_FIRST_EMPTY;
    enemy[0].bullet_kind = 1;
    for (int g = 0; g < groups; ++g) {
        StartShot(0);
        for (int i = 0; i < kBulletsPerGroup; ++i) {
            const int b = FindFreeBullet(g);
            Bullet& bullet = shot[g].bullet[b];
            bullet.in_use = 1;
            bullet.kind = (g + i) % BULLET_KIND_COUNT;
            bullet.frame = 1;
            bullet.grazable = 1;
            bullet.x = (i * 37 + g * 11) % 384;
            bullet.y = (i * 53 + g * 7) % 400;
            bullet.angle = i * 0.1;
            bullet.speed = 0;
        }
    }
    // The ship below every bullet, clear of grazes, and able to be struck.
    player = Player{};
    player.x = 192;
    player.y = 440;
    bomb_start = 0;
}

void BM_UpdateShots(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    FillGroups(groups);
    for (auto _ : state) {
        UpdateShots();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * BulletBytes(groups));
    ClearShotPool();
}

void BM_CheckPlayerHits(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    FillGroups(groups);
    for (auto _ : state) {
        CheckPlayerHits();
        benchmark::ClobberMemory();
    }
    if (player.state != PLAYER_ALIVE || player.graze != 0) state.SkipWithError("ship was touched");
    state.SetBytesProcessed(state.iterations() * BulletBytes(groups));
    ClearShotPool();
}

void BM_MemcpySameBytes(benchmark::State& state) {
    const std::size_t bytes =
        static_cast<std::size_t>(BulletBytes(static_cast<int>(state.range(0))));
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// A new game on a pool that was used up to 40 groups: what ResetGame pays.
void BM_ClearShotPool(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FillGroups(40);
        state.ResumeTiming();
        ClearShotPool();
    }
}

}  // namespace

BENCHMARK(BM_UpdateShots)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckPlayerHits)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpySameBytes)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearShotPool)->Unit(benchmark::kMicrosecond);

// main() comes from the one BENCHMARK_MAIN of this folder's program (reset_bench.cpp).
