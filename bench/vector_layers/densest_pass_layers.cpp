// The densest pass (2,185 upright 38 x 38 rings over the playfield, each row's span drawn)
// blended in three ways of writing the compositor's over and additive rows
// once for every processor, to choose between them (see run.sh beside this
// file, which builds it; not part of the game's build):
//
//   vector extensions  this tree's own loops (compositor::Blit on each path)
//   SIMDe              the SSE2 rows the compositor had before, through SIMDe:
//                      native on x86-64, and with SIMDE_NO_NATIVE its portable
//                      code (what a processor gets that SIMDe has no mapping for)
//   Highway            the rows in Highway's operations, its static target:
//                      1.0.3 has no SSE2 target, so a plain x86-64 build gets
//                      HWY_SCALAR, one lane (not timed); run.sh builds it again
//                      with -mssse3 and -mavx2 for its SSSE3 and AVX2 targets
//
// Every way is checked against the scalar reference's bytes before it is timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture/compositor.h"
#include "picture/pixel_math.h"

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <hwy/highway.h>
#include <simde/x86/sse2.h>

namespace {

using compositor::Blend;

constexpr int kW = 640, kH = 480, kSprite = 38, kSprites = 2185;

struct Scene {
    std::vector<std::uint32_t> ring = std::vector<std::uint32_t>(kSprite * kSprite);
    std::vector<compositor::RowSpan> spans = std::vector<compositor::RowSpan>(kSprite);
    std::vector<std::pair<int, int>> places;
    Scene() {
        for (int y = 0; y < kSprite; ++y) {
            for (int x = 0; x < kSprite; ++x) {
                const double edge = std::fabs(std::hypot(x - 18.5, y - 18.5) - 13.0);
                const int a = edge < 5.0 ? static_cast<int>(255 * (1.0 - edge / 5.0)) : 0;
                ring[static_cast<std::size_t>(y * kSprite + x)] =
                    compositor::Premultiply(static_cast<std::uint32_t>(a) << 24 | 0x60a0ff);
            }
        }
        compositor::FindRowSpans({ring.data(), kSprite, kSprite, kSprite}, spans.data());
        std::uint32_t s = 12345;
        for (int i = 0; i < kSprites; ++i) {
            s = s * 1103515245u + 12345u;
            const int x = 32 + static_cast<int>((s >> 8) % 346);
            s = s * 1103515245u + 12345u;
            places.emplace_back(x, 16 + static_cast<int>((s >> 8) % 410));
        }
    }
};

using Row = void (*)(std::uint32_t* d, const std::uint32_t* s, int n, Blend blend);

// The pass with a row function: each sprite's rows over their spans (all
// places lie within the picture).
void Pass(const Scene& scene, std::uint32_t* picture, Row row, Blend blend) {
    for (const auto& [px, py] : scene.places) {
        for (int y = 0; y < kSprite; ++y) {
            const compositor::RowSpan span = scene.spans[static_cast<std::size_t>(y)];
            if (span.begin >= span.end) continue;
            row(picture + (py + y) * kW + px + span.begin,
                scene.ring.data() + y * kSprite + span.begin, span.end - span.begin, blend);
        }
    }
}

void ScalarRow(std::uint32_t* d, const std::uint32_t* s, int n, Blend blend) {
    compositor::RowScalar(d, s, n, blend, false, {});
}

// ---- SIMDe: the SSE2 rows as they were written for x86-64 --------------------------

__m128i Mul255Sse2(__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
__m128i AlphaSse2(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}
__m128i OverSse2(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i s_lo = _mm_unpacklo_epi8(s, zero);
    const __m128i s_hi = _mm_unpackhi_epi8(s, zero);
    const __m128i d_lo =
        Mul255Sse2(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, AlphaSse2(s_lo)));
    const __m128i d_hi =
        Mul255Sse2(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, AlphaSse2(s_hi)));
    return _mm_packus_epi16(_mm_add_epi16(s_lo, d_lo), _mm_add_epi16(s_hi, d_hi));
}
void SimdeRow(std::uint32_t* d, const std::uint32_t* s, int n, Blend blend) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i out = blend == Blend::Over ? OverSse2(dst, src) : _mm_adds_epu8(dst, src);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
    ScalarRow(d + x, s + x, n - x, blend);
}

// ---- Highway: the same rows in its operations, its static target -------------------

#if HWY_TARGET != HWY_SCALAR
namespace hn = hwy::HWY_NAMESPACE;

