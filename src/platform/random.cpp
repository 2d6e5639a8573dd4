// The game's one random source: a Mersenne Twister (MT19937, the same
// numbers as std::mt19937), seeded from the clock in the game and from
// --seed in the headless driver. Its whole state is open, so a replay keeps
// it and puts it back in one copy, however many draws were made before.
#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

constexpr int kN = RANDOM_STATE_WORDS;
constexpr int kM = 397;

struct Source {
    std::uint32_t words[kN];
    int position = kN;  // the next word to temper; kN: twist first

    void Seed(std::uint32_t seed) {
        words[0] = seed;
        for (int k = 1; k < kN; ++k)
            words[k] =
                1812433253u * (words[k - 1] ^ (words[k - 1] >> 30)) + static_cast<std::uint32_t>(k);
        position = kN;
    }
    void Twist() {
        for (int k = 0; k < kN; ++k) {
            const std::uint32_t y = (words[k] & 0x80000000u) | (words[(k + 1) % kN] & 0x7fffffffu);
            words[k] = words[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        }
        position = 0;
    }
    std::uint32_t Next() {
        if (position >= kN) Twist();
        std::uint32_t y = words[position++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }
};

Source g_random;
std::uint32_t g_seed = 0;   // the seed in force, never 0 after RandomSeed
std::uint64_t g_draws = 0;  // draws since that seed
struct Saved {
    Source random;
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
    g_random.Seed(seed);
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
    g_random.Seed(seed);
    for (std::uint64_t i = 0; i < draws; ++i) g_random.Next();
    g_seed = seed;
    g_draws = draws;
}

RandomState RandomCapture() {
    RandomState state;
    state.seed = g_seed;
    state.draws = g_draws;
    std::memcpy(state.words, g_random.words, sizeof state.words);
    state.position = static_cast<std::uint16_t>(g_random.position);
    return state;
}

bool RandomRestore(const RandomState& state) {
    if (state.position > kN) return false;
    std::memcpy(g_random.words, state.words, sizeof state.words);
    g_random.position = state.position;
    g_seed = state.seed;
    g_draws = state.draws;
    return true;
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
    const std::uint64_t draw = g_random.Next();
    return static_cast<int>((draw * (static_cast<std::uint64_t>(max) + 1)) >> 32);
}
