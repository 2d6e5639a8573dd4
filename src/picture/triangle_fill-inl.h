// The triangle filler's positions stage over the vector layer (a lane a
// pixel), its tint and blend rows, and its stages as one table. Included for
// each target by for_each_target.h; PositionsScalar in triangle_fill.cpp is
// the reference it matches byte for byte.

#include "picture/blend_rows-inl.h"

QUORVEL_INLINE F32 ClampFloat(F32 v, float lo, float hi) {
    return Min(Max(v, Splat<F32>(lo)), Splat<F32>(hi));
}

// An axis in every lane, made once a chunk.
struct AxisLanes {
    F32 size, inv_size;
    I32 period;
    explicit AxisLanes(const Axis& axis)
        : size(Splat<F32>(axis.size)),
          inv_size(Splat<F32>(axis.inv_size)),
          period(Splat<I32>(axis.period)) {}
};

// ToTexelScalar, a lane a pixel.
template <bool kRepeat>
QUORVEL_INLINE I32 ToTexel(F32 u, const AxisLanes& axis) {
    I32 p;
    if (kRepeat) {
        u = u - Floor(u * axis.inv_size) * axis.size;
        p = Truncate(ClampFloat(u, -32768.0f, 32767.0f) * 65536.0f);
        p = p < 0 ? p + axis.period : p;
        p = p >= axis.period ? p - axis.period : p;
    } else {
        p = Truncate(Min(Max(u, F32{}), axis.size) * 65536.0f);
    }
    return Min(Max(p, I32{}), axis.period - 1);
}

// ColourFactor, a lane a pixel.
QUORVEL_INLINE I32 ColourFactors(F32 c) {
    return Truncate(RoundSmall(ClampFloat(c, 0.0f, 255.0f)));
}

// Mul255 of two lanes of 0..255: their product fits the low 16 bits.
QUORVEL_INLINE I32 TimesAlpha(I32 c, I32 a) {
    const I32 t = As<I32>(As<U16>(c) * As<U16>(a)) + 128;
    return (t + (t >> 8)) >> 8;
}

// Lane i of a, then lane i of b, for the lanes from `first` on: a vector of
// half the lanes' pairs.
template <int kFirst, std::size_t... I>
QUORVEL_INLINE I32 Interleaved(I32 a, I32 b, std::index_sequence<I...>) {
    return __builtin_shufflevector(
        a, b, static_cast<int>(I % 2 ? kLanes + kFirst + I / 2 : kFirst + I / 2)...);
}

// The pixels' tint factors, b g r a each, as PositionsScalar lays them out:
// each 0..255, two to a 32-bit lane (b and g, r and a), a pixel's two lanes
// side by side.
QUORVEL_INLINE void StoreFactors(F32 r, F32 g, F32 b, F32 a, std::uint16_t* out) {
    const I32 alpha = ColourFactors(a);
    const I32 bg = TimesAlpha(ColourFactors(b), alpha) | TimesAlpha(ColourFactors(g), alpha) << 16;
    const I32 ra = TimesAlpha(ColourFactors(r), alpha) | alpha << 16;
    Store(out, Interleaved<0>(bg, ra, std::make_index_sequence<kLanes>()));
    Store(out + 2 * kLanes, Interleaved<kLanes / 2>(bg, ra, std::make_index_sequence<kLanes>()));
}

