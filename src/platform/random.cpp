// The game's one random source: a Mersenne Twister, seeded from the clock in
// the game and from --seed in the headless driver.
#include <chrono>
#include <cstdint>
#include <random>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {
std::mt19937 g_random;
}

void RandomSeed(std::uint32_t seed) {
    if (seed == 0) {
        seed =
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    g_random.seed(seed);
}

int RandomUpTo(int max) {
    if (max <= 0) return 0;
    // Scale a 32-bit draw onto 0..max; the same draw gives the same answer everywhere.
    const std::uint64_t draw = g_random();
    return static_cast<int>((draw * (static_cast<std::uint64_t>(max) + 1)) >> 32);
}
