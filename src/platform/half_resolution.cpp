// A layer at half the resolution, for soft things drawn over large areas.
//
// The far fog of the scenery is a dozen translucent strips over most of the
// playfield, blurry by design: every pixel of it is blended a dozen times a
// frame. Drawn into a layer of half the resolution and
// enlarged smoothly, it looks the same and costs a quarter of the fill.
#include <algorithm>
#include <cstdint>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

using video::V;

namespace {

// The clip rectangle grown to even edges and a two-pixel ring, so that the
// layer's pixels map to whole picture pixels and the smooth enlargement
// reads the picture's own reduced pixels just outside the clip rectangle.
video::Rect LayerArea(const video::Rect& clip) {
    const int x1 = std::max(0, (clip.x - 2) & ~1);
    const int y1 = std::max(0, (clip.y - 2) & ~1);
    const int x2 = std::min(kScreenW, (clip.x + clip.w + 3) & ~1);
    const int y2 = std::min(kScreenH, (clip.y + clip.h + 3) & ~1);
    return video::Rect{x1, y1, x2 - x1, y2 - y1};
}

// Two pixels' channels side by side in 16 bits each: (0x00aa00gg, 0x00rr00bb).
inline std::uint32_t Odd(std::uint32_t p) {
    return (p >> 8) & 0x00ff00ffu;
}
inline std::uint32_t Even(std::uint32_t p) {
    return p & 0x00ff00ffu;
}

}  // namespace

namespace video {

void ReleaseHalfResolution() {
    State& v = V();
    v.half_layer = std::vector<std::uint32_t>();
    v.half_active = false;
}

}  // namespace video

int BeginHalfResolution() {
    video::State& v = V();
    if (!video::Drawing() || v.half_active) return -1;
    // The layer's pixels must fall on whole pairs of pixels of the clip.
    if ((v.clip.x | v.clip.y | v.clip.w | v.clip.h) & 1) return -1;
    v.half_layer.resize(static_cast<std::size_t>(kScreenW / 2) * (kScreenH / 2));
    // The layer starts as the picture there, each pixel the mean of four.
    const video::Rect area = LayerArea(v.clip);
    v.half_area = area;
    constexpr int kHalfW = kScreenW / 2;
    for (int y = area.y / 2; y < (area.y + area.h) / 2; ++y) {
        const std::uint32_t* top = v.picture.data() + static_cast<long>(2 * y) * kScreenW;
        const std::uint32_t* bottom = top + kScreenW;
        std::uint32_t* out = v.half_layer.data() + static_cast<long>(y) * kHalfW;
        for (int x = area.x / 2; x < (area.x + area.w) / 2; ++x) {
            const std::uint32_t a = top[2 * x], b = top[2 * x + 1];
            const std::uint32_t c = bottom[2 * x], d = bottom[2 * x + 1];
            const std::uint32_t even = (Even(a) + Even(b) + Even(c) + Even(d) + 0x00020002u) >> 2;
            const std::uint32_t odd = (Odd(a) + Odd(b) + Odd(c) + Odd(d) + 0x00020002u) >> 2;
            out[x] = (even & 0x00ff00ffu) | ((odd & 0x00ff00ffu) << 8);
        }
    }
    v.half_active = true;
    return 0;
}

int EndHalfResolution() {
    video::State& v = V();
    if (!v.half_active) return -1;
    v.half_active = false;
    // Each picture pixel takes the layer's smooth enlargement at its centre:
    // weights 3/4 and 1/4 each way from the layer's nearest pixels, that is
    // 9, 3, 3 and 1 sixteenths, summed as 3 (3 near + far row) + the same of
    // the far column. The layer's ring of two pixels past the clip rectangle
    // gives its edges neighbours; only the clip rectangle takes the result.
    const video::Rect area = v.half_area;
    const video::Rect& clip = v.clip;
    constexpr int kHalfW = kScreenW / 2;
    const int hx0 = area.x / 2, hx1 = (area.x + area.w) / 2 - 1;
    const int hy0 = area.y / 2, hy1 = (area.y + area.h) / 2 - 1;
    // A row of the layer weighed down, channels two by two (see Even, Odd).
    static std::uint32_t down_even[kHalfW], down_odd[kHalfW];
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        // Pixel centre y + 0.5 lies at layer y / 2 + 0.25: row y / 2, and the
        // one above or below it.
        const int near_row = y / 2, far_row = std::clamp((y & 1) ? y / 2 + 1 : y / 2 - 1, hy0, hy1);
        const std::uint32_t* r0 = v.half_layer.data() + static_cast<long>(near_row) * kHalfW;
        const std::uint32_t* r1 = v.half_layer.data() + static_cast<long>(far_row) * kHalfW;
        for (int j = hx0; j <= hx1; ++j) {
            down_even[j] = 3 * Even(r0[j]) + Even(r1[j]);
            down_odd[j] = 3 * Odd(r0[j]) + Odd(r1[j]);
        }
        std::uint32_t* out = v.picture.data() + static_cast<long>(y) * kScreenW;
        auto mix = [](std::uint32_t near_even, std::uint32_t near_odd, std::uint32_t far_even,
                      std::uint32_t far_odd) {
            const std::uint32_t even = (3 * near_even + far_even + 0x00080008u) >> 4;
            const std::uint32_t odd = (3 * near_odd + far_odd + 0x00080008u) >> 4;
            return (even & 0x00ff00ffu) | ((odd & 0x00ff00ffu) << 8);
        };
        // The clip rectangle lies on even pixels: pixel 2j takes layer column j
        // and the one left of it, pixel 2j + 1 column j and the one right of it.
        for (int j = clip.x / 2; j < (clip.x + clip.w) / 2; ++j) {
            const int left = std::max(j - 1, hx0), right = std::min(j + 1, hx1);
            out[2 * j] = mix(down_even[j], down_odd[j], down_even[left], down_odd[left]);
            out[2 * j + 1] = mix(down_even[j], down_odd[j], down_even[right], down_odd[right]);
        }
    }
    return 0;
}
