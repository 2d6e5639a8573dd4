// A layer at half the resolution, for soft things drawn over large areas.
//
// The far fog of the scenery is a dozen translucent strips over most of the
// playfield, blurry by design: every pixel of it is blended a dozen times a
// frame. Drawn into a layer of half the resolution and
// enlarged smoothly, it looks the same and costs a quarter of the fill.
// The pixel loops are the picture's (picture/half_layer.h); this is where the
// layer lives and which part of it each frame takes.
#include <algorithm>
#include <cstdint>

#include "picture/half_layer.h"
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

constexpr int kHalfW = kScreenW / 2;

compositor::Pixels Layer(video::State& v) {
    return {v.half_layer.data(), kHalfW, kScreenH / 2, kHalfW};
}
compositor::Pixels Picture(video::State& v) {
    return {v.picture.data(), kScreenW, kScreenH, kScreenW};
}
compositor::ConstPixels Reading(const compositor::Pixels& p) {
    return {p.data, p.width, p.height, p.stride};
}
// The layer area in layer pixels.
compositor::ClipRect InLayer(const video::Rect& area) {
    return {area.x / 2, area.y / 2, (area.x + area.w) / 2, (area.y + area.h) / 2};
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
    v.half_area = LayerArea(v.clip);
    compositor::ReduceToHalf(Reading(Picture(v)), Layer(v), InLayer(v.half_area));
    v.half_active = true;
    return 0;
}

int EndHalfResolution() {
    video::State& v = V();
    if (!v.half_active) return -1;
    v.half_active = false;
    // Each picture pixel takes the layer's smooth enlargement at its centre;
    // the layer's ring of two pixels past the clip rectangle gives its edges
    // neighbours, and only the clip rectangle takes the result.
    const video::Rect& clip = v.clip;
    static std::uint16_t scratch[compositor::EnlargeScratchWords(kHalfW)];
    compositor::EnlargeFromHalf(Reading(Layer(v)), InLayer(v.half_area), Picture(v),
                                {clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}, scratch);
    return 0;
}
