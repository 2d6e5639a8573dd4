// The window enlargement's rows over the vector layer (see window_enlarge.cpp
// for the scalar rows they match byte for byte). Included for each target
// by for_each_target.h.
//
// A row weighed across keeps, for each vector of kLanes output pixels, the
// 16-bit channels of WidenLow of their taps and then those of WidenHigh:
// within 16-byte blocks, as the down and narrow rows read them back, so their
// packs put the pixels in order again. The scalar tail past the last whole
// vector keeps plain order, on every path alike.

template <int kHigh, std::size_t... I>
QUORVEL_INLINE I16 InterleaveWords(U16 a, U16 b, std::index_sequence<I...>) {
    return As<I16>(
        __builtin_shufflevector(a, b, detail::WidenIndex(I, sizeof(U16) / 2, kHigh, 8)...));
}
template <std::size_t... I>
QUORVEL_INLINE U16 PackWords(I32 lo, I32 hi, std::index_sequence<I...>) {
    return __builtin_shufflevector(As<U16>(lo), As<U16>(hi),
                                   detail::PackIndex(I, sizeof(U16) / 2, 8)...);
}

// The picture pixels at `index` + 0 .. kLanes - 1 of a row.
QUORVEL_INLINE U32 Gather(const std::uint32_t* row, const std::int32_t* index) {
#if QUORVEL_VEC == 2
    return As<U32>(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), Load<__m256i>(index), 4));
#else
    U32 v{};
    for (int i = 0; i < kLanes; ++i) v[i] = row[index[i]];
    return v;
#endif
}

// Output pixels 0 .. n - 1 of a picture row weighed across: four words a
// pixel, each near pixel times (128 - weight) plus its far one times weight.
inline void AcrossRow(const std::uint32_t* picture, const std::int32_t* near,
                      const std::int32_t* far, const std::uint32_t* weights, std::uint16_t* out,
                      int n) {
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) {
        const U8 a = As<U8>(Gather(picture, near + x)), b = As<U8>(Gather(picture, far + x));
        const U8 w = Load<U8>(weights + x);
        const U16 w_lo = WidenLow(w), w_hi = WidenHigh(w);
        Store(out + 4 * x, WidenLow(a) * (128 - w_lo) + WidenLow(b) * w_lo);
        Store(out + 4 * x + 2 * kLanes, WidenHigh(a) * (128 - w_hi) + WidenHigh(b) * w_hi);
    }
    AcrossRowScalar(picture, near + x, far + x, weights + x, out + 4 * x, n - x);
}

// Two rows weighed across, weighed down: upper times (128 - weight) plus
// lower times weight, over 128 * 128 rounded half up.
inline void DownRow(const std::uint16_t* upper, const std::uint16_t* lower, int weight,
                    std::uint32_t* out, int n) {
    constexpr auto kWords = std::make_index_sequence<sizeof(U16) / 2>();
    const I16 pair_weights =
        (LaneNumbers<I16>() & 1) != 0 ? Splat<I16>(weight) : Splat<I16>(128 - weight);
    const auto down = [&](U16 u, U16 l) {
        const I32 lo = (PairProducts(InterleaveWords<0>(u, l, kWords), pair_weights) + 8192) >> 14;
        const I32 hi = (PairProducts(InterleaveWords<1>(u, l, kWords), pair_weights) + 8192) >> 14;
        return PackWords(lo, hi, kWords);
    };
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) {
        const U16 first = down(Load<U16>(upper + 4 * x), Load<U16>(lower + 4 * x));
        const U16 second =
            down(Load<U16>(upper + 4 * x + 2 * kLanes), Load<U16>(lower + 4 * x + 2 * kLanes));
        Store(out + x, PackSaturated(first, second));
    }
    DownRowScalar(upper + 4 * x, lower + 4 * x, weight, out + x, n - x);
}

// A row weighed across alone (weight 0 down): over 128 rounded half up.
inline void NarrowRow(const std::uint16_t* across, std::uint32_t* out, int n) {
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) {
        const U16 first = (Load<U16>(across + 4 * x) + 64) >> 7;
        const U16 second = (Load<U16>(across + 4 * x + 2 * kLanes) + 64) >> 7;
        Store(out + x, PackSaturated(first, second));
    }
    NarrowRowScalar(across + 4 * x, out + x, n - x);
}

const EnlargeRows kEnlargeRows = {AcrossRow, DownRow, NarrowRow};
