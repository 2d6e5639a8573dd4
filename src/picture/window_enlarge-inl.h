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

// Output pixels 0 .. n - 1 of a picture row weighed across: four words a
// pixel, each tap's near pixel times (128 - weight) plus its far one times weight.
inline void AcrossRow(const std::uint32_t* picture, const EnlargeTap* taps,
                      const std::uint32_t* weights, std::uint16_t* out, int n) {
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) {
        U32 near{}, far{};
        for (int i = 0; i < kLanes; ++i) {
            near[i] = picture[taps[x + i].near];
            far[i] = picture[taps[x + i].far];
        }
        const U8 w = Load<U8>(weights + x);
        const U16 w_lo = WidenLow(w), w_hi = WidenHigh(w);
        const U8 a = As<U8>(near), b = As<U8>(far);
        Store(out + 4 * x, WidenLow(a) * (128 - w_lo) + WidenLow(b) * w_lo);
        Store(out + 4 * x + 2 * kLanes, WidenHigh(a) * (128 - w_hi) + WidenHigh(b) * w_hi);
    }
    AcrossRowScalar(picture, taps + x, out + 4 * x, n - x);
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
