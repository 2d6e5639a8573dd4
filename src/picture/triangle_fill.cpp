// Textured triangles, one row of pixels at a time. Coverage is decided in
// integers on corners snapped to 1/256 of a pixel, so triangles sharing an
// edge split its pixels exactly; each row's covered pixels then pass through
// three stages in chunks: their source positions (and colours), their
// samples, and the tint and blend onto the picture. Each stage is written
// plainly here (the scalar reference) and once over the vector layer
// (triangle_fill-inl.h); every path gives the same bytes, the float
// operations being the same single roundings in the same order.
#include "picture/triangle_fill.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "picture/pixel_math.h"
#include "picture/vector.h"

namespace compositor {

namespace {

// Steps of a pixel the corners are snapped to.
constexpr long long kSubpixel = 256;
// Corners farther out than this would overflow the 64-bit edge sums: such a
// triangle is not drawn.
constexpr float kFarthest = 2097152.0f;  // 2^21 pixels
// A source side at most this long keeps texel positions within 16.16 fixed point.
constexpr int kLargestSource = 32767;
// Pixels taken through the stages at once; a multiple of every vector's pixels.
constexpr int kChunk = 64;

// floor(n / d) and its remainder, for d > 0.
void FloorDivide(long long n, long long d, long long* quot, long long* rem) {
    *quot = n / d;
    *rem = n % d;
    if (*rem < 0) {
        *rem += d;
        --*quot;
    }
}

// One edge's bound on a row of pixels. With the edge from (x0, y0) to
// (x1, y1) in 1/256 pixels and the inside on its left-hand turn, a pixel
// centre P is inside when E(P) = dx * (Py - y0) - dy * (Px - x0) >= 0 (> 0
// for an edge neither on top nor on the left of the triangle). Along a row,
// E falls by 256 * dy per pixel: a rising edge (dy < 0) lets in x >= first,
// a falling one x < end, a flat one the whole row or none of it. The bound
// is floor(n / den) for an n that grows by the same amount each row, kept
// exactly as a quotient and remainder.
struct EdgeWalk {
    enum Kind : std::uint8_t { Left, Right, Flat } kind;
    long long n = 0, step = 0;  // flat: the row's E (inside when >= 0), its growth per row
    long long quot = 0, rem = 0, den = 1, step_quot = 0, step_rem = 0;