void HighwayRow(std::uint32_t* d, const std::uint32_t* s, int n, Blend blend) {
    const hn::ScalableTag<std::uint8_t> d8;
    const hn::Repartition<std::uint16_t, decltype(d8)> d16;
    const hn::Repartition<std::int16_t, decltype(d8)> di16;
    const hn::Half<decltype(d8)> dh8;
    const int lanes = static_cast<int>(hn::Lanes(d8)) / 4;
    alignas(16) static constexpr std::uint8_t kAlpha[16] = {6,  7,  6,  7,  6,  7,  6,  7,
                                                            14, 15, 14, 15, 14, 15, 14, 15};
    const auto alpha_bytes = hn::LoadDup128(d8, kAlpha);
    const auto full = hn::Set(d16, 255), half = hn::Set(d16, 128);
    auto mul255 = [&](auto x, auto y) {
        const auto t = hn::Add(hn::Mul(x, y), half);
        return hn::ShiftRight<8>(hn::Add(t, hn::ShiftRight<8>(t)));
    };
    int x = 0;
    for (; x + lanes <= n; x += lanes) {
        auto* dp = reinterpret_cast<std::uint8_t*>(d + x);
        const auto src = hn::LoadU(d8, reinterpret_cast<const std::uint8_t*>(s + x));
        const auto dst = hn::LoadU(d8, dp);
        if (blend != Blend::Over) {
            hn::StoreU(hn::SaturatedAdd(dst, src), d8, dp);
            continue;
        }
        const auto s_lo = hn::PromoteTo(d16, hn::LowerHalf(dh8, src));
        const auto s_hi = hn::PromoteTo(d16, hn::UpperHalf(dh8, src));
        const auto a_lo =
            hn::BitCast(d16, hn::TableLookupBytes(hn::BitCast(d8, s_lo), alpha_bytes));
        const auto a_hi =
            hn::BitCast(d16, hn::TableLookupBytes(hn::BitCast(d8, s_hi), alpha_bytes));
        const auto o_lo =
            hn::Add(s_lo, mul255(hn::PromoteTo(d16, hn::LowerHalf(dh8, dst)), hn::Sub(full, a_lo)));
        const auto o_hi =
            hn::Add(s_hi, mul255(hn::PromoteTo(d16, hn::UpperHalf(dh8, dst)), hn::Sub(full, a_hi)));
        const auto out = hn::Combine(d8, hn::DemoteTo(dh8, hn::BitCast(di16, o_hi)),
                                     hn::DemoteTo(dh8, hn::BitCast(di16, o_lo)));
        hn::StoreU(out, d8, dp);
    }
    ScalarRow(d + x, s + x, n - x, blend);
}
#endif

// ---- the vector extensions: this tree's loops --------------------------------------

template <compositor::Path kPath>
void TreeRow(std::uint32_t* d, const std::uint32_t* s, int n, Blend blend) {
    static const compositor::RowFunction row = compositor::RowFor(kPath);
    row(d, s, n, blend, false, {});
}

std::vector<std::uint32_t> Drawn(const Scene& scene, Row row, Blend blend) {
    std::vector<std::uint32_t> picture(kW * kH, 0xff101828);
    Pass(scene, picture.data(), row, blend);
    return picture;
}

void BM_LayerBlend(benchmark::State& state, Row row, int blend_number) {
    const Scene scene;
    const auto blend = static_cast<Blend>(blend_number);
    if (Drawn(scene, row, blend) != Drawn(scene, ScalarRow, blend)) {
        state.SkipWithError("not the scalar reference's bytes");
        return;
    }
    std::vector<std::uint32_t> picture(kW * kH, 0xff101828);
    for (auto _ : state) {
        Pass(scene, picture.data(), row, blend);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * kSprite * kSprite);
}
void BM_Layer(benchmark::State& state, Row row) {
    BM_LayerBlend(state, row, static_cast<int>(state.range(0)));
}

BENCHMARK_CAPTURE(BM_Layer, scalar_reference, ScalarRow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layer, vector_extensions_portable, TreeRow<compositor::Path::Portable>)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layer, vector_extensions_sse2, TreeRow<compositor::Path::Sse2>)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layer, vector_extensions_avx2, TreeRow<compositor::Path::Avx2>)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
#ifdef SIMDE_NO_NATIVE
BENCHMARK_CAPTURE(BM_Layer, simde_portable, SimdeRow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
#else
BENCHMARK_CAPTURE(BM_Layer, simde_native, SimdeRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

#if HWY_TARGET != HWY_SCALAR
// Named for the target Highway built, as it names it.
const int kHighway = [] {
    for (int blend : {0, 1}) {
        benchmark::RegisterBenchmark(
            ("BM_Layer/highway_static_" + std::string(hwy::TargetName(HWY_TARGET)) + "/" +
             std::to_string(blend))
                .c_str(),
            [blend](benchmark::State& state) {
                state.SetLabel("");
                BM_LayerBlend(state, HighwayRow, blend);
            })
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();
#endif

}  // namespace

BENCHMARK_MAIN();
