// The window's enlargement: the tap tables, the scalar reference (a
// BilinearScalar a pixel, nothing kept between pixels) and the rows every
// vector path runs (window_enlarge-inl.h): each picture row weighed across
// once into 16-bit channels, kept while the rows that need it are made, an
// output row the same as the one above it copied.
#include "picture/window_enlarge.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "picture/pixel_math.h"
#include "picture/vector.h"

namespace compositor {

namespace {

constexpr std::uint32_t kBlack = 0xff000000u;

// ---- the scalar rows, a channel at a time (the vector rows' tails) ------------------

void AcrossRowScalar(const std::uint32_t* picture, const std::int32_t* near,
                     const std::int32_t* far, const std::uint32_t* weights, std::uint16_t* out,
                     int n) {
    for (int x = 0; x < n; ++x) {
        const std::uint32_t w = weights[x] & 0xffu;
        for (int c = 0; c < 4; ++c) {
            out[4 * x + c] = static_cast<std::uint16_t>(Channel(picture[near[x]], c) * (128 - w) +
                                                        Channel(picture[far[x]], c) * w);
        }
    }
}

void DownRowScalar(const std::uint16_t* upper, const std::uint16_t* lower, int weight,
                   std::uint32_t* out, int n) {
    const auto w = static_cast<std::uint32_t>(weight);
    for (int x = 0; x < n; ++x) {
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t sum = upper[4 * x + c] * (128 - w) + lower[4 * x + c] * w;
            pixel |= ((sum + 8192) >> 14) << (8 * c);
        }
        out[x] = pixel;
    }
}

void NarrowRowScalar(const std::uint16_t* across, std::uint32_t* out, int n) {
    for (int x = 0; x < n; ++x) {
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) pixel |= ((across[4 * x + c] + 64u) >> 7) << (8 * c);
        out[x] = pixel;
    }
}

// One path's rows.
struct EnlargeRows {
    void (*across)(const std::uint32_t*, const std::int32_t*, const std::int32_t*,
                   const std::uint32_t*, std::uint16_t*, int);
    void (*down)(const std::uint16_t*, const std::uint16_t*, int, std::uint32_t*, int);
    void (*narrow)(const std::uint16_t*, std::uint32_t*, int);
};

const EnlargeRows kScalarRows = {AcrossRowScalar, DownRowScalar, NarrowRowScalar};

#define QUORVEL_LOOPS "picture/window_enlarge-inl.h"
#include "picture/for_each_target.h"

std::uint32_t* Row(const Pixels& p, int y) {
    return p.data + static_cast<std::ptrdiff_t>(y) * p.stride;
}
const std::uint32_t* Row(const ConstPixels& p, int y) {
    return p.data + static_cast<std::ptrdiff_t>(y) * p.stride;
}

bool SameTap(const EnlargeTap& a, const EnlargeTap& b) {
    return a.near == b.near && a.far == b.far && a.weight == b.weight;
}

}  // namespace

int SharpMultiple(int in, int out) {
    return out > in ? (out + in - 1) / in : 1;
}

void MakeTaps(int in, int out, int multiple, Enlargement how, EnlargeTap* taps) {
    if (in <= 0 || out <= 0) return;
    const int last = in - 1;
    if (how == Enlargement::Nearest) {
        // The picture pixel under each output pixel's centre.
        for (int x = 0; x < out; ++x) {
            const long long centre = (2LL * x + 1) * in / (2LL * out);
            const auto i = static_cast<std::uint16_t>(std::min<long long>(centre, last));
            taps[x] = {i, i, 0};
        }
        return;
    }
    // Sharp samples the picture taken to `multiple` times its size by
    // nearest; Smooth the picture itself.
    const int m = how == Enlargement::Sharp ? std::max(1, multiple) : 1;
    const long long span = static_cast<long long>(in) * m;
    // The output centre x + 0.5 on the enlarged picture, less its own
    // pixel centre's 0.5, in 1/65536, stepped as SDL's software renderer
    // steps it (the step cut to 1/65536), so that the picture looks as it did.
    const long long step = (span << 16) / out;
    const long long start = (32768LL * span) / out - 32768;
    for (int x = 0; x < out; ++x) {
        const long long fine = start + step * x;
        const long long at = fine < 0 ? 0 : fine >> 9;
        EnlargeTap tap;
        if (at <= 0) {
            tap = {0, 0, 0};
        } else if (at >= (span - 1) * 128) {
            tap = {static_cast<std::uint16_t>(last), static_cast<std::uint16_t>(last), 0};
        } else {
            const long long left = at >> 7;
            const auto near = static_cast<std::uint16_t>(left / m);
            const auto far = static_cast<std::uint16_t>((left + 1) / m);
            const auto weight = static_cast<std::uint8_t>(at & 127);
            tap = near == far || weight == 0 ? EnlargeTap{near, near, 0}
                                             : EnlargeTap{near, far, weight};
        }
        taps[x] = tap;
    }
}