    EdgeWalk(long long x0, long long y0, long long x1, long long y1, int row) {
        const long long dx = x1 - x0, dy = y1 - y0;
        const bool top_left = dy < 0 || (dy == 0 && dx > 0);
        const long long py = kSubpixel * row + kSubpixel / 2;
        // E at the row's pixel x is n - 256 * dy * x; >= 0 becomes > 0 off the top and left.
        n = dx * (py - y0) + dy * (x0 - kSubpixel / 2) - (top_left ? 0 : 1);
        step = kSubpixel * dx;
        kind = dy < 0 ? Left : dy > 0 ? Right : Flat;
        if (kind == Flat) return;
        den = kSubpixel * (dy < 0 ? -dy : dy);
        FloorDivide(n, den, &quot, &rem);
        FloorDivide(step, den, &step_quot, &step_rem);
    }
    // Narrows the row's [*from, *to) to this edge's side.
    void Bound(long long* from, long long* to) const {
        if (kind == Left) *from = std::max(*from, -quot);
        if (kind == Right) *to = std::min(*to, quot + 1);
        if (kind == Flat && n < 0) *to = *from;
    }
    void NextRow() {
        n += step;
        quot += step_quot;
        rem += step_rem;
        if (rem >= den) {
            rem -= den;
            ++quot;
        }
    }
};

// The attributes spread over the triangle; in perspective each is multiplied
// by q (u * q, ..., and q itself), which then spreads evenly on the picture.
enum Attribute { kU, kV, kQ, kR, kG, kB, kA, kAttributes };

// An attribute as a plane over the picture: its value at the point (px, py).
struct Plane {
    double base = 0, gx = 0, gy = 0;
    double At(double px, double py) const { return base + gx * px + gy * py; }
};

Plane PlaneThrough(const double x[3], const double y[3], const double f[3], double area2) {
    const double ex1 = x[1] - x[0], ey1 = y[1] - y[0], ex2 = x[2] - x[0], ey2 = y[2] - y[0];
    Plane p;
    p.gx = ((f[1] - f[0]) * ey2 - (f[2] - f[0]) * ey1) / area2;
    p.gy = ((f[2] - f[0]) * ex1 - (f[1] - f[0]) * ex2) / area2;
    p.base = f[0] - p.gx * x[0] - p.gy * y[0];
    return p;
}

// One direction of the source: its size, as a float and as a 16.16 period.
struct Axis {
    float size, inv_size;
    double inv_size_exact;
    std::int32_t period;  // size << 16
};

// A span's attributes at its first pixel and their steps per pixel, after the
// positions were moved near the source (see SpanStart).
struct SpanStart {
    float value[kAttributes], step[kAttributes];
};

// What the stages of one chunk hand on.
struct Chunk {
    alignas(32) std::int32_t u[kChunk];  // 16.16 positions, within the source
    alignas(32) std::int32_t v[kChunk];
    alignas(32) std::uint16_t factors[kChunk * 4];  // per-pixel tint factors, b g r a
    alignas(32) std::uint32_t samples[kChunk];
};

// A flat span's positions stepped in 32.32 fixed point, read one pixel after
// another by the sampler: with Repeat kept within one period (the steps too),
// with Clamp unbounded and clamped as they are read.
struct Stepper {
    long long u, v, du, dv;
    long long u_limit, v_limit;  // Repeat: the period; Clamp: the last position
};

struct Fill;
using PositionsStage = void (*)(const Fill&, const SpanStart&, int first, int n, Chunk*);
using SampleStage = void (*)(const ConstPixels&, Stepper*, Chunk*, int n);
using TintRowFunction = void (*)(std::uint32_t*, const std::uint32_t*, const std::uint16_t*, int,
                                 Blend);

// One path's stages.
struct Stages {
    PositionsStage positions[4];  // divided by q: [repeat * 2 + colour]
    PositionsStage flat_colours;  // the colours alone
    SampleStage samples[8];       // [bilinear * 4 + repeat * 2 + stepped]
    RowFunction blend_row;        // one tint
    TintRowFunction tint_row;     // each pixel its own
};

// Everything a triangle's rows share.
struct Fill {
    ConstPixels src;
    Axis axis_u, axis_v;
    Plane planes[kAttributes];
    Sampling sampling;
    bool repeat;
    float offset;  // subtracted from u and v before sampling
    Blend blend;
    bool perspective;
    bool colour_varies;  // else `factors` holds the one tint
    bool tinted;
    Factors factors;
    // Positions in float, divided by q (and colours, when they vary); for a
    // flat span, only the colours, or nothing (the sampler steps its positions).
    PositionsStage positions, flat_colours;
    SampleStage sample_divided, sample_stepped;
    RowFunction blend_row;
    TintRowFunction tint_row;
};

// Moves a row's u (or v) plane by a whole number of source periods (and the
// offset), so the span's positions start within the source: a strip that
// repeats its texture a thousand times keeps its float precision.
void Recentre(const Fill& f, const Axis& axis, double q, double gq, double* value, double* step) {
    double shift = f.offset;
    if (f.repeat) shift += std::floor((*value / q - f.offset) / axis.size) * axis.size;
    *value -= shift * q;
    *step -= shift * gq;
}

// The attributes at the span's first pixel (x, y) and their steps along it,
// in float for the positions stage.
SpanStart FloatStart(const Fill& f, int x, int y) {
    double value[kAttributes], step[kAttributes];
    for (int k = 0; k < kAttributes; ++k) {
        value[k] = f.planes[k].At(x + 0.5, y + 0.5);
        step[k] = f.planes[k].gx;
    }
    Recentre(f, f.axis_u, value[kQ], step[kQ], &value[kU], &step[kU]);
    Recentre(f, f.axis_v, value[kQ], step[kQ], &value[kV], &step[kV]);
    SpanStart start;
    for (int k = 0; k < kAttributes; ++k) {
        start.value[k] = static_cast<float>(value[k]);
        start.step[k] = static_cast<float>(step[k]);
    }
    return start;
}

// Rounding and floor without a call into the maths library: a sprite's
// short spans would spend more on the calls than on their pixels. To
// nearest, ties to even: below 2^52 adding and taking off 2^52 rounds (in
// IEEE-754, on every machine); above, a double is a whole number already.
long long RoundToLong(double x) {
    constexpr double kWhole = 4503599627370496.0;     // 2^52
    constexpr double kReach = 9223372036854774784.0;  // the largest double below 2^63
    if (std::fabs(x) < kWhole) {
        return static_cast<long long>(x < 0 ? -((kWhole - x) - kWhole) : (x + kWhole) - kWhole);
    }
    // Out of reach (or NaN) as the same number on every processor.
    if (!(std::fabs(x) <= kReach)) return x > 0 ? LLONG_MAX : x < 0 ? LLONG_MIN : 0;
    return static_cast<long long>(x);
}
double Floor(double x) {
    if (!(std::fabs(x) < 4e18)) return std::floor(x);
    const auto t = static_cast<double>(static_cast<long long>(x));
    return t > x ? t - 1 : t;
}

constexpr double kOne32 = 4294967296.0;  // 1 in 32.32 fixed point

// One direction of a flat span's stepper, from the plane's value at its
// first pixel and its step; false when a clamped position would run too far
// for 32.32 (a mapping no drawing needs, left to the float stage).
bool StepAxis(const Fill& f, const Axis& axis, double start, double step, int n, long long* at,
              long long* per_pixel, long long* limit) {
    const long long period = static_cast<long long>(axis.period) << 16;
    start -= f.offset;
    if (f.repeat) {
        start -= Floor(start * axis.inv_size_exact) * axis.size;
        step -= Floor(step * axis.inv_size_exact) * axis.size;
        *at = RoundToLong(start * kOne32);
        *per_pixel = RoundToLong(step * kOne32);
        // Both lie within [0, period] up to rounding: bring them into [0, period).
        if (*at >= period) *at -= period;
        if (*per_pixel >= period) *per_pixel -= period;
        *at = std::clamp(*at, 0LL, period - 1);
        *per_pixel = std::clamp(*per_pixel, 0LL, period - 1);
        *limit = period;
        return true;
    }
    constexpr double kFar = 1073741824.0;  // 2^30 texels
    // The sampler may step up to three pixels past the span (a group of four).
    if (!(std::fabs(start) < kFar && std::fabs(start + step * (n + 4)) < kFar)) return false;
    *at = RoundToLong(start * kOne32);
    *per_pixel = RoundToLong(step * kOne32);
    *limit = period - 1;
    return true;
}

// ---- positions, the scalar reference ---------------------------------------------
// Each operation is one single rounding, as the vector loops do it lane by lane.

float MinScalar(float a, float b) {
    return a < b ? a : b;
}
float MaxScalar(float a, float b) {
    return a > b ? a : b;
}

// The vector layer's Floor: within +-2^30 (NaN as -2^30).
float FloorScalar(float f) {
    f = MinScalar(MaxScalar(f, -1073741824.0f), 1073741824.0f);
    const auto t = static_cast<float>(static_cast<std::int32_t>(f));
    return t > f ? t - 1.0f : t;
}

// Source positions to 16.16 fixed point within 0 .. period - 1, wrapped or
// clamped. The float is clamped first, so that a position float could not
// hold converts the same on every processor; the last clamp catches the rest.
template <bool kRepeat>
std::int32_t ToTexelScalar(float u, const Axis& axis) {
    std::int32_t p;
    if (kRepeat) {
        u = u - FloorScalar(u * axis.inv_size) * axis.size;
        p = static_cast<std::int32_t>(MinScalar(MaxScalar(u, -32768.0f), 32767.0f) * 65536.0f);
        if (p < 0) p += axis.period;
        if (p >= axis.period) p -= axis.period;
    } else {
        u = MinScalar(MaxScalar(u, 0.0f), axis.size);
        p = static_cast<std::int32_t>(u * 65536.0f);
    }
    return std::min(std::max(p, 0), axis.period - 1);
}

// A colour (0-255 float) to its byte, to nearest with ties to even.
std::uint32_t ColourFactor(float c) {
    const float clamped = MinScalar(MaxScalar(c, 0.0f), 255.0f);
    return static_cast<std::uint32_t>((clamped + 12582912.0f) - 12582912.0f);
}

template <bool kDivide, bool kRepeat, bool kColour>
void PositionsScalar(const Fill& f, const SpanStart& s, int first, int n, Chunk* out) {
    for (int i = 0; i < n; ++i) {
        // Each pixel from the span's start, not by adding steps up: no drift.
        const auto j = static_cast<float>(first + i);
        float along[kAttributes];
        for (int k = 0; k < kAttributes; ++k) along[k] = s.value[k] + j * s.step[k];
        float over_q = 1.0f;
        if (kDivide) {
            over_q = 1.0f / along[kQ];
            out->u[i] = ToTexelScalar<kRepeat>(along[kU] * over_q, f.axis_u);
            out->v[i] = ToTexelScalar<kRepeat>(along[kV] * over_q, f.axis_v);
        }
        if (kColour) {
            auto colour = [&](int k) {
                return ColourFactor(kDivide ? along[k] * over_q : along[k]);
            };
            const std::uint32_t a = colour(kA);
            std::uint16_t* k = out->factors + 4 * i;
            k[0] = static_cast<std::uint16_t>(Mul255(colour(kB), a));
            k[1] = static_cast<std::uint16_t>(Mul255(colour(kG), a));
            k[2] = static_cast<std::uint16_t>(Mul255(colour(kR), a));
            k[3] = static_cast<std::uint16_t>(a);
        }
    }
}

// ---- samples, the same on every path but for the bilinear weighing -----------------

// A 16.16 position from a stepper's 32.32 one, moving it on a pixel.
template <bool kRepeat>
std::int32_t Step(long long* at, long long per_pixel, long long limit) {
    const long long now = *at;
    *at += per_pixel;
    if (kRepeat) {
        if (*at >= limit) *at -= limit;
        return static_cast<std::int32_t>(now >> 16);
    }
    return static_cast<std::int32_t>(std::clamp(now, 0LL, limit) >> 16);
}

template <bool kRepeat, bool kStepped>
void SampleNearest(const ConstPixels& src, Stepper* s, Chunk* c, int n) {
    const std::uint32_t* const data = src.data;
    const std::ptrdiff_t stride = src.stride;
    if (!kStepped) {
        for (int i = 0; i < n; ++i)
            c->samples[i] = data[(c->v[i] >> 16) * stride + (c->u[i] >> 16)];
        return;
    }
    Stepper st = *s;
    if (st.dv == 0) {
        // v stays the same along the span (a strip scrolled straight): one source row.
        const std::uint32_t* row = data + (Step<kRepeat>(&st.v, 0, st.v_limit) >> 16) * stride;
        for (int i = 0; i < n; ++i)
            c->samples[i] = row[Step<kRepeat>(&st.u, st.du, st.u_limit) >> 16];
    } else {
        for (int i = 0; i < n; ++i) {
            const std::int32_t pu = Step<kRepeat>(&st.u, st.du, st.u_limit);
            c->samples[i] =
                data[(Step<kRepeat>(&st.v, st.dv, st.v_limit) >> 16) * stride + (pu >> 16)];
        }
    }
    *s = st;
}

// The two source rows a bilinear sample at 16.16 height pv reads, and the
// weight down from the top one to the bottom one, to 1/128.
struct RowPair {
    const std::uint32_t* top;
    const std::uint32_t* bottom;
    std::uint32_t down;
};

template <bool kRepeat>
RowPair RowsAt(const ConstPixels& src, std::int32_t pv) {
    const int y0 = pv >> 16;
    int y1 = y0 + 1;
    if (y1 == src.height) y1 = kRepeat ? 0 : y0;
    return {src.data + static_cast<std::ptrdiff_t>(y0) * src.stride,
            src.data + static_cast<std::ptrdiff_t>(y1) * src.stride,
            static_cast<std::uint32_t>((pv >> 9) & 127)};
}

using Weigh = std::uint32_t (*)(std::uint64_t, std::uint64_t, std::uint32_t, std::uint32_t);

// The four taps around 16.16 column pu of a row pair weighed to 1/128 of a
// texel (by a path's weighing, BilinearScalar's bytes).
template <bool kRepeat, Weigh kWeigh>
inline __attribute__((always_inline)) std::uint32_t Bilinear(const RowPair& rows, int width,
                                                             std::int32_t pu) {
    const int x0 = pu >> 16;
    const auto fx = static_cast<std::uint32_t>((pu >> 9) & 127);
    std::uint64_t top, bottom;
    if (x0 + 1 < width) {
        std::memcpy(&top, rows.top + x0, 8);
        std::memcpy(&bottom, rows.bottom + x0, 8);
    } else {
        const int x1 = kRepeat ? 0 : x0;  // past the last column
        top = TapPair(rows.top[x0], rows.top[x1]);
        bottom = TapPair(rows.bottom[x0], rows.bottom[x1]);
    }
    return kWeigh(top, bottom, fx, rows.down);
}

template <bool kRepeat, bool kStepped, Weigh kWeigh>
void SampleBilinear(const ConstPixels& src, Stepper* s, Chunk* c, int n) {
    const int width = src.width;
    if (!kStepped) {
        for (int i = 0; i < n; ++i)
            c->samples[i] =
                Bilinear<kRepeat, kWeigh>(RowsAt<kRepeat>(src, c->v[i]), width, c->u[i]);
        return;
    }
    Stepper st = *s;
    if (st.dv == 0) {
        // v stays the same along the span (a strip scrolled straight): its rows once.
        const RowPair rows = RowsAt<kRepeat>(src, Step<kRepeat>(&st.v, 0, st.v_limit));
        for (int i = 0; i < n; ++i) {
            c->samples[i] =
                Bilinear<kRepeat, kWeigh>(rows, width, Step<kRepeat>(&st.u, st.du, st.u_limit));
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const std::int32_t pu = Step<kRepeat>(&st.u, st.du, st.u_limit);
            const RowPair rows = RowsAt<kRepeat>(src, Step<kRepeat>(&st.v, st.dv, st.v_limit));
            c->samples[i] = Bilinear<kRepeat, kWeigh>(rows, width, pu);
        }
    }
    *s = st;
}

// ---- tint and blend, each pixel with its own factors, the scalar reference --------

void TintRowScalar(std::uint32_t* d, const std::uint32_t* s, const std::uint16_t* factors, int n,
                   Blend blend) {
    for (int x = 0; x < n; ++x) {
        const std::uint16_t* k = factors + 4 * x;
        d[x] = BlendPixel(d[x], TintPixel(s[x], Factors{{k[0], k[1], k[2], k[3]}}), blend);
    }
}

const Stages kScalarStages = {
    {PositionsScalar<true, false, false>, PositionsScalar<true, false, true>,
     PositionsScalar<true, true, false>, PositionsScalar<true, true, true>},
    PositionsScalar<false, false, true>,
    {SampleNearest<false, false>, SampleNearest<false, true>, SampleNearest<true, false>,
     SampleNearest<true, true>, SampleBilinear<false, false, BilinearScalar>,
     SampleBilinear<false, true, BilinearScalar>, SampleBilinear<true, false, BilinearScalar>,
     SampleBilinear<true, true, BilinearScalar>},
    RowScalar,
    TintRowScalar,
};

#define QUORVEL_LOOPS "picture/triangle_fill-inl.h"
#include "picture/for_each_target.h"

void FillSpan(const Fill& f, std::uint32_t* row, int x_from, int x_to, int y) {
    const int count = x_to - x_from;
    Stepper stepper{};
    bool stepped = false;
    if (!f.perspective) {
        const Plane& u = f.planes[kU];
        const Plane& v = f.planes[kV];
        const double px = x_from + 0.5, py = y + 0.5;
        stepped = StepAxis(f, f.axis_u, u.At(px, py), u.gx, count, &stepper.u, &stepper.du,
                           &stepper.u_limit) &&
                  StepAxis(f, f.axis_v, v.At(px, py), v.gx, count, &stepper.v, &stepper.dv,
                           &stepper.v_limit);
    }
    SpanStart start;
    if (!stepped || f.colour_varies) start = FloatStart(f, x_from, y);
    const PositionsStage positions = stepped ? f.flat_colours : f.positions;
    const SampleStage sample = stepped ? f.sample_stepped : f.sample_divided;
    Chunk chunk;
    for (int first = 0; first < count; first += kChunk) {
        const int n = std::min(kChunk, count - first);
        if (positions) positions(f, start, first, n, &chunk);
        sample(f.src, &stepper, &chunk, n);
        std::uint32_t* d = row + x_from + first;
        if (f.colour_varies) {
            f.tint_row(d, chunk.samples, chunk.factors, n, f.blend);
        } else {
            f.blend_row(d, chunk.samples, n, f.blend, f.tinted, f.factors);
        }
    }
}

bool Finite(const FillVertex& p) {
    const float all[] = {p.x, p.y, p.q, p.u, p.v, p.r, p.g, p.b, p.a};
    for (float value : all) {
        if (!std::isfinite(value)) return false;
    }
    return std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest && p.q > 0.0f;
}

std::uint8_t ColourByte(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 255.0f)));
}

