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

// The pixels' tint factors, b g r a each, as PositionsScalar lays them out.
QUORVEL_INLINE void StoreFactors(F32 r, F32 g, F32 b, F32 a, std::uint16_t* out) {
    const I32 alpha = ColourFactors(a);
    const I32 channels[4] = {TimesAlpha(ColourFactors(b), alpha),
                             TimesAlpha(ColourFactors(g), alpha),
                             TimesAlpha(ColourFactors(r), alpha), alpha};
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int ch = 0; ch < 4; ++ch) {
            out[4 * lane + ch] = static_cast<std::uint16_t>(channels[ch][lane]);
        }
    }
}

// PositionsScalar, a vector of pixels at a time (the last one may run past
// n, within the chunk).
template <bool kDivide, bool kRepeat, bool kColour>
void Positions(const Fill& f, const SpanStart& s, int first, int n, Chunk* out) {
    F32 value[kAttributes], step[kAttributes];
    for (int k = 0; k < kAttributes; ++k) {
        value[k] = Splat<F32>(s.value[k]);
        step[k] = Splat<F32>(s.step[k]);
    }
    const AxisLanes axis_u(f.axis_u), axis_v(f.axis_v);
    const F32 lanes = LaneNumbers<F32>();
    for (int i = 0; i < n; i += kLanes) {
        // first + i and the lane are whole numbers below 2^24: j is exact.
        const F32 j = Splat<F32>(static_cast<float>(first + i)) + lanes;
        F32 over_q = Splat<F32>(1.0f);
        if (kDivide) {
            over_q = over_q / (value[kQ] + j * step[kQ]);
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

#if QUORVEL_VEX
// The samplers are built as the file is (their template lies outside), so
// they weigh in code built the same way: the AVX2 loops take SSE2's.
#define QUORVEL_WEIGH sse2::Bilinear
#else
#define QUORVEL_WEIGH narrow::Bilinear
#endif

const Stages kStages = {
    {Positions<true, false, false>, Positions<true, false, true>, Positions<true, true, false>,
     Positions<true, true, true>},
    Positions<false, false, true>,
    QUORVEL_SAMPLERS(QUORVEL_WEIGH),
    BlendRow,
    TintBlendRow,
};

#undef QUORVEL_WEIGH
