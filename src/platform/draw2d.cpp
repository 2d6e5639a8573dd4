// Sprites, quads and rectangles, and the drawing state they follow: blend
// mode, brightness, clip rectangle and sampling filter. Everything is drawn
// on the CPU into the picture (or the half-resolution layer) by the
// compositor and the triangle filler.
//
// How blend modes meet "transparent":
//  - none: transparent draws with the image's own alpha, otherwise the image
//    replaces the picture (its clear pixels as black);
//  - alpha: the image's alpha times the blend parameter;
//  - add: the image's colour times its alpha times the parameter, added.
// Under alpha and add the image's own alpha always counts.
//
// How sprites are drawn:
//  - upright at their own size: a plain copy, each row only over the part
//    that shows, at the nearest whole pixel;
//  - turned: a picture that looks the same at every angle is drawn upright
//    instead, a small one that does not is copied from its frame turned to
//    the nearest of 128 angles (turned_frames.h);
//  - otherwise turned, or enlarged or reduced evenly: sampled smoothly from
//    the image turned and scaled about its centre (compositor::BlitTurned);
//    sampled smoothly, an image blends at its edges, so these two ways draw
//    it with its own alpha even when asked to draw it opaque;
//  - mirrored, stretched unevenly, or enlarged with the nearest filter, and
//    every quad: as two triangles (compositor::FillTriangle).
#include <algorithm>
#include <cmath>

#include "maths/game_math.h"
#include "picture/triangle_fill.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

using video::V;

namespace video {

void DrawUpright(const compositor::ConstPixels& src, const compositor::RowSpan* spans, double x,
                 double y, bool transparent) {
    if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return;  // far off the picture (or NaN)
    const Canvas canvas = CurrentCanvas();
    const compositor::Blend blend = CurrentBlend(transparent);
    const compositor::Tint tint = CurrentTint();
    if (blend == compositor::Blend::Copy) spans = nullptr;  // the whole rectangle
    if (canvas.scale != 1.0) {
        compositor::BlitTurned(canvas.Clipped(),
                               (x + src.width / 2.0) * canvas.scale - canvas.clip_x0,
                               (y + src.height / 2.0) * canvas.scale - canvas.clip_y0, src, 0.0,
                               canvas.scale, blend, tint);
        return;
    }
    // At the nearest whole pixel: a sprite stays crisp wherever it is.
    const int px = static_cast<int>(std::floor(x + 0.5)),
              py = static_cast<int>(std::floor(y + 0.5));
    compositor::Blit(canvas.Clipped(), px - canvas.clip_x0, py - canvas.clip_y0, src, 0, 0,
                     src.width, src.height, blend, tint, compositor::Path::Best, spans);
}

}  // namespace video

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where a draw lands, in picture pixels: the image's box before it is
// turned, and the centre of the turn. Floats, as the draw calls have always
// rounded them.
struct Box {
    float x, y, w, h;
};
struct Point {
    float x, y;
};

// Image corners top-left, top-right, bottom-right, bottom-left onto four
// points, as the two triangles either side of the diagonal from the first.
int DrawImageOnto(const video::Image& img, const double (&x)[4], const double (&y)[4], bool mirror,
                  bool transparent) {
    const video::Canvas canvas = video::CurrentCanvas();
    const compositor::ConstPixels src = video::ImagePixels(img);
    const compositor::Tint tint = video::CurrentTint();
    const float w = static_cast<float>(src.width), h = static_cast<float>(src.height);
    const float ul = mirror ? w : 0.0f, ur = w - ul;
    const float us[4] = {ul, ur, ur, ul}, vs[4] = {0, 0, h, h};
    compositor::FillVertex corner[4];
    for (int k = 0; k < 4; ++k) {
        corner[k] = compositor::FillVertex{static_cast<float>(x[k] * canvas.scale),
                                           static_cast<float>(y[k] * canvas.scale),
                                           1.0f,
                                           us[k],
                                           vs[k],
                                           static_cast<float>(tint.r),
                                           static_cast<float>(tint.g),
                                           static_cast<float>(tint.b),
                                           static_cast<float>(tint.a)};
    }
    const compositor::ClipRect clip{canvas.clip_x0, canvas.clip_y0, canvas.clip_x1, canvas.clip_y1};
    const compositor::Sampling sampling =
        V().filter ? compositor::Sampling::Bilinear : compositor::Sampling::Nearest;
    const compositor::Blend blend = video::CurrentBlend(transparent);
    compositor::FillTriangle(canvas.whole, clip, corner[0], corner[1], corner[2], src, sampling,
                             compositor::Edges::Clamp, blend);
    compositor::FillTriangle(canvas.whole, clip, corner[0], corner[2], corner[3], src, sampling,
                             compositor::Edges::Clamp, blend);
    return 0;
}

