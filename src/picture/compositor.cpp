#include "picture/compositor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "maths/game_math.h"
#include "picture/pixel_math.h"
#include "picture/vector.h"

namespace compositor {

namespace {

#define QUORVEL_LOOPS "picture/blend_rows-inl.h"
#include "picture/for_each_target.h"

// What Best stands for (UsePath); Best itself until a test or benchmark chooses.
Path g_chosen = Path::Best;

Path WidestPath() {
#ifdef QUORVEL_X86
    static const Path widest = __builtin_cpu_supports("avx2") ? Path::Avx2 : Path::Sse2;
    return widest;
#else
    return Path::Portable;
#endif
}

// Clips a span of `*length` starting at `*start` in a line of `size`; `*other`
// (the same span's start in the other picture) moves along with it.
void ClipSpan(int* start, int* other, int* length, int size) {
    if (*start < 0) {
        *length += *start;
        *other -= *start;
        *start = 0;
    }
    *length = std::min(*length, size - *start);
}

// Where each picture pixel's centre falls in the source, for a turn by
// `angle` (clockwise) and `scale` about the source's centre, which lands on
// (cx, cy) of the picture.
struct Mapping {
    double c, s;            // cos and sin of the angle, over the scale
    double cx, cy;          // the turn's centre in the picture
    double src_cx, src_cy;  // the source's centre
};

Mapping MappingFor(const ConstPixels& src, double angle, double scale, double cx, double cy) {
    double sin = 0, cos = 0;
    GameSinCos(angle, &sin, &cos);
    return {cos / scale, sin / scale, cx, cy, src.width / 2.0, src.height / 2.0};
}

// One picture row's walk through the source: the source point of pixel x's
// centre is (u0 + du * (x - x0), v0 + dv * (x - x0)) in 16.16 fixed point,
// counted from the whole pixel x0 the turn's centre lies in. The integers
// depend only on the centre's place within its pixel, so a sprite turned into
// a frame and the same sprite turned straight into the picture at the same
// fraction of a pixel take the same samples.
struct RowWalk {
    long long u0, du, v0, dv;
    int x0;
};

RowWalk WalkFor(const Mapping& m, int y) {
    const double ix = std::floor(m.cx), iy = std::floor(m.cy);
    const double py = (y - iy) + 0.5 - (m.cy - iy), px0 = 0.5 - (m.cx - ix);
    return {std::llround((m.c * px0 + m.s * py + m.src_cx - 0.5) * 65536.0),
            std::llround(m.c * 65536.0),
            std::llround((-m.s * px0 + m.c * py + m.src_cy - 0.5) * 65536.0),
            std::llround(-m.s * 65536.0), static_cast<int>(ix)};
}

using Weigh = std::uint32_t (*)(std::uint64_t, std::uint64_t, std::uint32_t, std::uint32_t);

// The bilinear samples of `src` at n 16.16 points from (u, v) on by (du, dv),
// into out; 0 outside. The point is taken to 1/128 of a pixel; `weigh` is a
// path's bilinear weighing of the four taps.
template <Weigh kWeigh>
void SamplePoints(const ConstPixels& src, long long u, long long du, long long v, long long dv,
                  int n, std::uint32_t* out) {
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const long long u7 = (u + 256) >> 9, v7 = (v + 256) >> 9;  // to 1/128
        const long long x0 = u7 >> 7, y0 = v7 >> 7;
        const std::uint32_t fx = static_cast<std::uint32_t>(u7 & 127);
        const std::uint32_t fy = static_cast<std::uint32_t>(v7 & 127);
        std::uint64_t top = 0, bottom = 0;  // the taps side by side (TapPair)
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < src.width && y0 + 1 < src.height) {
            const std::uint32_t* p = src.data + y0 * src.stride + x0;
            std::memcpy(&top, p, 8);
            std::memcpy(&bottom, p + src.stride, 8);
        } else if (x0 < -1 || y0 < -1 || x0 >= src.width || y0 >= src.height) {
            out[i] = 0;
            continue;
        } else {
            std::uint32_t taps[4];
            for (int k = 0; k < 4; ++k) {
                const long long sx = x0 + (k & 1), sy = y0 + (k >> 1);
                taps[k] = sx >= 0 && sy >= 0 && sx < src.width && sy < src.height
                              ? src.data[sy * src.stride + sx]
                              : 0;
            }
            top = TapPair(taps[0], taps[1]);
            bottom = TapPair(taps[2], taps[3]);
        }
        out[i] = (top | bottom) == 0 ? 0 : kWeigh(top, bottom, fx, fy);
    }
}

