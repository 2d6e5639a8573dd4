// A layer at half the resolution, for soft things drawn over large areas.
//
// The far fog of the scenery is a dozen translucent strips over most of the
// playfield, blurry by design: every pixel of it is blended a dozen times a
// frame, on the CPU with the software renderer and in the fill of a software
// or weak graphics driver. Drawn into a layer of half the resolution and
// enlarged smoothly, it looks the same and costs a quarter of the fill.
#include <SDL.h>

#include <algorithm>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

using video::V;

namespace {

// The clip rectangle grown to even edges and a two-pixel ring, so that the
// layer's texels map to whole picture pixels and the smooth enlargement
// reads the picture's own reduced pixels just outside the clip rectangle.
SDL_Rect LayerArea(const SDL_Rect& clip) {
    const int x1 = std::max(0, (clip.x - 2) & ~1);
    const int y1 = std::max(0, (clip.y - 2) & ~1);
    const int x2 = std::min(kScreenW, (clip.x + clip.w + 3) & ~1);
    const int y2 = std::min(kScreenH, (clip.y + clip.h + 3) & ~1);
    return SDL_Rect{x1, y1, x2 - x1, y2 - y1};
}

SDL_Rect Halved(const SDL_Rect& r) {
    return SDL_Rect{r.x / 2, r.y / 2, r.w / 2, r.h / 2};
}

}  // namespace

namespace video {

void ReleaseHalfResolution() {
    State& v = V();
    if (v.half_layer) SDL_DestroyTexture(v.half_layer);
    v.half_layer = nullptr;
    v.half_active = false;
}

}  // namespace video

int BeginHalfResolution() {
    video::State& v = V();
    if (!video::Drawing() || v.half_active) return -1;
    // The layer's texels must fall on whole pairs of pixels of the clip.
    if ((v.clip.x | v.clip.y | v.clip.w | v.clip.h) & 1) return -1;
    if (!v.half_layer) {
        v.half_layer = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, kScreenW / 2, kScreenH / 2);
        if (!v.half_layer) return -1;
        SDL_SetTextureBlendMode(v.half_layer, SDL_BLENDMODE_NONE);
        video::SetSampling(v.renderer, v.half_layer, SDL_ScaleModeLinear);
    }
    SDL_Renderer* renderer = video::DirectRenderer();
    // The layer starts as the picture there, reduced.
    const SDL_Rect area = LayerArea(v.clip);
    const SDL_Rect half = Halved(area);
    v.half_area = area;
    SDL_SetRenderTarget(renderer, v.half_layer);
    SDL_RenderSetClipRect(renderer, nullptr);
    video::SetSampling(renderer, v.picture, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, v.picture, &area, &half);
    v.half_active = true;
    video::RestoreTarget();
    return 0;
}

int EndHalfResolution() {
    video::State& v = V();
    if (!v.half_active) return -1;
    SDL_Renderer* renderer = video::DirectRenderer();  // the batch still goes to the layer
    v.half_active = false;
    video::RestoreTarget();
    const SDL_Rect area = v.half_area;
    const SDL_Rect half = Halved(area);
    // Only the clip rectangle takes the enlarged layer: the renderer clips the copy.
    return SDL_RenderCopy(renderer, v.half_layer, &half, &area) == 0 ? 0 : -1;
}
