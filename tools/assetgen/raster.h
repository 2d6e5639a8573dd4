// A small software painter for the asset generator: an RGBA float canvas,
// colour helpers, signed-distance shapes and a supersampled shading loop.
// Every picture of the game is drawn through these few operations, so the
// look stays consistent and the output is the same on every run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

constexpr float kPi = 3.14159265358979f;

// Straight (not premultiplied) colour, components 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba Col(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}
// Colour from 0..255 components.
inline Rgba Hex(int rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Rgba Hsv(float h_degrees, float s, float v, float a = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, float a);
Rgba Scale(Rgba c, float k);  // scales r, g, b only

inline float Clamp01(float x) {
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}
inline float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float k) {
    return {a.x * k, a.y * k};
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(Vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline Vec2 Rot(Vec2 p, float ang) {
    float c = std::cos(ang), s = std::sin(ang);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// ---- signed distances (negative inside) --------------------------------------
float SdCircle(Vec2 p, float r);
float SdEllipse(Vec2 p, float rx, float ry);  // approximate, good near the edge
float SdBox(Vec2 p, float hx, float hy, float round = 0);
float SdSegment(Vec2 p, Vec2 a, Vec2 b, float r);  // capsule
float SdPolygon(Vec2 p, const std::vector<Vec2>& v);
float SdStar(Vec2 p, int points, float r_outer, float r_inner);
float SdMapleLeaf(Vec2 p, float size);  // leaf pointing up, stem down, fits a circle of `size`

// Deterministic hash noise in 0..1, and smooth value noise that tiles with
// the given period (in lattice units) when period > 0.
float Hash2(int x, int y, uint32_t seed);
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
float Fbm(float x, float y, uint32_t seed, int octaves, int period = 0);

enum class Blend { kOver, kAdd };

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Premultiplied pixel, components 0..1.
    const float* At(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    float* At(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

    void Clear(Rgba c = {});
    // Composites a straight colour whose alpha already includes coverage.
    void Put(int x, int y, Rgba c, Blend mode = Blend::kOver);

    // Shades the rectangle [x0, x1) × [y0, y1) (clipped to the canvas): fn
    // receives a position in canvas pixels (pixel centres at +0.5) and
    // returns a straight colour; ss × ss samples per pixel are averaged.
    void Shade(int x0, int y0, int x1, int y1, const std::function<Rgba(Vec2)>& fn, int ss = 3,
               Blend mode = Blend::kOver);
    void ShadeAll(const std::function<Rgba(Vec2)>& fn, int ss = 3, Blend mode = Blend::kOver) {
        Shade(0, 0, w_, h_, fn, ss, mode);
    }

    // Fills a shape given by its signed distance with a paint, antialiased
    // over one pixel; the shape is evaluated only inside the bounding box.
    void Fill(float bx0, float by0, float bx1, float by1, const std::function<float(Vec2)>& sdf,
              const std::function<Rgba(Vec2)>& paint, Blend mode = Blend::kOver);

    // Draws another canvas with its top-left at (x, y), over or additive.
    void Draw(const Canvas& src, int x, int y, Blend mode = Blend::kOver, float opacity = 1.0f);
    // Draws `src` scaled and rotated about its centre onto point (cx, cy), bilinear.
    void DrawTransformed(const Canvas& src, float cx, float cy, float scale, float angle,
                         float opacity = 1.0f, Blend mode = Blend::kOver);
    // Bilinear sample (premultiplied) at a pixel position; outside is clear.
    void Sample(float x, float y, float out[4]) const;

    // Copies a sub-rectangle into a new canvas.
    Canvas Crop(int x, int y, int w, int h) const;
    Canvas MirroredX() const;
    // Multiplies every alpha by `k` (premultiplied, so colour too).
    void Fade(float k);

    // 8-bit straight RGBA rows, rounded; fully transparent pixels are stored as 0.
    std::vector<uint8_t> ToRgba8() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

}  // namespace art