using LanesFunction = void (*)(const ConstPixels&, long long, long long, long long, long long, int,
                               std::uint32_t*, PointsFunction);

// The samples at pixels x .. x + n - 1 of a row's walk, pixel by pixel, or
// with AVX2 (which gathers) the points a vector at a time and the rest by
// pixel: without a gather a vector's taps come a load at a time, costing
// more than a pixel's taps in two loads.
template <Weigh kWeigh>
void SampleRowWith(const ConstPixels& src, const RowWalk& walk, int x, int n, std::uint32_t* out) {
    SamplePoints<kWeigh>(src, walk.u0 + walk.du * (x - walk.x0), walk.du,
                         walk.v0 + walk.dv * (x - walk.x0), walk.dv, n, out);
}
template <Weigh kWeigh, LanesFunction kLanes>
void SampleRowInLanes(const ConstPixels& src, const RowWalk& walk, int x, int n,
                      std::uint32_t* out) {
    kLanes(src, walk.u0 + walk.du * (x - walk.x0), walk.du, walk.v0 + walk.dv * (x - walk.x0),
           walk.dv, n, out, SamplePoints<kWeigh>);
}

using SampleRowFunction = void (*)(const ConstPixels&, const RowWalk&, int, int, std::uint32_t*);

// Every vector path weighs a lone pixel's taps in 16 bytes.
SampleRowFunction SampleRowFor(Path path) {
    switch (Resolve(path)) {
        case Path::Scalar:
            return SampleRowWith<BilinearScalar>;
#ifdef QUORVEL_X86
        case Path::Sse2:
            return SampleRowWith<loops::sse2::Bilinear>;
        case Path::Avx2:
            return SampleRowInLanes<loops::sse2::Bilinear, loops::avx2::SamplePointsInLanes>;
#endif
        default:
            return SampleRowWith<loops::portable::Bilinear>;
    }
}

// Narrows [*lo, *hi) to the x where low < start + step * x < high; false when
// nothing is left.
bool KeepWithin(double start, double step, double low, double high, double* lo, double* hi) {
    if (std::fabs(step) < 1e-12) return start > low && start < high;
    double a = (low - start) / step, b = (high - start) / step;
    if (a > b) std::swap(a, b);
    *lo = std::max(*lo, a);
    *hi = std::min(*hi, b);
    return *lo < *hi;
}

}  // namespace

Path BestPath() {
    return g_chosen == Path::Best ? WidestPath() : g_chosen;
}

Path UsePath(Path path) {
    const Path before = BestPath();
    g_chosen = path;
    return before;
}

bool Runs(Path path) {
    return path == Path::Scalar || path == Path::Portable || path == Path::Best ||
           (path <= WidestPath());
}

Path Resolve(Path path) {
    if (path == Path::Best) path = BestPath();
    return Runs(path) ? path : WidestPath();
}

RowFunction RowFor(Path path) {
    return QUORVEL_PICK(Resolve(path), RowScalar, BlendRow);
}

void Blit(const Pixels& dst, int dx, int dy, const ConstPixels& src, int sx, int sy, int w, int h,
          Blend blend, Tint tint, Path path, const RowSpan* spans) {
    // Clip the source rectangle to the source, then the placed one to the picture.
    ClipSpan(&sx, &dx, &w, src.width);
    ClipSpan(&sy, &dy, &h, src.height);
    ClipSpan(&dx, &sx, &w, dst.width);
    ClipSpan(&dy, &sy, &h, dst.height);
    if (w <= 0 || h <= 0) return;
    if (tint.a == 0 && blend != Blend::Copy) return;  // a clear tint blends nothing in
    const RowFunction row = RowFor(path);
    const bool tinted = !tint.Identity();
    const Factors f = FactorsOf(tint);
    for (int y = 0; y < h; ++y) {
        int from = sx, to = sx + w;
        if (spans) {
            // Pixels of value 0 change nothing when blended: only the span is drawn.
            from = std::max(from, static_cast<int>(spans[sy + y].begin));
            to = std::min(to, static_cast<int>(spans[sy + y].end));
            if (from >= to) continue;
        }
        row(dst.data + static_cast<long>(dy + y) * dst.stride + dx + (from - sx),
            src.data + static_cast<long>(sy + y) * src.stride + from, to - from, blend, tinted, f);
    }
}

void FindRowSpans(const ConstPixels& src, RowSpan* spans) {
    for (int y = 0; y < src.height; ++y) {
        const std::uint32_t* row = src.data + static_cast<long>(y) * src.stride;
        int begin = 0, end = src.width;
        while (begin < end && row[begin] == 0) ++begin;
        while (end > begin && row[end - 1] == 0) --end;
        spans[y] = {static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end)};
    }
}

