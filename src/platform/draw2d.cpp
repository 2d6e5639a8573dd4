// Sprites, quads and rectangles, and the drawing state they follow: blend
// mode, brightness, clip rectangle and sampling filter.
//
// How blend modes meet "transparent":
//  - none: transparent draws with the image's own alpha, otherwise the image
//    replaces the picture, alpha and all;
//  - alpha: the image's alpha times the blend parameter;
//  - add: the image's colour times its alpha times the parameter, added.
// Under alpha and add the image's own alpha always counts: the renderers we
// run on offer no blend that ignores it, and the game only blends images it
// draws transparent anyway.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

using video::V;

namespace video {

SDL_BlendMode CurrentBlendMode(bool transparent) {
    switch (V().blend_mode) {
        case BLEND_ALPHA:
            return SDL_BLENDMODE_BLEND;
        case BLEND_ADD:
            return SDL_BLENDMODE_ADD;
        default:
            return transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    }
}

Uint8 CurrentAlpha() {
    return V().blend_mode == BLEND_NONE ? 255 : static_cast<Uint8>(V().blend_param);
}

void PrepareTexture(SDL_Texture* texture, bool transparent) {
    const State& v = V();
    SDL_SetTextureBlendMode(texture, CurrentBlendMode(transparent));
    SDL_SetTextureAlphaMod(texture, CurrentAlpha());
    SDL_SetTextureColorMod(texture, v.bright_r, v.bright_g, v.bright_b);
    SDL_SetTextureScaleMode(texture, v.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace video

namespace {

constexpr double kPi = 3.14159265358979323846;

// Draws the image into dst turned by `angle` (radians, clockwise) about
// `center` (relative to dst; nullptr for its middle).
int CopyImage(const video::Image& img, const SDL_FRect& dst, double angle, const SDL_FPoint* center,
              bool mirror, bool transparent) {
    SDL_Texture* texture = video::ImageTexture(img);
    video::PrepareTexture(texture, transparent);
    const double degrees = angle * (180.0 / kPi);
    SDL_Renderer* r = V().renderer;
    // Unturned sprites skip the rotation path, which costs a lot more on the
    // software renderer.
    if (!mirror && std::fmod(degrees, 360.0) == 0.0) {
        return SDL_RenderCopyF(r, texture, &img.src, &dst) == 0 ? 0 : -1;
    }
    return SDL_RenderCopyExF(r, texture, &img.src, &dst, degrees, center,
                             mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0
               ? 0
               : -1;
}

}  // namespace

int DrawImage(int x, int y, int image, bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    const SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(img->src.w),
                        static_cast<float>(img->src.h)};
    return CopyImage(*img, dst, 0.0, nullptr, false, transparent);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    const SDL_FRect dst{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 - x1),
                        static_cast<float>(y2 - y1)};
    return CopyImage(*img, dst, 0.0, nullptr, false, transparent);
}

int DrawImageRotated(double x, double y, double scale, double angle, int image, bool transparent,
                     bool mirror) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    const double w = img->src.w * scale, h = img->src.h * scale;
    const SDL_FRect dst{static_cast<float>(x - w / 2), static_cast<float>(y - h / 2),
                        static_cast<float>(w), static_cast<float>(h)};
    return CopyImage(*img, dst, angle, nullptr, mirror, transparent);
}

int DrawImageRotatedAt(double x, double y, double cx, double cy, double scale, double angle,
                       int image, bool transparent, bool mirror) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    // Mirrored, the pivot's image point moves with the picture, so it is
    // still that point of the image that lands on x, y.
    const double px = (mirror ? img->src.w - cx : cx) * scale, py = cy * scale;
    const SDL_FRect dst{static_cast<float>(x - px), static_cast<float>(y - py),
                        static_cast<float>(img->src.w * scale), static_cast<float>(img->src.h * scale)};
    const SDL_FPoint center{static_cast<float>(px), static_cast<float>(py)};
    return CopyImage(*img, dst, angle, &center, mirror, transparent);
}

int DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4, int image, bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    const video::State& v = V();
    SDL_Texture* texture = video::ImageTexture(*img);
    video::PrepareTexture(texture, transparent);
    int tw = 1, th = 1;
    video::ImageTextureSize(*img, &tw, &th);
    const float u0 = static_cast<float>(img->src.x) / tw;
    const float u1 = static_cast<float>(img->src.x + img->src.w) / tw;
    const float v0 = static_cast<float>(img->src.y) / th;
    const float v1 = static_cast<float>(img->src.y + img->src.h) / th;
    // Geometry ignores the texture's colour and alpha modulation: the vertices carry them.
    const SDL_Color c{v.bright_r, v.bright_g, v.bright_b, video::CurrentAlpha()};
    const SDL_Vertex quad[4] = {
        {{static_cast<float>(x1), static_cast<float>(y1)}, c, {u0, v0}},
        {{static_cast<float>(x2), static_cast<float>(y2)}, c, {u1, v0}},
        {{static_cast<float>(x3), static_cast<float>(y3)}, c, {u1, v1}},
        {{static_cast<float>(x4), static_cast<float>(y4)}, c, {u0, v1}},
    };
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    return SDL_RenderGeometry(v.renderer, texture, quad, 4, kIndices, 6) == 0 ? 0 : -1;
}

int DrawRect(int x1, int y1, int x2, int y2, unsigned color, bool filled) {
    if (!video::Drawing()) return 0;
    const video::State& v = V();
    if (x2 <= x1 || y2 <= y1) return 0;
    const int r = static_cast<int>((color >> 16) & 0xFF) * v.bright_r / 255;
    const int g = static_cast<int>((color >> 8) & 0xFF) * v.bright_g / 255;
    const int b = static_cast<int>(color & 0xFF) * v.bright_b / 255;
    SDL_SetRenderDrawBlendMode(v.renderer, video::CurrentBlendMode(false));
    SDL_SetRenderDrawColor(v.renderer, static_cast<Uint8>(r), static_cast<Uint8>(g),
                           static_cast<Uint8>(b), video::CurrentAlpha());
    const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    const int rc = filled ? SDL_RenderFillRect(v.renderer, &rect) : SDL_RenderDrawRect(v.renderer, &rect);
    return rc == 0 ? 0 : -1;
}

int SetBlend(int mode, int param) {
    video::State& v = V();
    v.blend_mode = (mode == BLEND_ALPHA || mode == BLEND_ADD) ? mode : BLEND_NONE;
    v.blend_param = std::clamp(param, 0, 255);
    return 0;
}

int SetBrightness(int r, int g, int b) {
    video::State& v = V();
    v.bright_r = static_cast<Uint8>(std::clamp(r, 0, 255));
    v.bright_g = static_cast<Uint8>(std::clamp(g, 0, 255));
    v.bright_b = static_cast<Uint8>(std::clamp(b, 0, 255));
    return 0;
}

unsigned MakeColor(int r, int g, int b) {
    return (static_cast<unsigned>(std::clamp(r, 0, 255)) << 16) |
           (static_cast<unsigned>(std::clamp(g, 0, 255)) << 8) |
           static_cast<unsigned>(std::clamp(b, 0, 255));
}

int SetClipRect(int x1, int y1, int x2, int y2) {
    video::State& v = V();
    x1 = std::clamp(x1, 0, kScreenW);
    x2 = std::clamp(x2, 0, kScreenW);
    y1 = std::clamp(y1, 0, kScreenH);
    y2 = std::clamp(y2, 0, kScreenH);
    v.clip = SDL_Rect{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
    if (v.ready) video::RestoreTarget();
    return 0;
}

int SetFilter(int mode) {
    V().filter = mode == 1 ? 1 : 0;
    return 0;
}
