/*
 * Paints shapes and noise into a float canvas on the CPU. Pixels are stored premultiplied, while
 * paint functions and Put work with straight colour, so code that reads pixels back for drawing
 * divides by alpha first. Fill turns a signed distance into coverage and passes it to Shade, which
 * averages several samples per pixel and hands the result to Put, where blending happens. The
 * distance functions share one convention, negative inside, and y grows downward.
 */
#include "raster.h"

namespace art {

// The hue is wrapped into one turn, then split into six sectors of 60 degrees. In each, one
// channel holds the chroma c, one the ramp x and one stays 0. For h = 90, s = v = 1: hp = 1.5 and
// x = 0.5, so the result is (0.5, 1, 0).
Rgba Hsv(float h, float s, float v, float a) {
    h = std::fmod(h, 360.0f);
    if (h < 0) h += 360.0f;
    float c = v * s;
    float hp = h / 60.0f;
    float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c, g = x;
    } else if (hp < 2) {
        r = x, g = c;
    } else if (hp < 3) {
        g = c, b = x;
    } else if (hp < 4) {
        g = x, b = c;
    } else if (hp < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    float m = v - c;
    return {r + m, g + m, b + m, a};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
Rgba Scale(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// ---- distances ------------------------------------------------------------------

float SdCircle(Vec2 p, float r) {
    return Len(p) - r;
}

float SdEllipse(Vec2 p, float rx, float ry) {
    // Scaled circle distance corrected by the gradient length: close to exact
    // near the outline, which is all the antialiasing needs.
    float kx = p.x / rx, ky = p.y / ry;
    float k0 = std::sqrt(kx * kx + ky * ky);
    float gx = p.x / (rx * rx), gy = p.y / (ry * ry);
    float k1 = std::sqrt(gx * gx + gy * gy);
    // At the centre both k0 and k1 are 0 and the quotient below would be 0/0. The nearest outline
    // point is then at the smaller radius.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

// The box is shrunk by round and the distance then reduced by round, so rounding cuts the corners
// without growing the shape. With hx = hy = 10, round = 2 and p = (10, 0): qx = 2, qy = -8, and
// the result is 2 + 0 - 2 = 0, still on the edge.
float SdBox(Vec2 p, float hx, float hy, float round) {
    float qx = std::fabs(p.x) - hx + round, qy = std::fabs(p.y) - hy + round;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - round;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // Clamping h to the segment gives the round ends. The lower bound on the divisor turns a
    // segment of zero length into a circle around a.
    float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f));
    return Len(pa - ba * h) - r;
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// flips at every edge that a horizontal ray from p crosses, so an odd count means inside and the
// winding direction doesn't matter. The list must not be empty, as v[0] is read at once; j trails
// i, so the first edge closes the outline.
float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9f));
        d = std::min(d, Dot(b, b));
        // An edge includes its lower end and excludes its upper one, so a vertex exactly level
        // with p isn't counted twice on a passing outline.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SdStar(Vec2 p, int points, float ro, float ri) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; i++) {
        // Starting at -90 degrees puts the first outer point at the top. Outer and inner corners
        // alternate, so 5 points give 10 corners, 36 degrees apart.
        float a = -kPi / 2 + i * kPi / points;
        float r = (i % 2) ? ri : ro;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return SdPolygon(p, v);
}

namespace {
// Radius of a unit maple leaf in the direction `theta` (0 = up, clockwise):
// five pointed lobes over a round heart, with small teeth along the lobes.
float MapleRadius(float theta) {
    struct Lobe {
        float angle, len, width;
    };
    static const Lobe lobes[5] = {{0, 1.0f, 0.52f},
                                  {-1.0f, 0.88f, 0.5f},
                                  {1.0f, 0.88f, 0.5f},
                                  {-2.0f, 0.6f, 0.42f},
                                  {2.0f, 0.6f, 0.42f}};
    const float heart = 0.36f;
    float r = heart;
    float lobe_weight = 0;
    for (const Lobe& l : lobes) {
        // The remainder brings the difference into -pi..pi, so a lobe is measured the short way
        // round even across the seam at the bottom.
        float d = std::remainder(theta - l.angle, 2 * kPi);
        float t = 1.0f - std::fabs(d) / l.width;
        if (t <= 0) continue;
        float shape = std::pow(t, 1.6f);
        // Lobes are joined by maximum, not summed, so neighbours don't swell where they meet. For
        // theta = 0.26 only the top lobe counts: t = 0.5, shape is about 0.33 and r about 0.57.
        r = std::max(r, heart + (l.len - heart) * shape);
        lobe_weight = std::max(lobe_weight, t);
    }
    // teeth: a saw along the lobes, none at the tips or the heart
    float saw = std::fabs(std::remainder(theta * 16.0f / kPi, 2.0f)) - 0.5f;
    // The saw runs from -0.5 to 0.5, so a tooth moves the radius by at most 2.25 percent. It
    // repeats 16 times per turn, a whole number, which avoids a jump at the seam. The second
    // Smooth has its edges reversed and therefore falls from 1 to 0 as the weight nears a tip.
    r *= 1.0f + 0.045f * saw * Smooth(0.1f, 0.4f, lobe_weight) * Smooth(0.95f, 0.7f, lobe_weight);
    return r;
}
}  // namespace

