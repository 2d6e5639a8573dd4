// The compositor's rows over the vector layer: a row of source pixels tinted
// and blended onto the picture, with one tint (Blit) or each pixel's own (the
// triangle filler), and the bilinear weighing of four taps. Included for each
// target by for_each_target.h; pixel_math.h is the scalar reference every
// one of them matches byte for byte.

// A tint's factors in every pixel's four 16-bit lanes.
QUORVEL_INLINE U16 TintLanes(const Factors& f) {
    std::uint16_t lanes[sizeof(U16) / 2];
    for (std::size_t i = 0; i < sizeof(U16) / 2; ++i)
        lanes[i] = static_cast<std::uint16_t>(f.k[i % 4]);
    return Load<U16>(lanes);
}

QUORVEL_INLINE U8 Tinted(U8 s, U16 k_low, U16 k_high) {
    return PackSaturated(Mul255(WidenLow(s), k_low), Mul255(WidenHigh(s), k_high));
}

// s + d * (255 - s.alpha) / 255, channel by channel, at most 255.
QUORVEL_INLINE U8 Over(U8 d, U8 s) {
    const U16 s_low = WidenLow(s), s_high = WidenHigh(s);
    const U16 d_low = Mul255(WidenLow(d), 255 - AlphaOf(s_low));
    const U16 d_high = Mul255(WidenHigh(d), 255 - AlphaOf(s_high));
    return PackSaturated(s_low + d_low, s_high + d_high);
}

QUORVEL_INLINE U8 Blended(U8 d, U8 s, Blend blend) {
    switch (blend) {
        case Blend::Over:
            return Over(d, s);
        case Blend::Add:
            return AddSaturated(d, s);
        default:
            return As<U8>(As<U32>(s) | 0xff000000u);
    }
}

template <Blend kBlend, bool kTinted>
QUORVEL_INLINE U8 BlendedVector(const std::uint32_t* d, const std::uint32_t* s, U16 k) {
    U8 src = Load<U8>(s);
    if (kTinted) src = Tinted(src, k, k);
    return Blended(kBlend == Blend::Copy ? U8{} : Load<U8>(d), src, kBlend);
}

template <Blend kBlend, bool kTinted>
void BlendRowAs(std::uint32_t* d, const std::uint32_t* s, int n, const Factors& f) {
    if (n < kLanes) {
        if constexpr (sizeof(U8) > 16) return narrow::BlendRowAs<kBlend, kTinted>(d, s, n, f);
        return RowScalar(d, s, n, kBlend, kTinted, f);
    }
    const U16 k = TintLanes(f);
    // The last vector ends at n and overlaps the one before: it is blended
    // first, from the picture's pixels as they were, and stored last, so the
    // pixels both hold get the same bytes twice (each lane is worked alone;
    // s is never part of the picture d: an image, a row of samples).
    const int last = n - kLanes;
    const U8 end = BlendedVector<kBlend, kTinted>(d + last, s + last, k);
    for (int x = 0; x < last; x += kLanes)
        Store(d + x, BlendedVector<kBlend, kTinted>(d + x, s + x, k));
    Store(d + last, end);
}

// RowScalar's bytes, a vector at a time.
inline void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, Blend blend, bool tinted,
                     const Factors& f) {
    switch (blend) {
        case Blend::Over:
            return tinted ? BlendRowAs<Blend::Over, true>(d, s, n, f)
                          : BlendRowAs<Blend::Over, false>(d, s, n, f);
        case Blend::Add:
            return tinted ? BlendRowAs<Blend::Add, true>(d, s, n, f)
                          : BlendRowAs<Blend::Add, false>(d, s, n, f);
        default:
            return tinted ? BlendRowAs<Blend::Copy, true>(d, s, n, f)
                          : BlendRowAs<Blend::Copy, false>(d, s, n, f);
    }
}

// Each pixel with its own tint: `factors` holds four 16-bit factors a
// pixel (b, g, r, a, as Factors), n of them.
inline void TintBlendRow(std::uint32_t* d, const std::uint32_t* s, const std::uint16_t* factors,
                         int n, Blend blend) {
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) {
        // WidenLow takes the first two pixels of each 16-byte block, so the
        // factors go in the same order.
        const std::uint16_t* k = factors + 4 * x;
        std::uint16_t low[sizeof(U16) / 2], high[sizeof(U16) / 2];
        for (std::size_t block = 0; block < sizeof(U16) / 16; ++block) {
            std::memcpy(low + 8 * block, k + 16 * block, 16);
            std::memcpy(high + 8 * block, k + 16 * block + 8, 16);
        }
        const U8 src = Tinted(Load<U8>(s + x), Load<U16>(low), Load<U16>(high));
        Store(d + x, Blended(blend == Blend::Copy ? U8{} : Load<U8>(d + x), src, blend));
    }
    for (; x < n; ++x) {
        const std::uint16_t* k = factors + 4 * x;
        d[x] = BlendPixel(d[x], TintPixel(s[x], Factors{{k[0], k[1], k[2], k[3]}}), blend);
    }
}

// Two channels of a vector of pixels (b and r, or g and a, shifted down
// first) in the two 16-bit halves of each pixel's lane.
QUORVEL_INLINE I16 TwoChannels(U32 pixels) {
    return As<I16>(pixels & 0x00ff00ffu);
}

// A column of two taps weighed down, t * (128 - fy) + b * fy, channel by
// channel: at most 255 * 128, within a signed 16-bit lane. `down` holds fy
// in both halves of each lane.
QUORVEL_INLINE U32 WeighedDown(I16 t, I16 b, I16 down) {
    return As<U32>((t << 7) + (b - t) * down);
}

