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

namespace {

// ---- the sprite batch --------------------------------------------------------
// Textured shapes drawn one after another from the same texture, with the
// same blend and sampling, wait here and go to the renderer as one geometry
// call. Brightness and alpha ride on the vertex colours, so they may differ
// within a batch. Anything else that draws, reads the picture, changes the
// target or the clip rectangle, or frees a texture takes the renderer from
// DirectRenderer, which sends the batch first.
constexpr int kBatchVertices = 8192;
constexpr int kBatchIndices = 12288;

struct SpriteBatch {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    int vertex_count = 0;
    int index_count = 0;
    SDL_Vertex vertices[kBatchVertices];
    int indices[kBatchIndices];
};

SpriteBatch& Batch() {
    static SpriteBatch batch;
    return batch;
}

// Sends the sprites waiting in the batch to the renderer as one geometry call.
void SendBatch() {
    SpriteBatch& b = Batch();
    if (b.index_count > 0 && V().renderer) {
        SDL_SetTextureBlendMode(b.texture, b.blend);
        video::SetSampling(V().renderer, b.texture, b.scale);
        SDL_RenderGeometry(V().renderer, b.texture, b.vertices, b.vertex_count, b.indices,
                           b.index_count);
    }
    b.vertex_count = b.index_count = 0;
    b.texture = nullptr;
}

}  // namespace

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
    SDL_Renderer* renderer = DirectRenderer();
    const State& v = V();
    SDL_SetTextureBlendMode(texture, CurrentBlendMode(transparent));
    SDL_SetTextureAlphaMod(texture, CurrentAlpha());
    SDL_SetTextureColorMod(texture, v.bright_r, v.bright_g, v.bright_b);
    SetSampling(renderer, texture, v.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

SDL_Renderer* DirectRenderer() {
    SendBatch();
    return V().renderer;
}

void DropSprites() {
    SpriteBatch& b = Batch();
    b.vertex_count = b.index_count = 0;
    b.texture = nullptr;
}

}  // namespace video