// The planes of the attributes, and the stages and tint that suit the triangle.
void Prepare(Fill* f, const FillVertex* const corner[3], const long long fixed[3][2]) {
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = static_cast<double>(fixed[i][0]) / kSubpixel;
        y[i] = static_cast<double>(fixed[i][1]) / kSubpixel;
    }
    const double area2 = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    const bool perspective = corner[0]->q != corner[1]->q || corner[0]->q != corner[2]->q;
    for (int k = 0; k < kAttributes; ++k) {
        double f3[3];
        for (int i = 0; i < 3; ++i) {
            const FillVertex& c = *corner[i];
            const float values[kAttributes] = {c.u, c.v, 1.0f, c.r, c.g, c.b, c.a};
            // In perspective, each attribute times q; an affine triangle keeps q at 1.
            f3[i] = perspective ? static_cast<double>(values[k]) * c.q : values[k];
        }
        f->planes[k] = PlaneThrough(x, y, f3, area2);
    }
    const FillVertex& a = *corner[0];
    f->colour_varies = false;
    for (int i = 1; i < 3; ++i) {
        const FillVertex& c = *corner[i];
        f->colour_varies |= c.r != a.r || c.g != a.g || c.b != a.b || c.a != a.a;
    }
    const Tint tint{ColourByte(a.r), ColourByte(a.g), ColourByte(a.b), ColourByte(a.a)};
    f->tinted = !tint.Identity();
    f->factors = FactorsOf(tint);
    f->perspective = perspective;
    const Stages& stages = QUORVEL_PICK(Resolve(Path::Best), kScalarStages, kStages);
    f->positions = stages.positions[f->repeat * 2 + f->colour_varies];
    f->flat_colours = f->colour_varies ? stages.flat_colours : nullptr;
    const int sampler = (f->sampling == Sampling::Bilinear) * 4 + f->repeat * 2;
    // The vector samplers take a tap's place in 32 bits: a source whose rows
    // reach farther (a view into a huge picture) is sampled by the reference.
    const bool far_rows =
        static_cast<long long>(f->src.stride) * f->src.height > INT_MAX - f->src.width;
    const Stages& samplers = far_rows ? kScalarStages : stages;
    f->sample_divided = samplers.samples[sampler];
    f->sample_stepped = samplers.samples[sampler + 1];
    f->blend_row = stages.blend_row;
    f->tint_row = stages.tint_row;
}

}  // namespace

