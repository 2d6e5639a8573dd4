// Textured triangles in the fixed 3-D view of the 640 x 480 picture.
//
// Triangles are clipped in 3-D (near and far planes, and the sides of the
// clip rectangle), projected, and filled on the CPU with the texture mapped
// in perspective and repeating past coordinate 1.
#include <algorithm>
#include <cmath>

#include "picture/triangle_fill.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

using video::V;

namespace {

// The view: eye on the picture's centre, far enough back that the plane
// z = 0 shows 1:1 with a vertical field of view of pi/3.
constexpr float kEyeX = 320.0f;
constexpr float kEyeY = 240.0f;
constexpr float kEyeDist = 415.692194f;  // 240 / tan(pi / 6)
constexpr float kEyeZ = -kEyeDist;
constexpr float kNear = kEyeDist / 10.0f;
constexpr float kFar = kEyeDist + 20000.0f;
// Pixels past the clip rectangle that triangles are cut at.
constexpr int kClipMargin = 4;

// A vertex with every attribute as a float, so clipping and splitting can
// interpolate them all alike.
struct WorldVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
};

WorldVertex Lerp(const WorldVertex& p, const WorldVertex& q, float t) {
    return WorldVertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t,
                       p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                       p.a + (q.a - p.a) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t};
}

// A fixed order of vertices, so that a point between two of them comes out
// bit for bit the same whichever triangle asks: neighbouring triangles then
// share their edges exactly and the rasteriser leaves no pinholes between them.
bool Before(const WorldVertex& p, const WorldVertex& q) {
    if (p.x != q.x) return p.x < q.x;
    if (p.y != q.y) return p.y < q.y;
    if (p.z != q.z) return p.z < q.z;
    if (p.u != q.u) return p.u < q.u;
    return p.v < q.v;
}

// A convex polygon; each cut adds at most one corner.
struct Polygon {
    static constexpr int kCapacity = 32;
    WorldVertex v[kCapacity];
    int n = 0;
};

// Keeps the part of `in` where side(vertex) >= 0.
template <class Side>
void Clip(const Polygon& in, Polygon& out, Side side) {
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const WorldVertex& p = in.v[i];
        const WorldVertex& q = in.v[(i + 1) % in.n];
        const float dp = side(p), dq = side(q);
        if (dp >= 0.0f && out.n < Polygon::kCapacity) out.v[out.n++] = p;
        if ((dp >= 0.0f) != (dq >= 0.0f) && out.n < Polygon::kCapacity) {
            out.v[out.n++] = Before(q, p) ? Lerp(q, p, dq / (dq - dp)) : Lerp(p, q, dp / (dp - dq));
        }
    }
    if (out.n < 3) out.n = 0;
}

// Distance from the eye along the view direction.
float Depth(const WorldVertex& p) {
    return p.z - kEyeZ;
}

// Keeps the part in front of the near plane, short of the far plane and
// inside the clip rectangle. Nothing may reach far past the clip rectangle:
// the software rasteriser misbehaves (reads outside the texture, or crashes)
// on triangles that hang far off its target.
void ClipToView(Polygon& poly, const video::Rect& clip) {
    // A few pixels of overlap: the renderer clips exactly, and a cut right on
    // the edge could lose the last column to rounding.
    const float left = static_cast<float>(clip.x - kClipMargin) - kEyeX;
    const float right = static_cast<float>(clip.x + clip.w + kClipMargin) - kEyeX;
    const float top = kEyeY - static_cast<float>(clip.y - kClipMargin);
    const float bottom = kEyeY - static_cast<float>(clip.y + clip.h + kClipMargin);
    Polygon tmp;
    Clip(poly, tmp, [](const WorldVertex& p) { return Depth(p) - kNear; });
    Clip(tmp, poly, [](const WorldVertex& p) { return kFar - Depth(p); });
    // Screen x >= left edge, multiplied through by the (positive) depth; and so on.
    Clip(poly, tmp,
         [left](const WorldVertex& p) { return (p.x - kEyeX) * kEyeDist - left * Depth(p); });
    Clip(tmp, poly,
         [right](const WorldVertex& p) { return right * Depth(p) - (p.x - kEyeX) * kEyeDist; });
    Clip(poly, tmp,
         [top](const WorldVertex& p) { return top * Depth(p) - (p.y - kEyeY) * kEyeDist; });
    Clip(tmp, poly,
         [bottom](const WorldVertex& p) { return (p.y - kEyeY) * kEyeDist - bottom * Depth(p); });
}

WorldVertex FromVertex(const Vertex3D& p) {
    return WorldVertex{p.x,
                       p.y,
                       p.z,
                       static_cast<float>(p.r),
                       static_cast<float>(p.g),
                       static_cast<float>(p.b),
                       static_cast<float>(p.a),
                       p.u,
                       p.v};
}

}  // namespace

int DrawTexturedTriangles(const Vertex3D* vertices, int triangle_count, int image,
                          bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::ImageToDraw(image);
    if (!img || !vertices || triangle_count <= 0) return -1;
    const video::State& v = V();
    const video::Canvas canvas = video::CurrentCanvas();
    const compositor::Blend blend = video::CurrentBlend(transparent);
    const compositor::Tint tint = video::CurrentTint();
    // Blended, a triangle whose corners are all clear changes nothing: the
    // scenery's fully faded strips cost no drawing.
    const bool blended = blend != compositor::Blend::Copy;
    if (blended && tint.a == 0) return 0;
    const compositor::ConstPixels src = video::ImagePixels(*img);
    const compositor::Sampling sampling =
        v.filter ? compositor::Sampling::Bilinear : compositor::Sampling::Nearest;
    const compositor::ClipRect clip{canvas.clip_x0, canvas.clip_y0, canvas.clip_x1, canvas.clip_y1};
    const float scale = static_cast<float>(canvas.scale);
    auto project = [&](const WorldVertex& p) {
        const float depth = Depth(p);
        const float s = kEyeDist / depth;
        return compositor::FillVertex{(kEyeX + (p.x - kEyeX) * s) * scale,
                                      (kEyeY - (p.y - kEyeY) * s) * scale,
                                      1.0f / depth,
                                      p.u * static_cast<float>(src.width),
                                      p.v * static_cast<float>(src.height),
                                      p.r * tint.r / 255.0f,
                                      p.g * tint.g / 255.0f,
                                      p.b * tint.b / 255.0f,
                                      p.a * tint.a / 255.0f};
    };
    for (int t = 0; t < triangle_count; ++t) {
        const Vertex3D* corner = vertices + t * 3;
        if (blended && corner[0].a == 0 && corner[1].a == 0 && corner[2].a == 0) continue;
        Polygon poly;
        poly.n = 3;
        for (int k = 0; k < 3; ++k) poly.v[k] = FromVertex(corner[k]);
        ClipToView(poly, v.clip);
        if (poly.n == 0) continue;
        // The cut polygon as a fan: the fill rule draws each pixel of it once.
        const compositor::FillVertex first = project(poly.v[0]);
        compositor::FillVertex previous = project(poly.v[1]);
        for (int k = 2; k < poly.n; ++k) {
            const compositor::FillVertex next = project(poly.v[k]);
            compositor::FillTriangle(canvas.whole, clip, first, previous, next, src, sampling,
                                     compositor::Edges::Repeat, blend);
            previous = next;
        }
    }
    return 0;
}