// PositionsScalar, a vector of pixels at a time (the last one may run past
// n, within the chunk). kOneDepth: q does not change along the span (a row
// of a floor, whose row lies at one depth), so its one value is divided once.
template <bool kDivide, bool kRepeat, bool kColour, bool kOneDepth>
void PositionsAlong(const Fill& f, const SpanStart& s, int first, int n, Chunk* out) {
    F32 value[kAttributes], step[kAttributes];
    for (int k = 0; k < kAttributes; ++k) {
        value[k] = Splat<F32>(s.value[k]);
        step[k] = Splat<F32>(s.step[k]);
    }
    const AxisLanes axis_u(f.axis_u), axis_v(f.axis_v);
    const F32 lanes = LaneNumbers<F32>();
    // With a step of 0 (or -0), j * step is that step itself for every j >= 0
    // (a zero of the step's sign), so value + j * step is value + step at each
    // pixel: the same single roundings as dividing pixel by pixel.
    F32 one_over_q{};
    if (kOneDepth) one_over_q = Splat<F32>(1.0f) / (value[kQ] + step[kQ]);
    for (int i = 0; i < n; i += kLanes) {
        // first + i and the lane are whole numbers below 2^24: j is exact.
        const F32 j = Splat<F32>(static_cast<float>(first + i)) + lanes;
        F32 over_q = Splat<F32>(1.0f);
        if (kDivide) {
            over_q = kOneDepth ? one_over_q : over_q / (value[kQ] + j * step[kQ]);
            Store(out->u + i, ToTexel<kRepeat>((value[kU] + j * step[kU]) * over_q, axis_u));
            Store(out->v + i, ToTexel<kRepeat>((value[kV] + j * step[kV]) * over_q, axis_v));
        }
        if (kColour) {
            F32 colour[kAttributes];
            for (int k = kR; k <= kA; ++k) {
                colour[k] = value[k] + j * step[k];
                if (kDivide) colour[k] = colour[k] * over_q;
            }
            StoreFactors(colour[kR], colour[kG], colour[kB], colour[kA], out->factors + 4 * i);
        }
    }
}

template <bool kDivide, bool kRepeat, bool kColour>
void Positions(const Fill& f, const SpanStart& s, int first, int n, Chunk* out) {
    if (kDivide && s.step[kQ] == 0.0f) {
        PositionsAlong<kDivide, kRepeat, kColour, true>(f, s, first, n, out);
    } else {
        PositionsAlong<kDivide, kRepeat, kColour, false>(f, s, first, n, out);
    }
}

// Bilinear samples of a vector of 16.16 source points, each within the
// source (as ToTexel and the stepper give them): RowsAt and Bilinear's taps
// and weights, a lane a pixel, weighed as BilinearScalar weighs them.
template <bool kRepeat>
QUORVEL_INLINE U32 BilinearLanes(const ConstPixels& src, I32 pu, I32 pv) {
    const I32 x0 = pu >> 16, y0 = pv >> 16;
    // Past the last column (row): the first again, or the last once more.
    const I32 x1 = x0 + 1 == Splat<I32>(src.width) ? (kRepeat ? I32{} : x0) : x0 + 1;
    const I32 y1 = y0 + 1 == Splat<I32>(src.height) ? (kRepeat ? I32{} : y0) : y0 + 1;
    const I32 stride = Splat<I32>(src.stride);
    const I32 top = y0 * stride, bottom = y1 * stride;
    return WeighLanes(Gather(src.data, top + x0), Gather(src.data, top + x1),
                      Gather(src.data, bottom + x0), Gather(src.data, bottom + x1),
                      As<U32>((pu >> 9) & 127), As<U32>((pv >> 9) & 127));
}

using I64 = Vec<std::int64_t, Target::kBytes>;
constexpr int kLanes64 = kLanes / 2;

template <std::size_t... I>
QUORVEL_INLINE I32 LowHalves(I64 a, I64 b, std::index_sequence<I...>) {
    return __builtin_shufflevector(As<I32>(a), As<I32>(b), static_cast<int>(2 * I)...);
}

// v mod limit for 0 <= v < 4 * limit, lane by lane.
QUORVEL_INLINE I64 WithinPeriod(I64 v, long long limit) {
    const I64 twice = Splat<I64>(2 * limit), once = Splat<I64>(limit);
    v = v >= twice ? v - twice : v;
    return v >= once ? v - once : v;
}
QUORVEL_INLINE long long WithinPeriod(long long v, long long limit) {
    if (v >= 2 * limit) v -= 2 * limit;
    return v >= limit ? v - limit : v;
}

