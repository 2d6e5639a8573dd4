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
// A turned sprite larger than this many pixels goes the geometry way: the
// software renderer turns sprites by building a turned copy of the whole
// image, which for a huge scale would take more memory than we have.
constexpr double kMaxTurnedArea = 4.0 * kScreenW * kScreenH;

// A screen point with its texture coordinates, for clipping.
struct ScreenPoint {
    float x, y, u, v;
};

ScreenPoint Lerp(const ScreenPoint& p, const ScreenPoint& q, float t) {
    return ScreenPoint{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                       p.v + (q.v - p.v) * t};
}

// A fixed order of points, so that a cut through an edge two triangles share
// gives both the very same point and no pinholes open between them.
bool Before(const ScreenPoint& p, const ScreenPoint& q) {
    if (p.x != q.x) return p.x < q.x;
    if (p.y != q.y) return p.y < q.y;
    if (p.u != q.u) return p.u < q.u;
    return p.v < q.v;
}

// Pixels past the clip rectangle that triangles are cut at: the renderer
// clips exactly, and a cut right on the edge could lose a column to rounding.
constexpr float kClipMargin = 4.0f;

// A triangle cut by the four sides of the clip rectangle has at most 7 corners.
struct ScreenPolygon {
    ScreenPoint p[8];
    int n = 0;
};

template <class Side>
void ClipPolygon(const ScreenPolygon& in, ScreenPolygon& out, Side side) {
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const ScreenPoint& p = in.p[i];
        const ScreenPoint& q = in.p[(i + 1) % in.n];
        const float dp = side(p), dq = side(q);
        if (dp >= 0.0f && out.n < 8) out.p[out.n++] = p;
        if ((dp >= 0.0f) != (dq >= 0.0f) && out.n < 8) {
            out.p[out.n++] = Before(q, p) ? Lerp(q, p, dq / (dq - dp)) : Lerp(p, q, dp / (dp - dq));
        }
    }
}

// Draws textured triangles (each three points of `corners`, texture
// coordinates 0-1 within the image) cut to the clip rectangle: the software
// rasteriser reads outside the texture, or crashes, on triangles that hang
// far off its target.
int DrawClippedTriangles(const video::Image& img, const ScreenPoint* corners, int triangles) {
    const video::State& v = V();
    SDL_Texture* texture = video::ImageTexture(img);
    int tw = 1, th = 1;
    video::ImageTextureSize(img, &tw, &th);
    const float u0 = static_cast<float>(img.src.x) / tw, us = static_cast<float>(img.src.w) / tw;
    const float v0 = static_cast<float>(img.src.y) / th, vs = static_cast<float>(img.src.h) / th;
    // Geometry ignores the texture's colour and alpha modulation: the vertices carry them.
    const SDL_Color c{v.bright_r, v.bright_g, v.bright_b, video::CurrentAlpha()};
    const float left = static_cast<float>(v.clip.x) - kClipMargin;
    const float right = static_cast<float>(v.clip.x + v.clip.w) + kClipMargin;
    const float top = static_cast<float>(v.clip.y) - kClipMargin;
    const float bottom = static_cast<float>(v.clip.y + v.clip.h) + kClipMargin;
    SDL_Vertex out[2 * 7 * 3];  // two triangles, each at most a fan of seven
    int count = 0;
    for (int t = 0; t < triangles && t < 2; ++t) {
        ScreenPolygon a, b;
        a.n = 3;
        for (int k = 0; k < 3; ++k) a.p[k] = corners[t * 3 + k];
        ClipPolygon(a, b, [left](const ScreenPoint& p) { return p.x - left; });
        ClipPolygon(b, a, [right](const ScreenPoint& p) { return right - p.x; });
        ClipPolygon(a, b, [top](const ScreenPoint& p) { return p.y - top; });
        ClipPolygon(b, a, [bottom](const ScreenPoint& p) { return bottom - p.y; });
        auto vertex = [&](const ScreenPoint& p) {
            return SDL_Vertex{
                {p.x, p.y},
                c,
                {u0 + std::clamp(p.u, 0.0f, 1.0f) * us, v0 + std::clamp(p.v, 0.0f, 1.0f) * vs}};
        };
        if (a.n < 3) continue;
        // Fanned from the middle: the software renderer redraws two triangles
        // that make an upright rectangle as a plain copy, and gets that wrong
        // when the image lies turned by a quarter in it.
        ScreenPoint middle{0, 0, 0, 0};
        for (int i = 0; i < a.n; ++i) {
            middle.x += a.p[i].x / a.n;
            middle.y += a.p[i].y / a.n;
            middle.u += a.p[i].u / a.n;
            middle.v += a.p[i].v / a.n;
        }
        for (int i = 0; i < a.n; ++i) {
            out[count++] = vertex(middle);
            out[count++] = vertex(a.p[i]);
            out[count++] = vertex(a.p[(i + 1) % a.n]);
        }
    }
    if (count == 0) return 0;
    return SDL_RenderGeometry(v.renderer, texture, out, count, nullptr, 0) == 0 ? 0 : -1;
}

// Image corners top-left, top-right, bottom-right, bottom-left onto four points.
int DrawImageOnto(const video::Image& img, const double (&x)[4], const double (&y)[4], bool mirror,
                  bool transparent) {
    video::PrepareTexture(video::ImageTexture(img), transparent);
    const float ul = mirror ? 1.0f : 0.0f, ur = 1.0f - ul;
    auto at = [&](int k, float u, float v) {
        return ScreenPoint{static_cast<float>(x[k]), static_cast<float>(y[k]), u, v};
    };
    const ScreenPoint corners[6] = {at(0, ul, 0), at(1, ur, 0), at(2, ur, 1),
                                    at(0, ul, 0), at(2, ur, 1), at(3, ul, 1)};
    return DrawClippedTriangles(img, corners, 2);
}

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
    if (static_cast<double>(dst.w) * dst.h > kMaxTurnedArea) {
        // Turn the corners here: rotation about the centre, clockwise on screen.
        const double cx = dst.x + (center ? center->x : dst.w / 2.0);
        const double cy = dst.y + (center ? center->y : dst.h / 2.0);
        const double cs = std::cos(angle), sn = std::sin(angle);
        const double px[4] = {dst.x, dst.x + dst.w, dst.x + dst.w, dst.x};
        const double py[4] = {dst.y, dst.y, dst.y + dst.h, dst.y + dst.h};
        double x[4], y[4];
        for (int k = 0; k < 4; ++k) {
            x[k] = cx + (px[k] - cx) * cs - (py[k] - cy) * sn;
            y[k] = cy + (px[k] - cx) * sn + (py[k] - cy) * cs;
        }
        return DrawImageOnto(img, x, y, mirror, transparent);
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
    const SDL_FRect dst{static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(img->src.w), static_cast<float>(img->src.h)};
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
                        static_cast<float>(img->src.w * scale),
                        static_cast<float>(img->src.h * scale)};
    const SDL_FPoint center{static_cast<float>(px), static_cast<float>(py)};
    return CopyImage(*img, dst, angle, &center, mirror, transparent);
}

int DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4, int image, bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    const double x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4};
    return DrawImageOnto(*img, x, y, false, transparent);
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
    const int rc =
        filled ? SDL_RenderFillRect(v.renderer, &rect) : SDL_RenderDrawRect(v.renderer, &rect);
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
