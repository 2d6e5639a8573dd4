// The operations of the portable vector layer (see vector.h), for the target
// `Target` of the namespace this file is included in (no include guard: it
// is included once for each target, by for_each_target.h). QUORVEL_VEC says
// which: 0 vector extensions alone, 1 SSE2, 2 AVX2; the last two use the one
// instruction that does exactly what the portable form spells out.

using U8 = vec::U8<Target>;
using U16 = vec::U16<Target>;
using I16 = vec::I16<Target>;
using U32 = vec::U32<Target>;
using I32 = vec::I32<Target>;
using F32 = vec::F32<Target>;
constexpr int kLanes = Target::kBytes / 4;  // pixels, or 32-bit lanes, in a vector

template <typename V>
QUORVEL_INLINE V Load(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename V>
QUORVEL_INLINE void Store(void* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
template <typename V, typename S>
QUORVEL_INLINE V Splat(S s) {
    return V{} + static_cast<Element<V>>(s);
}
template <typename To, typename From>
QUORVEL_INLINE To As(From v) {
    static_assert(sizeof(To) == sizeof(From));
    return reinterpret_cast<To>(v);
}

// Each lane its own number, 0, 1, 2, ...
template <typename V, std::size_t... I>
QUORVEL_INLINE V LaneNumbers(std::index_sequence<I...>) {
    return V{static_cast<Element<V>>(I)...};
}
template <typename V>
QUORVEL_INLINE V LaneNumbers() {
    return LaneNumbers<V>(std::make_index_sequence<sizeof(V) / sizeof(Element<V>)>());
}

// ---- bytes and 16-bit channels ------------------------------------------------------

template <int kHigh, std::size_t... I>
QUORVEL_INLINE U8 WidenBytes(U8 v, std::index_sequence<I...>) {
    return __builtin_shufflevector(v, U8{}, detail::WidenIndex(I, sizeof(U8), kHigh)...);
}
// The low (or high) half of each 16-byte block's bytes as 16-bit lanes: two
// pixels' b, g, r, a a block.
QUORVEL_INLINE U16 WidenLow(U8 v) {
    return As<U16>(WidenBytes<0>(v, std::make_index_sequence<sizeof(U8)>()));
}
QUORVEL_INLINE U16 WidenHigh(U8 v) {
    return As<U16>(WidenBytes<1>(v, std::make_index_sequence<sizeof(U8)>()));
}

template <std::size_t... I>
QUORVEL_INLINE U8 PackBytes(U8 lo, U8 hi, std::index_sequence<I...>) {
    return __builtin_shufflevector(lo, hi, detail::PackIndex(I, sizeof(U8))...);
}
// WidenLow and WidenHigh undone: 16-bit lanes, each below 32768, to bytes,
// those above 255 as 255.
QUORVEL_INLINE U8 PackSaturated(U16 lo, U16 hi) {
#if QUORVEL_VEC == 1
    return As<U8>(_mm_packus_epi16(As<__m128i>(lo), As<__m128i>(hi)));
#elif QUORVEL_VEC == 2
    return As<U8>(_mm256_packus_epi16(As<__m256i>(lo), As<__m256i>(hi)));
#else
    lo = lo > 255 ? 255 : lo;
    hi = hi > 255 ? 255 : hi;
    return PackBytes(As<U8>(lo), As<U8>(hi), std::make_index_sequence<sizeof(U8)>());
#endif
}

template <std::size_t... I>
QUORVEL_INLINE U16 AlphaLanes(U16 v, std::index_sequence<I...>) {
    return __builtin_shufflevector(v, v, static_cast<int>((I / 4) * 4 + 3)...);
}
// Each pixel's alpha in all four of its 16-bit lanes.
QUORVEL_INLINE U16 AlphaOf(U16 wide) {
    return AlphaLanes(wide, std::make_index_sequence<sizeof(U16) / 2>());
}

// x * y / 255 rounded to nearest, lane by lane, for x, y in 0..255 (the
// compositor's Mul255).
template <typename V>
QUORVEL_INLINE V Mul255(V x, V y) {
    const V t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}
#if QUORVEL_VEC
// The same in 16-bit lanes as the high half of t * 257: for t below 2^16,
// t * 257 / 2^16 is (t + t / 256) / 256, which exceeds (t + (t >> 8)) / 256
// by less than 1 / 2^16, too little to reach the next whole number (every t
// below 2^16 alike). One multiply in place of two shifts and an add.
QUORVEL_INLINE U16 Mul255(U16 x, U16 y) {
    const U16 t = x * y + 128;
#if QUORVEL_VEC == 1
    return As<U16>(_mm_mulhi_epu16(As<__m128i>(t), _mm_set1_epi16(257)));
#else
    return As<U16>(_mm256_mulhi_epu16(As<__m256i>(t), _mm256_set1_epi16(257)));
#endif
}
#endif

// a + b, at most 255, byte by byte.
QUORVEL_INLINE U8 AddSaturated(U8 a, U8 b) {
#if QUORVEL_VEC == 1
    return As<U8>(_mm_adds_epu8(As<__m128i>(a), As<__m128i>(b)));
#elif QUORVEL_VEC == 2
    return As<U8>(_mm256_adds_epu8(As<__m256i>(a), As<__m256i>(b)));
#else
    const U8 sum = a + b;
    return sum | As<U8>(sum < a);  // a sum that wrapped turns 255
#endif
}

// Pairs of 16-bit lanes multiplied and summed into 32-bit lanes:
// a0 * b0 + a1 * b1, a2 * b2 + a3 * b3, ... (no pair may reach 2^31).
QUORVEL_INLINE I32 PairProducts(I16 a, I16 b) {
#if QUORVEL_VEC == 1
    return As<I32>(_mm_madd_epi16(As<__m128i>(a), As<__m128i>(b)));
#elif QUORVEL_VEC == 2
    return As<I32>(_mm256_madd_epi16(As<__m256i>(a), As<__m256i>(b)));
#else
    const I32 a32 = As<I32>(a), b32 = As<I32>(b);
    return (a32 << 16 >> 16) * (b32 << 16 >> 16) + (a32 >> 16) * (b32 >> 16);
#endif
}

#if QUORVEL_VEC != 2
// Four 32-bit lanes of 0..255 as the four bytes of one pixel (16-byte targets).
QUORVEL_INLINE std::uint32_t PixelOfLanes(I32 v) {
#if QUORVEL_VEC == 1
    const __m128i words = _mm_packs_epi32(As<__m128i>(v), As<__m128i>(v));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    const auto bytes = __builtin_convertvector(v, Vec<std::uint8_t, 4>);
    std::uint32_t pixel;
    std::memcpy(&pixel, &bytes, 4);
    return pixel;
#endif
}
#endif

// base[index], lane by lane (one gather on AVX2): every index must lie
// within the array.
QUORVEL_INLINE U32 Gather(const std::uint32_t* base, I32 index) {
#if QUORVEL_VEC == 2
    return As<U32>(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), As<__m256i>(index), 4));
#else
    U32 out;
    for (int lane = 0; lane < kLanes; ++lane) out[lane] = base[index[lane]];
    return out;
#endif
}