float SdMapleLeaf(Vec2 p, float size) {
    Vec2 q = p * (1.0f / size);
    float len = Len(q);
    float theta = std::atan2(q.x, -q.y);
    const float e = 0.002f;
    float r = MapleRadius(theta);
    float dr = (MapleRadius(theta + e) - MapleRadius(theta - e)) / (2 * e);
    // The gap along the ray overstates the distance where the outline is steep, so it is divided
    // by the gradient length, using the slope dr measured over a small step on both sides. All of
    // this is in units of the leaf size; the final multiplication returns to pixels.
    float d = (len - r) / std::sqrt(1.0f + (dr / std::max(r, 0.05f)) * (dr / std::max(r, 0.05f)));
    float stem = SdSegment(q, {0, 0.2f}, {0.03f, 0.78f}, 0.04f);
    return std::min(d, stem) * size;
}

// ---- noise ----------------------------------------------------------------------

float Hash2(int x, int y, uint32_t seed) {
    // Unsigned arithmetic makes the overflow wrap in a defined way, also for negative coordinates.
    // Only 24 bits are kept at the end because a float holds them exactly, so both 0 and 1 can be
    // reached.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.0f;
}

float ValueNoise(float x, float y, uint32_t seed, int period) {
    // Floor, unlike a plain cast, keeps the fraction in 0..1 for negative coordinates too.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    auto wrap = [period](int v) {
        if (period <= 0) return v;
        // The % operator keeps the sign of v, hence the correction: with period 4, -1 becomes 3.
        // Only lattice indices are wrapped, so the right edge of a tile reuses the values of its
        // left edge.
        v %= period;
        return v < 0 ? v + period : v;
    };
    float a = Hash2(wrap(xi), wrap(yi), seed), b = Hash2(wrap(xi + 1), wrap(yi), seed);
    float c = Hash2(wrap(xi), wrap(yi + 1), seed), d = Hash2(wrap(xi + 1), wrap(yi + 1), seed);
    // quintic fade: smooth in slope too, so no lattice lines show
    float ux = fx * fx * fx * (fx * (fx * 6 - 15) + 10),
          uy = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
    return Lerp(Lerp(a, b, ux), Lerp(c, d, ux), uy);
}

float Fbm(float x, float y, uint32_t seed, int octaves, int period) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; i++) {
        sum += amp * ValueNoise(x, y, seed + i * 101u, period);
        norm += amp;
        x *= 2, y *= 2;
        // The coordinates double with each octave, so the period must double as well or the finer
        // octaves would repeat inside the tile.
        if (period > 0) period *= 2;
        amp *= 0.5f;
    }
    // Dividing by the amplitude sum keeps the result in 0..1 for any octave count: three octaves
    // add up to 0.875. At least one octave is needed, otherwise this is 0/0.
    return sum / norm;
}

// ---- canvas ---------------------------------------------------------------------

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

void Canvas::Clear(Rgba c) {
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) {
            float* p = At(x, y);
            p[0] = c.r * c.a, p[1] = c.g * c.a, p[2] = c.b * c.a, p[3] = c.a;
        }
}

void Canvas::Put(int x, int y, Rgba c, Blend mode) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0) return;
    float* p = At(x, y);
    float a = std::min(c.a, 1.0f);
    if (mode == Blend::kOver) {
        // Half-transparent red over opaque blue gives k = 0.5 and stores (0.5, 0, 0.5) with alpha
        // 0.5 + 1 * 0.5 = 1.
        float k = 1 - a;
        p[0] = c.r * a + p[0] * k;
        p[1] = c.g * a + p[1] * k;
        p[2] = c.b * a + p[2] * k;
        p[3] = a + p[3] * k;
    } else {
        p[0] = std::min(1.0f, p[0] + c.r * a);
        p[1] = std::min(1.0f, p[1] + c.g * a);
        p[2] = std::min(1.0f, p[2] + c.b * a);
        // Alpha is raised to the strongest channel, so light added to a clear pixel is visible and
        // no channel exceeds alpha. Adding (1, 0.5, 0) at 0.4 to a clear pixel stores (0.4, 0.2,
        // 0) with alpha 0.4, which divides back to the same colour.
        p[3] = std::min(1.0f, std::max(p[3], std::max(p[0], std::max(p[1], p[2]))));
    }
}

void Canvas::Shade(int x0, int y0, int x1, int y1, const std::function<Rgba(Vec2)>& fn, int ss,
                   Blend mode) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, w_), y1 = std::min(y1, h_);
    const float inv = 1.0f / static_cast<float>(ss * ss);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < ss; sy++)
                for (int sx = 0; sx < ss; sx++) {
                    Vec2 p = {x + (sx + 0.5f) / ss, y + (sy + 0.5f) / ss};
                    Rgba c = fn(p);
                    float ca = Clamp01(c.a);
                    // Samples are summed premultiplied, so a transparent one adds no colour and
                    // can't darken an edge.
                    r += c.r * ca, g += c.g * ca, b += c.b * ca, a += ca;
                }
            if (a <= 0) continue;
            r *= inv, g *= inv, b *= inv, a *= inv;
            // back to straight colour for Put
            Put(x, y, {r / a, g / a, b / a, a}, mode);
        }
}

