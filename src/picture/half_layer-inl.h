// The soft layer's rows over the vector layer (see half_layer.cpp for the
// scalar reference they match byte for byte). Included for each target by
// for_each_target.h. The reduction and the weighing down work on 16 bytes
// (AVX2 takes SSE2's: they are a small part of the work), the enlargement
// across on the target's whole vectors.

#if QUORVEL_VEC != 2
// Layer pixels out[0 .. n - 1], from picture pixels top[0 .. 2n - 1] and bottom[..].
inline void ReduceRow(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out,
                      int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const U32 t0 = Load<U32>(top + 2 * x), t1 = Load<U32>(top + 2 * x + 4);
        const U32 b0 = Load<U32>(bottom + 2 * x), b1 = Load<U32>(bottom + 2 * x + 4);
        // The even and the odd pixels apart: each layer pixel one lane of each.
        const U8 te = As<U8>(__builtin_shufflevector(t0, t1, 0, 2, 4, 6));
        const U8 to = As<U8>(__builtin_shufflevector(t0, t1, 1, 3, 5, 7));
        const U8 be = As<U8>(__builtin_shufflevector(b0, b1, 0, 2, 4, 6));
        const U8 bo = As<U8>(__builtin_shufflevector(b0, b1, 1, 3, 5, 7));
        const U16 low = WidenLow(te) + WidenLow(to) + WidenLow(be) + WidenLow(bo) + 2;
        const U16 high = WidenHigh(te) + WidenHigh(to) + WidenHigh(be) + WidenHigh(bo) + 2;
        Store(out + x, PackSaturated(low >> 2, high >> 2));
    }
    ReduceRowScalar(top + 2 * x, bottom + 2 * x, out + x, n - x);
}

// down (four words a layer pixel) = 3 near + far, channel by channel, n pixels.
inline void DownRow(const std::uint32_t* near, const std::uint32_t* far, std::uint16_t* down,
                    int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const U8 a = Load<U8>(near + x), b = Load<U8>(far + x);
        Store(down + 4 * x, WidenLow(a) * 3 + WidenLow(b));
        Store(down + 4 * x + 8, WidenHigh(a) * 3 + WidenHigh(b));
    }
    DownRowScalar(near + x, far + x, down + 4 * x, n - x);
}
#endif

template <std::size_t... I>
QUORVEL_INLINE U32 EvenOddPairs(U32 v, std::index_sequence<I...>) {
    return __builtin_shufflevector(v, v, detail::EvenOddIndex(I)...);
}

// Picture pixels out[0 .. 2n - 1] from the weighed-down words of layer pixels
// -1 .. n (down points at pixel 0's).
inline void EnlargeRow(const std::uint16_t* down, std::uint32_t* out, int n) {
    constexpr int kPerVector = sizeof(U16) / 8;  // layer pixels
    int j = 0;
    for (; j + kPerVector <= n; j += kPerVector) {
        const U16 left = Load<U16>(down + 4 * (j - 1)), centre = Load<U16>(down + 4 * j);
        const U16 right = Load<U16>(down + 4 * (j + 1));
        const U16 even = (centre * 3 + left + 8) >> 4, odd = (centre * 3 + right + 8) >> 4;
        Store(out + 2 * j, EvenOddPairs(As<U32>(PackSaturated(even, odd)),
                                        std::make_index_sequence<sizeof(U32) / 4>()));
    }
    EnlargeRowScalar(down + 4 * j, out + 2 * j, n - j);
}

const HalfRows kHalfRows = {narrow::ReduceRow, narrow::DownRow, EnlargeRow};
