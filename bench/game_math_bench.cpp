// The game's own sine, cosine and arc tangent beside the C library's, on the
// same arguments: angles of a few turns either way, as play turns bullets by,
// and differences of playfield positions for atan2. Each iteration is one
// call; items_per_second gives the calls a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "maths/game_math.h"

namespace {

constexpr int ARGUMENTS = 4096;  // a power of two, so the index wraps with a mask

// Fixed arguments (a linear congruential walk), the same for both sides.
std::vector<double> Spread(double lo, double hi, std::uint64_t seed) {
    std::vector<double> v(ARGUMENTS);
    std::uint64_t s = seed;
    for (double& x : v) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        x = lo + (hi - lo) * static_cast<double>(s >> 11) * 0x1p-53;
    }
    return v;
}

const std::vector<double>& Angles() {
    static const std::vector<double> v = Spread(-8 * 3.141592653589793, 8 * 3.141592653589793, 1);
    return v;
}
const std::vector<double>& FieldX() {
    static const std::vector<double> v = Spread(-640, 640, 2);
    return v;
}
const std::vector<double>& FieldY() {
    static const std::vector<double> v = Spread(-480, 480, 3);
    return v;
}

template <double (*F)(double)>
void OneArgument(benchmark::State& state) {
    const std::vector<double>& a = Angles();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(a[i]));
        i = (i + 1) & (ARGUMENTS - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

template <double (*F)(double, double)>
void TwoArguments(benchmark::State& state) {
    const std::vector<double>& y = FieldY();
    const std::vector<double>& x = FieldX();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(y[i], x[i]));
        i = (i + 1) & (ARGUMENTS - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

double LibSin(double x) {
    return std::sin(x);
}
double LibCos(double x) {
    return std::cos(x);
}
double LibAtan2(double y, double x) {
    return std::atan2(y, x);
}

void BM_MathSinGame(benchmark::State& state) {
    OneArgument<GameSin>(state);
}
void BM_MathSinLib(benchmark::State& state) {
    OneArgument<LibSin>(state);
}
void BM_MathCosGame(benchmark::State& state) {
    OneArgument<GameCos>(state);
}
void BM_MathCosLib(benchmark::State& state) {
    OneArgument<LibCos>(state);
}
void BM_MathAtan2Game(benchmark::State& state) {
    TwoArguments<GameAtan2>(state);
}
void BM_MathAtan2Lib(benchmark::State& state) {
    TwoArguments<LibAtan2>(state);
}

// Both of one angle, as a bullet's step takes them.
void BM_MathSinCosGame(benchmark::State& state) {
    const std::vector<double>& a = Angles();
    std::size_t i = 0;
    for (auto _ : state) {
        double s, c;
        GameSinCos(a[i], &s, &c);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
        i = (i + 1) & (ARGUMENTS - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_MathSinCosLib(benchmark::State& state) {
    const std::vector<double>& a = Angles();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::sin(a[i]));
        benchmark::DoNotOptimize(std::cos(a[i]));
        i = (i + 1) & (ARGUMENTS - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_MathSinGame);
BENCHMARK(BM_MathSinLib);
BENCHMARK(BM_MathCosGame);
BENCHMARK(BM_MathCosLib);
BENCHMARK(BM_MathSinCosGame);
BENCHMARK(BM_MathSinCosLib);
BENCHMARK(BM_MathAtan2Game);
BENCHMARK(BM_MathAtan2Lib);