// Draws the image into dst turned by `angle` (radians, clockwise) about
// `center` (relative to dst; nullptr for its middle).
int CopyImage(const video::Image& img, const Box& dst, double angle, const Point* center,
              bool mirror, bool transparent) {
    const double degrees = angle * (180.0 / kPi);
    const bool upright = std::fmod(degrees, 360.0) == 0.0 || img.round;
    const double sx = dst.w / img.src.w, sy = dst.h / img.src.h;
    // Where the image's middle goes once turned about the centre.
    const double mx = dst.w / 2.0, my = dst.h / 2.0;
    const double ox = center ? center->x : mx, oy = center ? center->y : my;
    const double cs = GameCos(angle), sn = GameSin(angle);
    const double cx = dst.x + ox + (mx - ox) * cs - (my - oy) * sn;
    const double cy = dst.y + oy + (mx - ox) * sn + (my - oy) * cs;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !(sx > 0.0) || !(sy > 0.0)) return 0;
    const bool even = sx == sy;
    const bool nearest_enlarged = V().filter == 0 && sx != 1.0;
    if (!mirror && even && !(upright && nearest_enlarged)) {
        if (upright && sx == 1.0) {
            video::DrawUpright(video::ImagePixels(img), img.spans.data(), cx - mx, cy - my,
                               transparent);
            return 0;
        }
        const video::Canvas canvas = video::CurrentCanvas();
        if (sx == 1.0 && canvas.scale == 1.0 && img.turned) {
            const video::TurnedFrames::Frame frame = img.turned->At(angle);
            const double left = cx - frame.pixels.width / 2.0;
            const double top = cy - frame.pixels.height / 2.0;
            if (frame.pixels.data) {
                video::DrawUpright(frame.pixels, frame.spans, left, top, true);
                return 0;
            }
            // Not made yet: turned here, to the same pixels the frame will have.
            if (!(std::fabs(left) < 1e6 && std::fabs(top) < 1e6)) return 0;
            const double x = std::floor(left + 0.5) + frame.pixels.width / 2.0;
            const double y = std::floor(top + 0.5) + frame.pixels.height / 2.0;
            compositor::BlitTurned(canvas.Clipped(), x - canvas.clip_x0, y - canvas.clip_y0,
                                   video::ImagePixels(img), frame.angle, 1.0,
                                   video::CurrentBlend(true), video::CurrentTint());
            return 0;
        }
        compositor::BlitTurned(canvas.Clipped(), cx * canvas.scale - canvas.clip_x0,
                               cy * canvas.scale - canvas.clip_y0, video::ImagePixels(img),
                               upright ? 0.0 : angle, sx * canvas.scale, video::CurrentBlend(true),
                               video::CurrentTint());
        return 0;
    }
    const double turn = upright && !mirror ? 0.0 : angle;
    const double tc = GameCos(turn), ts = GameSin(turn);
    const double px[4] = {-mx, mx, mx, -mx}, py[4] = {-my, -my, my, my};
    double x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        x[k] = cx + px[k] * tc - py[k] * ts;
        y[k] = cy + px[k] * ts + py[k] * tc;
    }
    return DrawImageOnto(img, x, y, mirror, transparent);
}

}  // namespace

int DrawImage(int x, int y, int image, bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::ImageToDraw(image);
    if (!img) return -1;
    video::DrawUpright(video::ImagePixels(*img), img->spans.data(), x, y, transparent);
    return 0;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::ImageToDraw(image);
    if (!img) return -1;
    if (x2 <= x1 || y2 <= y1) return 0;
    const Box dst{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 - x1),
                  static_cast<float>(y2 - y1)};
    return CopyImage(*img, dst, 0.0, nullptr, false, transparent);
}