// The left and right columns of one channel weighed across, (left * (128 -
// fx) + right * fx + 8192) >> 14, from the channel's 16 bits in each: 0..255
// a lane. `across` holds 128 - fx in the low half of each lane, fx in the high.
QUORVEL_INLINE U32 WeighedAcross(U32 left, U32 right, I16 across) {
    return As<U32>((PairProducts(As<I16>(left | right << 16), across) + 8192) >> 14);
}

// BilinearScalar's bytes for a vector of pixels: their top-left, top-right,
// bottom-left and bottom-right taps and their weights fx, fy (0..127). The
// same exact integers as BilinearScalar's, summed in another order.
QUORVEL_INLINE U32 WeighLanes(U32 tl, U32 tr, U32 bl, U32 br, U32 fx, U32 fy) {
    const I16 down = As<I16>(fy | fy << 16);
    const I16 across = As<I16>((128 - fx) | fx << 16);
    // b and r, then g and a, two channels a lane.
    const U32 left_br = WeighedDown(TwoChannels(tl), TwoChannels(bl), down);
    const U32 right_br = WeighedDown(TwoChannels(tr), TwoChannels(br), down);
    const U32 left_ga = WeighedDown(TwoChannels(tl >> 8), TwoChannels(bl >> 8), down);
    const U32 right_ga = WeighedDown(TwoChannels(tr >> 8), TwoChannels(br >> 8), down);
    const U32 low = Splat<U32>(0xffffu);
    const U32 b = WeighedAcross(left_br & low, right_br & low, across);
    const U32 r = WeighedAcross(left_br >> 16, right_br >> 16, across);
    const U32 g = WeighedAcross(left_ga & low, right_ga & low, across);
    const U32 a = WeighedAcross(left_ga >> 16, right_ga >> 16, across);
    return b | g << 8 | r << 16 | a << 24;
}

// Whether all four taps of the 16.16 point (u, v) lie inside the source, as
// the compositor's bilinear samples take them (to 1/128 of a pixel).
QUORVEL_INLINE bool TapsInside(const ConstPixels& src, long long u, long long v) {
    const long long x0 = (u + 256) >> 16, y0 = (v + 256) >> 16;
    return x0 >= 0 && y0 >= 0 && x0 + 1 < src.width && y0 + 1 < src.height;
}

// PointsFunction's samples a vector of points at a time where every lane's four taps lie
// inside the source (its first and last lanes' do: the points between lie
// between them, each within 2^31), the rest by `one`, pixel by pixel. Inside,
// the taps are gathered and weighed as BilinearScalar weighs them (and four
// clear taps weigh 0, as `one` gives them).
inline void SamplePointsInLanes(const ConstPixels& src, long long u, long long du, long long v,
                                long long dv, int n, std::uint32_t* out, PointsFunction one) {
    if (static_cast<long long>(src.stride) * src.height > INT_MAX - src.width) {
        return one(src, u, du, v, dv, n, out);  // taps too far apart for the lanes' offsets
    }
    const U32 lane_du = LaneNumbers<U32>() * static_cast<std::uint32_t>(du);
    const U32 lane_dv = LaneNumbers<U32>() * static_cast<std::uint32_t>(dv);
    const I32 stride = Splat<I32>(src.stride);
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        if (TapsInside(src, u, v) &&
            TapsInside(src, u + du * (kLanes - 1), v + dv * (kLanes - 1))) {
            // Each lane's point fits 32 bits, so its sum taken modulo 2^32 is the point.
            const I32 u7 = (As<I32>(Splat<U32>(u) + lane_du) + 256) >> 9;
            const I32 v7 = (As<I32>(Splat<U32>(v) + lane_dv) + 256) >> 9;
            const I32 at = (v7 >> 7) * stride + (u7 >> 7);
            const std::uint32_t* below = src.data + src.stride;
            Store(out + i,
                  WeighLanes(Gather(src.data, at), Gather(src.data + 1, at), Gather(below, at),
                             Gather(below + 1, at), As<U32>(u7 & 127), As<U32>(v7 & 127)));
        } else {
            one(src, u, du, v, dv, kLanes, out + i);
        }
        u += du * kLanes;
        v += dv * kLanes;
    }
    if (i < n) one(src, u, du, v, dv, n - i, out + i);
}

#if QUORVEL_VEC != 2
// BilinearScalar's bytes: weighed down first, then across (an exact integer
// either way round).
QUORVEL_INLINE std::uint32_t Bilinear(std::uint64_t top, std::uint64_t bottom, std::uint32_t fx,
                                      std::uint32_t fy) {
    using U64 = Vec<std::uint64_t, 16>;
    const U8 rows = As<U8>(U64{top, bottom});
    const I16 t = As<I16>(WidenLow(rows)), b = As<I16>(WidenHigh(rows));
    // t * (128 - fy) + b * fy: at most 255 * 128, within a signed 16-bit lane.
    const I16 column = (t << 7) + (b - t) * Splat<I16>(fy);
    // Left and right of each channel side by side: an interleave with the high half.
    const I16 right = __builtin_shufflevector(column, column, 4, 5, 6, 7, 4, 5, 6, 7);
    const I16 pairs = __builtin_shufflevector(column, right, 0, 8, 1, 9, 2, 10, 3, 11);
    const I16 weights = As<I16>(Splat<U32>(fx << 16 | (128 - fx)));
    return PixelOfLanes((PairProducts(pairs, weights) + 8192) >> 14);
}
#endif