bool WindowEnlarger::Prepare(int picture_w, int picture_h, int window_w, int window_h,
                             const ClipRect& place, Enlargement how) {
    if (prepared_ && picture_w == picture_w_ && picture_h == picture_h_ && window_w == window_w_ &&
        window_h == window_h_ && place.x0 == place_.x0 && place.y0 == place_.y0 &&
        place.x1 == place_.x1 && place.y1 == place_.y1 && how == how_) {
        return false;
    }
    picture_w_ = picture_w;
    picture_h_ = picture_h;
    window_w_ = window_w;
    window_h_ = window_h;
    place_ = place;
    how_ = how;
    prepared_ = true;
    shown_ = {std::max(place.x0, 0), std::max(place.y0, 0), std::min(place.x1, window_w),
              std::min(place.y1, window_h)};
    if (shown_.x1 <= shown_.x0 || shown_.y1 <= shown_.y0 || picture_w <= 0 || picture_h <= 0) {
        shown_ = {};
        return true;
    }
    const int place_w = place.x1 - place.x0, place_h = place.y1 - place.y0;
    const int multiple = SharpMultiple(picture_w, place_w);
    std::vector<EnlargeTap> all(static_cast<std::size_t>(std::max(place_w, place_h)));
    MakeTaps(picture_w, place_w, multiple, how, all.data());
    columns_.assign(all.begin() + (shown_.x0 - place.x0), all.begin() + (shown_.x1 - place.x0));
    MakeTaps(picture_h, place_h, multiple, how, all.data());
    rows_.assign(all.begin() + (shown_.y0 - place.y0), all.begin() + (shown_.y1 - place.y0));
    column_weights_.resize(columns_.size());
    column_near_.resize(columns_.size());
    column_far_.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        column_weights_[i] = columns_[i].weight * 0x01010101u;
        column_near_[i] = columns_[i].near;
        column_far_[i] = columns_[i].far;
    }
    for (int k = 0; k < 2; ++k) {
        across_[k].assign(4 * columns_.size(), 0);
        across_row_[k] = -1;
    }
    return true;
}

void WindowEnlarger::Draw(const ConstPixels& picture, const Pixels& window, Path path, bool bars) {
    // The bars: whole rows above and below, and each shown row's sides.
    for (int y = 0; bars && y < window_h_; ++y) {
        std::uint32_t* row = Row(window, y);
        if (y < shown_.y0 || y >= shown_.y1) {
            std::fill(row, row + window_w_, kBlack);
        } else {
            std::fill(row, row + shown_.x0, kBlack);
            std::fill(row + shown_.x1, row + window_w_, kBlack);
        }
    }
    const int n = shown_.x1 - shown_.x0;
    if (n <= 0) return;
    const Path resolved = Resolve(path);
    if (resolved == Path::Scalar) {
        // The reference: every pixel its own bilinear sample (the scalar
        // rows serve as the vector rows' tails).
        for (int y = shown_.y0; y < shown_.y1; ++y) {
            const EnlargeTap& r = rows_[static_cast<std::size_t>(y - shown_.y0)];
            const std::uint32_t* top = Row(picture, r.near);
            const std::uint32_t* bottom = Row(picture, r.far);
            std::uint32_t* out = Row(window, y) + shown_.x0;
            for (int x = 0; x < n; ++x) {
                const EnlargeTap& c = columns_[static_cast<std::size_t>(x)];
                out[x] = BilinearScalar(TapPair(top[c.near], top[c.far]),
                                        TapPair(bottom[c.near], bottom[c.far]), c.weight, r.weight);
            }
        }
        return;
    }
    const EnlargeRows& rows = QUORVEL_PICK(resolved, kScalarRows, kEnlargeRows);
    across_row_[0] = across_row_[1] = -1;  // a new picture
    int next_slot = 0;
    // Picture row `y` weighed across, in a slot other than the one holding `keep`.
    const auto across = [&](int y, int keep) -> const std::uint16_t* {
        for (int k = 0; k < 2; ++k) {
            if (across_row_[k] == y) return across_[k].data();
        }
        const int slot = across_row_[next_slot] == keep ? 1 - next_slot : next_slot;
        next_slot = 1 - slot;
        across_row_[slot] = y;
        rows.across(Row(picture, y), column_near_.data(), column_far_.data(),
                    column_weights_.data(), across_[slot].data(), n);
        return across_[slot].data();
    };
    for (int y = shown_.y0; y < shown_.y1; ++y) {
        const EnlargeTap& r = rows_[static_cast<std::size_t>(y - shown_.y0)];
        std::uint32_t* out = Row(window, y) + shown_.x0;
        if (y > shown_.y0 && SameTap(r, rows_[static_cast<std::size_t>(y - 1 - shown_.y0)])) {
            std::memcpy(out, Row(window, y - 1) + shown_.x0, static_cast<std::size_t>(n) * 4);
            continue;
        }
        const std::uint16_t* upper = across(r.near, r.far);
        if (r.weight == 0) {
            rows.narrow(upper, out, n);
        } else {
            rows.down(upper, across(r.far, r.near), r.weight, out, n);
        }
    }
}

}  // namespace compositor