int DrawImageRotated(double x, double y, double scale, double angle, int image, bool transparent,
                     bool mirror) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::ImageToDraw(image);
    if (!img) return -1;
    const double w = img->src.w * scale, h = img->src.h * scale;
    const Box dst{static_cast<float>(x - w / 2), static_cast<float>(y - h / 2),
                  static_cast<float>(w), static_cast<float>(h)};
    return CopyImage(*img, dst, angle, nullptr, mirror, transparent);
}

int DrawImageRotatedAt(double x, double y, double cx, double cy, double scale, double angle,
                       int image, bool transparent, bool mirror) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::ImageToDraw(image);
    if (!img) return -1;
    // Mirrored, the pivot's image point moves with the picture, so it is
    // still that point of the image that lands on x, y.
    const double px = (mirror ? img->src.w - cx : cx) * scale, py = cy * scale;
    const Box dst{static_cast<float>(x - px), static_cast<float>(y - py),
                  static_cast<float>(img->src.w * scale), static_cast<float>(img->src.h * scale)};
    const Point center{static_cast<float>(px), static_cast<float>(py)};
    return CopyImage(*img, dst, angle, &center, mirror, transparent);
}

int DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4, int image, bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::ImageToDraw(image);
    if (!img) return -1;
    const double x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4};
    return DrawImageOnto(*img, x, y, false, transparent);
}

int DrawRect(int x1, int y1, int x2, int y2, unsigned color, bool filled) {
    if (!video::Drawing()) return 0;
    if (x2 <= x1 || y2 <= y1) return 0;
    // One row of the colour, read again for every row drawn.
    static std::uint32_t row[kScreenW];
    const std::uint32_t opaque = 0xff000000u | (color & 0xffffffu);
    // As wide as the widest row drawn (x1, x2 may lie far off the picture).
    const long long widest = std::min<long long>(kScreenW, static_cast<long long>(x2) - x1 + 1);
    std::fill(row, row + widest, opaque);
    const video::Canvas canvas = video::CurrentCanvas();
    const compositor::Pixels clipped = canvas.Clipped();
    const compositor::Blend blend = video::CurrentBlend(false);
    const compositor::Tint tint = video::CurrentTint();
    auto fill = [&](int ax, int ay, int bx, int by) {  // picture pixels, b exclusive
        const int l = std::max(canvas.clip_x0, static_cast<int>(std::floor(ax * canvas.scale)));
        const int t = std::max(canvas.clip_y0, static_cast<int>(std::floor(ay * canvas.scale)));
        const int r = std::min(canvas.clip_x1, static_cast<int>(std::ceil(bx * canvas.scale)));
        const int b = std::min(canvas.clip_y1, static_cast<int>(std::ceil(by * canvas.scale)));
        if (r <= l || b <= t) return;
        compositor::Blit(clipped, l - canvas.clip_x0, t - canvas.clip_y0,
                         compositor::ConstPixels{row, r - l, b - t, 0}, 0, 0, r - l, b - t, blend,
                         tint);
    };
    if (filled || x2 - x1 <= 2 || y2 - y1 <= 2) {
        fill(x1, y1, x2, y2);
    } else {
        fill(x1, y1, x2, y1 + 1);
        fill(x1, y2 - 1, x2, y2);
        fill(x1, y1 + 1, x1 + 1, y2 - 1);
        fill(x2 - 1, y1 + 1, x2, y2 - 1);
    }
    return 0;
}

int SetBlend(int mode, int param) {
    video::State& v = V();
    v.blend_mode = (mode == BLEND_ALPHA || mode == BLEND_ADD) ? mode : BLEND_NONE;
    v.blend_param = std::clamp(param, 0, 255);
    return 0;
}

int SetBrightness(int r, int g, int b) {
    video::State& v = V();
    v.bright_r = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    v.bright_g = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
    v.bright_b = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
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
    v.clip = video::Rect{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
    return 0;
}

int SetFilter(int mode) {
    V().filter = mode == 1 ? 1 : 0;
    return 0;
}
