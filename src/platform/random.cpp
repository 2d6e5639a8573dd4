// The game's one random source: a Mersenne Twister, seeded from the clock in
// the game and from --seed in the headless driver.
#include <chrono>
#include <cstdint>
#include <random>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {
std::mt19937 g_random;
std::uint32_t g_seed = 0;   // the seed in force, never 0 after RandomSeed
std::uint64_t g_draws = 0;  // draws since that seed
struct Saved {
    std::mt19937 random;
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
};
Saved g_saved;
}  // namespace

void RandomSeed(std::uint32_t seed) {
    if (seed == 0) {
        seed =
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        if (seed == 0) seed = 1;
    }
    g_random.seed(seed);
    g_seed = seed;
    g_draws = 0;
}

std::uint32_t RandomSeedInUse() {
    return g_seed;
}
std::uint64_t RandomDrawCount() {
    return g_draws;
}

void RandomRestart(std::uint32_t seed, std::uint64_t draws) {
    g_random.seed(seed);
    g_random.discard(draws);
    g_seed = seed;
    g_draws = draws;
}

void SaveRandomSource() {
    g_saved = Saved{g_random, g_seed, g_draws};
}

void RestoreRandomSource() {
    g_random = g_saved.random;
    g_seed = g_saved.seed;
    g_draws = g_saved.draws;
}

int RandomUpTo(int max) {
    if (max <= 0) return 0;
    // Scale a 32-bit draw onto 0..max; the same draw gives the same answer everywhere.
    ++g_draws;
    const std::uint64_t draw = g_random();
    return static_cast<int>((draw * (static_cast<std::uint64_t>(max) + 1)) >> 32);
}
