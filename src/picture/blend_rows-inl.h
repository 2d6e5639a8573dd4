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
void BlendRowAs(std::uint32_t* d, const std::uint32_t* s, int n, const Factors& f) {
    const U16 k = TintLanes(f);
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) {
        U8 src = Load<U8>(s + x);
        if (kTinted) src = Tinted(src, k, k);
        const U8 dst = kBlend == Blend::Copy ? U8{} : Load<U8>(d + x);
        Store(d + x, Blended(dst, src, kBlend));
    }
    if constexpr (sizeof(U8) > 16) {
        narrow::BlendRowAs<kBlend, kTinted>(d + x, s + x, n - x, f);
    } else {
        RowScalar(d + x, s + x, n - x, kBlend, kTinted, f);
    }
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