void Canvas::Fill(float bx0, float by0, float bx1, float by1, const std::function<float(Vec2)>& sdf,
                  const std::function<Rgba(Vec2)>& paint, Blend mode) {
    int x0 = static_cast<int>(std::floor(bx0)) - 1, y0 = static_cast<int>(std::floor(by0)) - 1;
    int x1 = static_cast<int>(std::ceil(bx1)) + 1, y1 = static_cast<int>(std::ceil(by1)) + 1;
    Shade(
        x0, y0, x1, y1,
        [&](Vec2 p) {
            float d = sdf(p);
            // Supersampled hard edge plus a third of a pixel of smoothing.
            float cov = Clamp01(0.5f - d * 3.0f);
            // Coverage is 1 from a sixth of a pixel inside, 0.5 on the outline and 0 from a sixth
            // outside. The paint function isn't called where nothing would show.
            if (cov <= 0) return Rgba{};
            Rgba c = paint(p);
            c.a *= cov;
            return c;
        },
        3, mode);
}

void Canvas::Draw(const Canvas& src, int x, int y, Blend mode, float opacity) {
    for (int sy = 0; sy < src.h_; sy++)
        for (int sx = 0; sx < src.w_; sx++) {
            const float* s = src.At(sx, sy);
            if (s[3] <= 0) continue;
            Put(x + sx, y + sy, {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3] * opacity}, mode);
        }
}

void Canvas::Sample(float x, float y, float out[4]) const {
    // Pixel centres lie at +0.5, so the shift makes a sample at a centre return that pixel
    // unchanged. Neighbours outside the canvas add nothing but keep their weight, which fades the
    // border softly.
    x -= 0.5f, y -= 0.5f;
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    for (int k = 0; k < 4; k++) out[k] = 0;
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) {
            int px = xi + i, py = yi + j;
            if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
            float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const float* s = At(px, py);
            for (int k = 0; k < 4; k++) out[k] += s[k] * wgt;
        }
}

void Canvas::DrawTransformed(const Canvas& src, float cx, float cy, float scale, float angle,
                             float opacity, Blend mode) {
    // Half the scaled diagonal covers the source at any angle; the extra 2 leaves room for
    // rounding and the bilinear border.
    float half = 0.5f * std::sqrt(float(src.w_ * src.w_ + src.h_ * src.h_)) * scale + 2;
    int x0 = static_cast<int>(cx - half), x1 = static_cast<int>(cx + half) + 1;
    int y0 = static_cast<int>(cy - half), y1 = static_cast<int>(cy + half) + 1;
    float c = std::cos(-angle), s = std::sin(-angle);
    for (int y = std::max(y0, 0); y < std::min(y1, h_); y++)
        for (int x = std::max(x0, 0); x < std::min(x1, w_); x++) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Walks the target pixels and maps each back into the source, undoing rotation, then
            // scale, so enlarging leaves no holes. The scale must not be zero.
            float ux = (dx * c - dy * s) / scale + src.w_ * 0.5f;
            float uy = (dx * s + dy * c) / scale + src.h_ * 0.5f;
            float v[4];
            src.Sample(ux, uy, v);
            if (v[3] <= 1e-5f) continue;
            Put(x, y, {v[0] / v[3], v[1] / v[3], v[2] / v[3], v[3] * opacity}, mode);
        }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            // The result keeps the requested size; parts beyond the canvas stay clear.
            if (x + i < 0 || y + j < 0 || x + i >= w_ || y + j >= h_) continue;
            const float* s = At(x + i, y + j);
            float* d = out.At(i, j);
            for (int k = 0; k < 4; k++) d[k] = s[k];
        }
    return out;
}

Canvas Canvas::MirroredX() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) {
            const float* s = At(x, y);
            float* d = out.At(w_ - 1 - x, y);
            for (int k = 0; k < 4; k++) d[k] = s[k];
        }
    return out;
}

void Canvas::Fade(float k) {
    for (float& v : px_) v *= k;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
    for (size_t i = 0; i < static_cast<size_t>(w_) * h_; i++) {
        const float* p = &px_[i * 4];
        float a = Clamp01(p[3]);
        // The test uses the rounded alpha, so 0.001 counts as fully transparent and the division
        // below never meets a zero alpha.
        int a8 = static_cast<int>(std::lround(a * 255.0f));
        if (a8 == 0) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
            continue;
        }
        for (int k = 0; k < 3; k++)
            out[i * 4 + k] = static_cast<uint8_t>(std::lround(Clamp01(p[k] / a) * 255.0f));
        out[i * 4 + 3] = static_cast<uint8_t>(a8);
    }
    return out;
}

}  // namespace art