namespace {

constexpr double kPi = 3.14159265358979323846;
// A turned sprite larger than this many pixels goes the geometry way: the
// software renderer turns sprites by building a turned copy of the whole
// image, which for a huge scale would take more memory than we have.
constexpr double kMaxTurnedArea = 4.0 * kScreenW * kScreenH;

// A screen point with its texture coordinates (0-1 across the image), for clipping.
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

// Pixels past the clip rectangle that shapes are cut at: the renderer clips
// exactly, and a cut right on the edge could lose a column to rounding.
constexpr float kClipMargin = 4.0f;

// A quadrilateral cut by the four sides of the clip rectangle has at most 8 corners.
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

// How the shape being added maps into its texture and what colour it carries.
struct SpriteLook {
    float u0, us, v0, vs;  // texture coordinates of the image's corner and its span
    SDL_Color color;
};

SpriteLook LookOf(const video::Image& img) {
    const video::State& v = V();
    int tw = 1, th = 1;
    video::ImageTextureSize(img, &tw, &th);
    return SpriteLook{static_cast<float>(img.src.x) / tw, static_cast<float>(img.src.w) / tw,
                      static_cast<float>(img.src.y) / th, static_cast<float>(img.src.h) / th,
                      SDL_Color{v.bright_r, v.bright_g, v.bright_b, video::CurrentAlpha()}};
}

// Makes the batch ready for `vertices` and `indices` more from `texture`
// with the current drawing state, sending what it holds when that differs.
SpriteBatch& BatchFor(SDL_Texture* texture, bool transparent, int vertices, int indices) {
    SpriteBatch& b = Batch();
    const SDL_BlendMode blend = video::CurrentBlendMode(transparent);
    const SDL_ScaleMode scale = V().filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (b.texture != texture || b.blend != blend || b.scale != scale ||
        b.vertex_count + vertices > kBatchVertices || b.index_count + indices > kBatchIndices) {
        SendBatch();
        b.texture = texture;
        b.blend = blend;
        b.scale = scale;
    }
    return b;
}

SDL_Vertex MakeVertex(const ScreenPoint& p, const SpriteLook& look) {
    return SDL_Vertex{{p.x, p.y},
                      look.color,
                      {look.u0 + std::clamp(p.u, 0.0f, 1.0f) * look.us,
                       look.v0 + std::clamp(p.v, 0.0f, 1.0f) * look.vs}};
}

// A convex shape as a fan about its middle, n + 1 vertices and 3n indices.
void AddFan(const ScreenPolygon& a, const SpriteLook& look, SpriteBatch& b) {
    ScreenPoint middle{0, 0, 0, 0};
    for (int i = 0; i < a.n; ++i) {
        middle.x += a.p[i].x / a.n;
        middle.y += a.p[i].y / a.n;
        middle.u += a.p[i].u / a.n;
        middle.v += a.p[i].v / a.n;
    }
    const int base = b.vertex_count;
    b.vertices[b.vertex_count++] = MakeVertex(middle, look);
    for (int i = 0; i < a.n; ++i) b.vertices[b.vertex_count++] = MakeVertex(a.p[i], look);
    for (int i = 0; i < a.n; ++i) {
        b.indices[b.index_count++] = base;
        b.indices[b.index_count++] = base + 1 + i;
        b.indices[b.index_count++] = base + 1 + (i + 1) % a.n;
    }
}

// Two shapes sharing a diagonal whose four corners sit on two x and two y
// values: an upright rectangle.
bool Upright(const ScreenPolygon& a) {
    if (a.n != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const ScreenPoint& p = a.p[i];
        const ScreenPoint& q = a.p[(i + 1) % 4];
        if (p.x != q.x && p.y != q.y) return false;
    }
    return true;
}

// Adds a convex triangle or quadrilateral (corners in order round it) of
// image `img`, cut to the clip rectangle: the software rasteriser reads
// outside the texture, or crashes, on shapes that hang far off its target.
void AddShape(const video::Image& img, const ScreenPolygon& shape, bool transparent) {
    const video::State& v = V();
    const float left = static_cast<float>(v.clip.x) - kClipMargin;
    const float right = static_cast<float>(v.clip.x + v.clip.w) + kClipMargin;
    const float top = static_cast<float>(v.clip.y) - kClipMargin;
    const float bottom = static_cast<float>(v.clip.y + v.clip.h) + kClipMargin;
    float x0 = shape.p[0].x, x1 = x0, y0 = shape.p[0].y, y1 = y0;
    for (int i = 1; i < shape.n; ++i) {
        x0 = std::min(x0, shape.p[i].x);
        x1 = std::max(x1, shape.p[i].x);
        y0 = std::min(y0, shape.p[i].y);
        y1 = std::max(y1, shape.p[i].y);
    }
    if (!(x1 > left && x0 < right && y1 > top && y0 < bottom)) return;  // nothing shows (or NaN)
    const SpriteLook look = LookOf(img);
    SDL_Texture* texture = video::ImageTexture(img);
    if (x0 >= left && x1 <= right && y0 >= top && y1 <= bottom && !Upright(shape)) {
        // Wholly inside: the shape as it is. (The software renderer redraws
        // two triangles that make an upright rectangle as a plain copy, and
        // gets that wrong when the image lies turned by a quarter in it, so
        // those go round as a fan below.)
        SpriteBatch& b = BatchFor(texture, transparent, 4, 6);
        const int base = b.vertex_count;
        for (int i = 0; i < shape.n; ++i)
            b.vertices[b.vertex_count++] = MakeVertex(shape.p[i], look);
        for (int i = 1; i + 1 < shape.n; ++i) {
            b.indices[b.index_count++] = base;
            b.indices[b.index_count++] = base + i;
            b.indices[b.index_count++] = base + i + 1;
        }
        return;
    }
    ScreenPolygon a = shape, c;
    ClipPolygon(a, c, [left](const ScreenPoint& p) { return p.x - left; });
    ClipPolygon(c, a, [right](const ScreenPoint& p) { return right - p.x; });
    ClipPolygon(a, c, [top](const ScreenPoint& p) { return p.y - top; });
    ClipPolygon(c, a, [bottom](const ScreenPoint& p) { return bottom - p.y; });
    if (a.n < 3) return;
    AddFan(a, look, BatchFor(texture, transparent, a.n + 1, 3 * a.n));
}

// Image corners top-left, top-right, bottom-right, bottom-left onto four
// points, as the two triangles either side of the diagonal from the first.
int DrawImageOnto(const video::Image& img, const double (&x)[4], const double (&y)[4], bool mirror,
                  bool transparent) {
    const float ul = mirror ? 1.0f : 0.0f, ur = 1.0f - ul;
    auto at = [&](int k, float u, float v) {
        return ScreenPoint{static_cast<float>(x[k]), static_cast<float>(y[k]), u, v};
    };
    ScreenPolygon first, second;
    first.n = second.n = 3;
    first.p[0] = second.p[0] = at(0, ul, 0);
    first.p[1] = at(1, ur, 0);
    first.p[2] = second.p[1] = at(2, ur, 1);
    second.p[2] = at(3, ul, 1);
    AddShape(img, first, transparent);
    AddShape(img, second, transparent);
    return 0;
}

// Corners of dst turned by `angle` about `center`, into the batch as one
// quadrilateral (a turned rectangle is convex and maps affinely).
int DrawTurned(const video::Image& img, const SDL_FRect& dst, double angle,
               const SDL_FPoint* center, bool mirror, bool transparent) {
    const double cx = dst.x + (center ? center->x : dst.w / 2.0);
    const double cy = dst.y + (center ? center->y : dst.h / 2.0);
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double px[4] = {dst.x, dst.x + dst.w, dst.x + dst.w, dst.x};
    const double py[4] = {dst.y, dst.y, dst.y + dst.h, dst.y + dst.h};
    const float ul = mirror ? 1.0f : 0.0f, ur = 1.0f - ul;
    const float us[4] = {ul, ur, ur, ul}, vs[4] = {0, 0, 1, 1};
    ScreenPolygon quad;
    quad.n = 4;
    for (int k = 0; k < 4; ++k) {
        quad.p[k] = ScreenPoint{static_cast<float>(cx + (px[k] - cx) * cs - (py[k] - cy) * sn),
                                static_cast<float>(cy + (px[k] - cx) * sn + (py[k] - cy) * cs),
                                us[k], vs[k]};
    }
    AddShape(img, quad, transparent);
    return 0;
}

// One plain copy through the renderer, after whatever the batch holds.
int CopyDirect(const video::Image& img, const SDL_FRect& dst, bool transparent) {
    SDL_Renderer* renderer = video::DirectRenderer();
    SDL_Texture* texture = video::ImageTexture(img);
    video::PrepareTexture(texture, transparent);
    return SDL_RenderCopyF(renderer, texture, &img.src, &dst) == 0 ? 0 : -1;
}

// Draws the image into dst turned by `angle` (radians, clockwise) about
// `center` (relative to dst; nullptr for its middle).
int CopyImage(const video::Image& img, const SDL_FRect& dst, double angle, const SDL_FPoint* center,
              bool mirror, bool transparent) {
    const video::State& v = V();
    const double degrees = angle * (180.0 / kPi);
    const bool turned = mirror || std::fmod(degrees, 360.0) != 0.0;
    // A graphics card draws everything from the batch.
    if (!v.software) return DrawTurned(img, dst, turned ? angle : 0.0, center, mirror, transparent);
    // The software renderer copies upright rectangles much faster than it
    // fills triangles.
    if (!turned) return CopyDirect(img, dst, transparent);
    if (img.round) {
        // It looks the same at every angle and either way round: drawn
        // upright, with its middle where the turn would take it.
        const double mx = dst.w / 2.0, my = dst.h / 2.0;
        const double ox = center ? center->x : mx, oy = center ? center->y : my;
        const double cs = std::cos(angle), sn = std::sin(angle);
        const double cx = dst.x + ox + (mx - ox) * cs - (my - oy) * sn;
        const double cy = dst.y + oy + (mx - ox) * sn + (my - oy) * cs;
        const SDL_FRect upright{static_cast<float>(cx - mx), static_cast<float>(cy - my), dst.w,
                                dst.h};
        return CopyDirect(img, upright, transparent);
    }
    // Measured on the bullet pictures, SDL's turned copy beats its triangle
    // filler by two to three times, allocation and all.
    if (static_cast<double>(dst.w) * dst.h <= kMaxTurnedArea) {
        SDL_Renderer* renderer = video::DirectRenderer();
        SDL_Texture* texture = video::ImageTexture(img);
        video::PrepareTexture(texture, transparent);
        return SDL_RenderCopyExF(renderer, texture, &img.src, &dst, degrees, center,
                                 mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0
                   ? 0
                   : -1;
    }
    return DrawTurned(img, dst, angle, center, mirror, transparent);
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
    SDL_Renderer* renderer = video::DirectRenderer();
    SDL_SetRenderDrawBlendMode(renderer, video::CurrentBlendMode(false));
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(r), static_cast<Uint8>(g),
                           static_cast<Uint8>(b), video::CurrentAlpha());
    const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    const int rc =
        filled ? SDL_RenderFillRect(renderer, &rect) : SDL_RenderDrawRect(renderer, &rect);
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
    // The batch was cut to the clip rectangle it was drawn under: RestoreTarget
    // sends it before the renderer takes the new one.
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