// ---- floats --------------------------------------------------------------------------

// a < b ? a : b and a > b ? a : b, lane by lane: a NaN in either gives `b`
// on every target alike (as MINPS and MAXPS do).
template <typename V>
QUORVEL_INLINE V Min(V a, V b) {
    return a < b ? a : b;
}
template <typename V>
QUORVEL_INLINE V Max(V a, V b) {
    return a > b ? a : b;
}
#if QUORVEL_VEC == 1
QUORVEL_INLINE F32 Min(F32 a, F32 b) {
    return As<F32>(_mm_min_ps(As<__m128>(a), As<__m128>(b)));
}
QUORVEL_INLINE F32 Max(F32 a, F32 b) {
    return As<F32>(_mm_max_ps(As<__m128>(a), As<__m128>(b)));
}
#elif QUORVEL_VEC == 2
QUORVEL_INLINE F32 Min(F32 a, F32 b) {
    return As<F32>(_mm256_min_ps(As<__m256>(a), As<__m256>(b)));
}
QUORVEL_INLINE F32 Max(F32 a, F32 b) {
    return As<F32>(_mm256_max_ps(As<__m256>(a), As<__m256>(b)));
}
QUORVEL_INLINE I32 Min(I32 a, I32 b) {
    return As<I32>(_mm256_min_epi32(As<__m256i>(a), As<__m256i>(b)));
}
QUORVEL_INLINE I32 Max(I32 a, I32 b) {
    return As<I32>(_mm256_max_epi32(As<__m256i>(a), As<__m256i>(b)));
}
#endif

// Floats to 32-bit integers, towards zero, for lanes within +-2^31 (callers
// clamp first: out of range each processor answers its own way).
QUORVEL_INLINE I32 Truncate(F32 f) {
    return __builtin_convertvector(f, I32);
}
QUORVEL_INLINE F32 ToFloat(I32 i) {
    return __builtin_convertvector(i, F32);
}

// The largest whole number not above f, for f within +-2^30 (beyond, f is
// taken as +-2^30, and NaN as -2^30).
QUORVEL_INLINE F32 Floor(F32 f) {
    f = Min(Max(f, Splat<F32>(-1073741824.0f)), Splat<F32>(1073741824.0f));
    const F32 t = ToFloat(Truncate(f));
    return t > f ? t - 1.0f : t;
}

// f in 0 .. 2^22 rounded to the nearest whole number, ties to even: the
// constant's spacing of 1 does the rounding, as every IEEE-754 addition.
QUORVEL_INLINE F32 RoundSmall(F32 f) {
    return (f + 12582912.0f) - 12582912.0f;
}