void TurnedSize(int src_w, int src_h, double angle, double scale, int* w, int* h) {
    double sin = 0, cos = 0;
    GameSinCos(angle, &sin, &cos);
    const double c = std::fabs(cos), s = std::fabs(sin);
    // A hair under a whole pixel of rounding error does not grow the box.
    *w = static_cast<int>(std::ceil((src_w * c + src_h * s) * scale - 1e-9));
    *h = static_cast<int>(std::ceil((src_w * s + src_h * c) * scale - 1e-9));
}

void Turn(const ConstPixels& src, double angle, double scale, const Pixels& out, Path path) {
    const SampleRowFunction sample_row = SampleRowFor(path);
    const Mapping m = MappingFor(src, angle, scale, out.width / 2.0, out.height / 2.0);
    for (int oy = 0; oy < out.height; ++oy) {
        sample_row(src, WalkFor(m, oy), 0, out.width,
                   out.data + static_cast<long>(oy) * out.stride);
    }
}

void BlitTurned(const Pixels& dst, double cx, double cy, const ConstPixels& src, double angle,
                double scale, Blend blend, Tint tint, Path path) {
    if (tint.a == 0 || scale <= 0.0) return;
    const SampleRowFunction sample_row = SampleRowFor(path);
    const Mapping m = MappingFor(src, angle, scale, cx, cy);
    const bool tinted = !tint.Identity();
    const Factors f = FactorsOf(tint);
    const RowFunction blend_row = RowFor(path);
    constexpr int kStretch = 256;
    std::uint32_t samples[kStretch];
    // The rows the turned box can reach, then in each row the columns whose
    // sample lies within one pixel of the source (where a weight can be non-zero).
    int w = 0, h = 0;
    TurnedSize(src.width, src.height, angle, scale, &w, &h);
    const int y_from = std::max(0, static_cast<int>(std::floor(cy - h / 2.0)) - 2);
    const int y_to = std::min(dst.height, static_cast<int>(std::ceil(cy + h / 2.0)) + 2);
    for (int y = y_from; y < y_to; ++y) {
        double lo = 0.0, hi = dst.width;
        // u(x) = u0 + du * x and v(x) = v0 + dv * x along the row; keep -1 < u < width
        // and -1 < v < height.
        const double py = y + 0.5 - m.cy;
        const double du = m.c, dv = -m.s;
        const double u0 = m.c * (0.5 - m.cx) + m.s * py + m.src_cx - 0.5;
        const double v0 = -m.s * (0.5 - m.cx) + m.c * py + m.src_cy - 0.5;
        if (!KeepWithin(u0, du, -1.0, src.width, &lo, &hi)) continue;
        if (!KeepWithin(v0, dv, -1.0, src.height, &lo, &hi)) continue;
        const int x_from = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int x_to = std::min(dst.width, static_cast<int>(std::ceil(hi)) + 1);
        std::uint32_t* row = dst.data + static_cast<long>(y) * dst.stride;
        const RowWalk walk = WalkFor(m, y);
        // Sampled a stretch at a time, then blended as a row: samples of 0
        // change nothing, but for a copy, which draws only the turned picture.
        for (int x = x_from; x < x_to; x += kStretch) {
            const int n = std::min(kStretch, x_to - x);
            sample_row(src, walk, x, n, samples);
            if (blend != Blend::Copy) {
                blend_row(row + x, samples, n, blend, tinted, f);
                continue;
            }
            for (int i = 0; i < n; ++i) {
                if (samples[i] != 0)
                    row[x + i] = BlendPixel(row[x + i],
                                            tinted ? TintPixel(samples[i], f) : samples[i], blend);
            }
        }
    }
}

std::uint32_t Premultiply(std::uint32_t straight) {
    const std::uint32_t a = Channel(straight, 3);
    return (a << 24) | (Mul255(Channel(straight, 2), a) << 16) |
           (Mul255(Channel(straight, 1), a) << 8) | Mul255(Channel(straight, 0), a);
}

void PremultiplyRow(const std::uint32_t* in, std::uint32_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = in[i];
        const std::uint32_t a = p >> 24;
        out[i] = a == 255 ? p : a == 0 ? 0 : Premultiply(p);
    }
}

std::uint32_t Unpremultiply(std::uint32_t premultiplied) {
    const std::uint32_t a = Channel(premultiplied, 3);
    if (a == 0) return 0;
    std::uint32_t out = a << 24;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t c = std::min(a, Channel(premultiplied, i));
        out |= ((c * 255 + a / 2) / a) << (8 * i);
    }
    return out;
}

}  // namespace compositor