// Step's 16.16 positions of n pixels along one axis of a flat span, a vector
// at a time, and the stepper moved on n pixels. Repeating, pixel i lies at
// (at + i * step) mod period, as Step's sums with their one subtraction give
// it: the same whole numbers, each lane its own step from the vector's first
// pixel added (every sum below 2^48). Clamped, the pixels of the span are
// within StepAxis's reach; those past n, up to the vector's end, may not be
// (their sums wrap, unsigned) but are clamped into the source all the same.
template <bool kRepeat>
void StepLanes(long long* at, long long per_pixel, long long limit, int n, std::int32_t* out) {
    if (per_pixel == 0) {
        // The axis stands still along the span (v, for a strip scrolled straight).
        const long long p = kRepeat ? *at : std::clamp(*at, 0LL, limit);
        for (int i = 0; i < n; i += kLanes) Store(out + i, Splat<I32>(p >> 16));
        return;
    }
    using U64 = Vec<std::uint64_t, Target::kBytes>;
    const auto step = static_cast<std::uint64_t>(per_pixel);
    // Each lane's step from a vector's first pixel (kLanes64 * per_pixel is
    // below 4 periods), and a whole vector's.
    I64 low = As<I64>(LaneNumbers<U64>() * step);
    std::uint64_t half = kLanes64 * step, whole = 2 * half;
    if (kRepeat) {
        low = WithinPeriod(low, limit);
        half = static_cast<std::uint64_t>(WithinPeriod(static_cast<long long>(half), limit));
        whole = static_cast<std::uint64_t>(WithinPeriod(static_cast<long long>(2 * half), limit));
    }
    I64 high = As<I64>(As<U64>(low) + half);
    if (kRepeat) high = WithinPeriod(high, limit);
    const I64 end = Splat<I64>(limit);
    auto first = static_cast<std::uint64_t>(*at);
    for (int i = 0; i < n; i += kLanes) {
        I64 a = As<I64>(As<U64>(low) + first), b = As<I64>(As<U64>(high) + first);
        if (kRepeat) {
            a = a >= end ? a - end : a;
            b = b >= end ? b - end : b;
        } else {
            a = a < 0 ? I64{} : a > end ? end : a;
            b = b < 0 ? I64{} : b > end ? end : b;
        }
        // Both within 0 .. limit now: shifted as unsigned (one instruction on AVX2).
        Store(out + i, LowHalves(As<I64>(As<U64>(a) >> 16), As<I64>(As<U64>(b) >> 16),
                                 std::make_index_sequence<kLanes>()));
        first += whole;
        if (kRepeat && first >= static_cast<std::uint64_t>(limit)) first -= limit;
    }
    const long long moved = *at + n * per_pixel;
    *at = kRepeat ? moved % limit : moved;
}

// SampleBilinear's samples, a vector of pixels at a time (the stepper's
// points first, for a flat span). Only for a source whose rows all lie
// within 2^31 pixels of its start (the lanes' offsets).
template <bool kRepeat, bool kStepped>
void SampleBilinearLanes(const ConstPixels& src, Stepper* s, Chunk* c, int n) {
    if (kStepped) {
        StepLanes<kRepeat>(&s->u, s->du, s->u_limit, n, c->u);
        StepLanes<kRepeat>(&s->v, s->dv, s->v_limit, n, c->v);
    }
    for (int i = 0; i < n; i += kLanes) {
        Store(c->samples + i,
              BilinearLanes<kRepeat>(src, Load<I32>(c->u + i), Load<I32>(c->v + i)));
    }
}

#if QUORVEL_VEC == 2
// AVX2 gathers: its bilinear samples in lanes.
#define QUORVEL_BILINEAR(repeat, stepped) SampleBilinearLanes<repeat, stepped>
#else
// Without a gather the lanes' taps come a load at a time, which costs more
// than a pixel's taps in two loads: a pixel at a time, weighed in 16 bytes.
#define QUORVEL_BILINEAR(repeat, stepped) SampleBilinear<repeat, stepped, narrow::Bilinear>
#endif

const Stages kStages = {
    {Positions<true, false, false>, Positions<true, false, true>, Positions<true, true, false>,
     Positions<true, true, true>},
    Positions<false, false, true>,
    {SampleNearest<false, false>, SampleNearest<false, true>, SampleNearest<true, false>,
     SampleNearest<true, true>, QUORVEL_BILINEAR(false, false), QUORVEL_BILINEAR(false, true),
     QUORVEL_BILINEAR(true, false), QUORVEL_BILINEAR(true, true)},
    BlendRow,
    TintBlendRow,
};

#undef QUORVEL_BILINEAR