void FillTriangle(const Pixels& dst, const ClipRect& clip, const FillVertex& a, const FillVertex& b,
                  const FillVertex& c, const ConstPixels& src, Sampling sampling, Edges edges,
                  Blend blend) {
    if (!src.data || src.width < 1 || src.height < 1 || src.width > kLargestSource ||
        src.height > kLargestSource || !Finite(a) || !Finite(b) || !Finite(c)) {
        return;
    }
    const int x0 = std::max({clip.x0, 0}), x1 = std::min({clip.x1, dst.width});
    const int y0 = std::max({clip.y0, 0}), y1 = std::min({clip.y1, dst.height});
    if (x0 >= x1 || y0 >= y1) return;

    // Corners in 1/256 pixels, turned so the inside lies on each edge's left-hand turn.
    const FillVertex* corner[3] = {&a, &b, &c};
    long long fixed[3][2];
    for (int i = 0; i < 3; ++i) {
        fixed[i][0] = std::llrint(corner[i]->x * static_cast<float>(kSubpixel));
        fixed[i][1] = std::llrint(corner[i]->y * static_cast<float>(kSubpixel));
    }
    const long long area2 = (fixed[1][0] - fixed[0][0]) * (fixed[2][1] - fixed[0][1]) -
                            (fixed[1][1] - fixed[0][1]) * (fixed[2][0] - fixed[0][0]);
    if (area2 == 0) return;
    if (area2 < 0) {
        std::swap(corner[1], corner[2]);
        std::swap(fixed[1], fixed[2]);
    }

    // The rows whose centres lie between the lowest and highest corner, within the clip.
    const long long top = std::min({fixed[0][1], fixed[1][1], fixed[2][1]});
    const long long bottom = std::max({fixed[0][1], fixed[1][1], fixed[2][1]});
    long long first_row = 0, last_row = 0, unused = 0;
    FloorDivide(top - kSubpixel / 2 + kSubpixel - 1, kSubpixel, &first_row, &unused);
    FloorDivide(bottom - kSubpixel / 2, kSubpixel, &last_row, &unused);
    const int row_from = static_cast<int>(std::max<long long>(first_row, y0));
    const int row_to = static_cast<int>(std::min<long long>(last_row + 1, y1));
    if (row_from >= row_to) return;

    Fill f;
    f.src = src;
    f.axis_u = {static_cast<float>(src.width), 1.0f / src.width, 1.0 / src.width, src.width << 16};
    f.axis_v = {static_cast<float>(src.height), 1.0f / src.height, 1.0 / src.height,
                src.height << 16};
    f.sampling = sampling;
    f.repeat = edges == Edges::Repeat;
    // Bilinear samples sit half a texel back, and 1/256 forward so that the
    // weights' 1/128 steps round to nearest rather than down.
    f.offset = sampling == Sampling::Bilinear ? 0.5f - 1.0f / 256.0f : 0.0f;
    f.blend = blend;
    Prepare(&f, corner, fixed);
    if (!f.colour_varies && f.factors.k[3] == 0 && blend != Blend::Copy) return;  // clear

    EdgeWalk walks[3] = {
        EdgeWalk(fixed[0][0], fixed[0][1], fixed[1][0], fixed[1][1], row_from),
        EdgeWalk(fixed[1][0], fixed[1][1], fixed[2][0], fixed[2][1], row_from),
        EdgeWalk(fixed[2][0], fixed[2][1], fixed[0][0], fixed[0][1], row_from),
    };
    for (int y = row_from; y < row_to; ++y) {
        long long from = x0, to = x1;
        for (EdgeWalk& walk : walks) {
            walk.Bound(&from, &to);
            walk.NextRow();
        }
        if (from < to) {
            FillSpan(f, dst.data + static_cast<std::ptrdiff_t>(y) * dst.stride,
                     static_cast<int>(from), static_cast<int>(to), y);
        }
    }
}

}  // namespace compositor
