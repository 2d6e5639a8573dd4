// The soft layer's pixel loops: the scalar reference, row by row, and the
// path's vector rows (half_layer-inl.h) chosen by the path switch.
#include "picture/half_layer.h"

#include <algorithm>

#include "picture/pixel_math.h"
#include "picture/vector.h"

namespace compositor {

namespace {

// ---- the scalar reference, a channel at a time --------------------------------------

void ReduceRowScalar(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out,
                     int n) {
    for (int x = 0; x < n; ++x) {
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t sum = Channel(top[2 * x], c) + Channel(top[2 * x + 1], c) +
                                      Channel(bottom[2 * x], c) + Channel(bottom[2 * x + 1], c);
            pixel |= ((sum + 2) >> 2) << (8 * c);
        }
        out[x] = pixel;
    }
}

void DownRowScalar(const std::uint32_t* near, const std::uint32_t* far, std::uint16_t* down,
                   int n) {
    for (int x = 0; x < n; ++x) {
        for (int c = 0; c < 4; ++c) {
            down[4 * x + c] =
                static_cast<std::uint16_t>(3 * Channel(near[x], c) + Channel(far[x], c));
        }
    }
}

void EnlargeRowScalar(const std::uint16_t* down, std::uint32_t* out, int n) {
    for (int j = 0; j < n; ++j) {
        std::uint32_t even = 0, odd = 0;
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t centre = 3u * down[4 * j + c];
            even |= ((centre + down[4 * (j - 1) + c] + 8) >> 4) << (8 * c);
            odd |= ((centre + down[4 * (j + 1) + c] + 8) >> 4) << (8 * c);
        }
        out[2 * j] = even;
        out[2 * j + 1] = odd;
    }
}

// One path's rows.
struct HalfRows {
    void (*reduce)(const std::uint32_t*, const std::uint32_t*, std::uint32_t*, int);
    void (*down)(const std::uint32_t*, const std::uint32_t*, std::uint16_t*, int);
    void (*enlarge)(const std::uint16_t*, std::uint32_t*, int);
};

const HalfRows kScalarHalfRows = {ReduceRowScalar, DownRowScalar, EnlargeRowScalar};

#define QUORVEL_LOOPS "picture/half_layer-inl.h"
#include "picture/for_each_target.h"

const HalfRows& HalfRowsFor(Path path) {
    return QUORVEL_PICK(Resolve(path), kScalarHalfRows, kHalfRows);
}

const std::uint32_t* Row(const ConstPixels& p, int y) {
    return p.data + static_cast<std::ptrdiff_t>(y) * p.stride;
}
std::uint32_t* Row(const Pixels& p, int y) {
    return p.data + static_cast<std::ptrdiff_t>(y) * p.stride;
}

}  // namespace

void ReduceToHalf(const ConstPixels& picture, const Pixels& layer, const ClipRect& area) {
    const HalfRows& rows = HalfRowsFor(Path::Best);
    for (int y = area.y0; y < area.y1; ++y) {
        rows.reduce(Row(picture, 2 * y) + 2 * area.x0, Row(picture, 2 * y + 1) + 2 * area.x0,
                    Row(layer, y) + area.x0, area.x1 - area.x0);
    }
}

void EnlargeFromHalf(const ConstPixels& layer, const ClipRect& area, const Pixels& picture,
                     const ClipRect& clip, std::uint16_t* scratch) {
    const HalfRows& rows = HalfRowsFor(Path::Best);
    const int width = area.x1 - area.x0;
    // Layer pixel j's words at down + 4 * (j - area.x0), with one pixel more each side.
    std::uint16_t* const down = scratch + 4;
    for (int y = clip.y0; y < clip.y1; ++y) {
        // Pixel centre y + 0.5 lies at layer y / 2 + 0.25: row y / 2, and the
        // one above or below it (the area's edge row past its edge).
        const int near_row = y / 2;
        const int far_row = std::clamp((y & 1) ? y / 2 + 1 : y / 2 - 1, area.y0, area.y1 - 1);
        rows.down(Row(layer, near_row) + area.x0, Row(layer, far_row) + area.x0, down, width);
        std::copy(down, down + 4, down - 4);
        std::copy(down + 4 * (width - 1), down + 4 * width, down + 4 * width);
        // Pixel 2j takes layer column j and the one left of it, pixel 2j + 1
        // column j and the one right of it.
        const int j0 = clip.x0 / 2;
        rows.enlarge(down + 4 * (j0 - area.x0), Row(picture, y) + 2 * j0, (clip.x1 - clip.x0) / 2);
    }
}

}  // namespace compositor
