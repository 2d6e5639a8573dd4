// Textured triangles in the fixed 3-D view of the 640 x 480 picture.
//
// The renderer only maps textures affinely and clamps texture coordinates,
// so the work happens here: triangles are clipped in 3-D (near and far
// planes, and the sides of the clip rectangle), cut along whole texture coordinates so that
// each piece samples one copy of the image (coordinates above 1 repeat), and
// each piece is split into a grid fine enough that the affine mapping between
// its perspective-correct vertices does not visibly bend the texture.
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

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
// Grid steps along each edge of a triangle that is not at one depth.
constexpr int kSlantSteps = 8;
// Most texture copies one triangle may span.
constexpr int kMaxCells = 1024;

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

WorldVertex Between(const WorldVertex& p, const WorldVertex& q, float t) {
    return Before(q, p) ? Lerp(q, p, 1.0f - t) : Lerp(p, q, t);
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
void ClipToView(Polygon& poly, const SDL_Rect& clip) {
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

// Everything one DrawTexturedTriangles call needs while it builds its batch.
struct Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // How the piece texture coordinates 0-1 map into the texture.
    float u_origin = 0, u_span = 1, v_origin = 0, v_span = 1;
    float bright_r = 1, bright_g = 1, bright_b = 1, alpha = 1;
};

Batch& TheBatch() {
    static Batch batch;
    return batch;
}

SDL_Vertex Project(const WorldVertex& p, float cell_u, float cell_v, const Batch& batch) {
    const float s = kEyeDist / Depth(p);
    const float u = std::clamp(p.u - cell_u, 0.0f, 1.0f);
    const float v = std::clamp(p.v - cell_v, 0.0f, 1.0f);
    auto byte = [](float value) {
        return static_cast<Uint8>(std::clamp(value + 0.5f, 0.0f, 255.0f));
    };
    SDL_Vertex out;
    out.position.x = kEyeX + (p.x - kEyeX) * s;
    out.position.y = kEyeY - (p.y - kEyeY) * s;
    out.color = SDL_Color{byte(p.r * batch.bright_r), byte(p.g * batch.bright_g),
                          byte(p.b * batch.bright_b), byte(p.a * batch.alpha)};
    out.tex_coord.x = batch.u_origin + u * batch.u_span;
    out.tex_coord.y = batch.v_origin + v * batch.v_span;
    return out;
}

// Grid steps per edge. Triangles of one depth map exactly as they are; the
// rest get the same fixed grid, because neighbouring triangles must split
// their shared edge at the same points or the rasteriser leaves pinholes
// along it. Eight steps keep the texture within about half a pixel of true
// on the largest strips the game draws close up.
int StepsFor(const WorldVertex& a, const WorldVertex& b, const WorldVertex& c) {
    const float wa = Depth(a), wb = Depth(b), wc = Depth(c);
    return wa == wb && wb == wc ? 1 : kSlantSteps;
}

void AddTriangleGrid(const WorldVertex& a, const WorldVertex& b, const WorldVertex& c, float cell_u,
                     float cell_v, Batch& batch) {
    const int n = StepsFor(a, b, c);
    const int base = static_cast<int>(batch.vertices.size());
    // Row i runs from a + (b - a) i / n towards c, with n - i + 1 points.
    for (int i = 0; i <= n; ++i) {
        const WorldVertex row_start = Between(a, b, static_cast<float>(i) / n);
        const WorldVertex row_end = Between(c, b, static_cast<float>(i) / n);
        const int points = n - i;
        for (int j = 0; j <= points; ++j) {
            // Points on the edge a-c are taken along that edge, like the
            // other two, so a neighbour sharing it gets the same ones.
            const WorldVertex p = j == 0        ? row_start
                                  : j == points ? row_end
                                  : i == 0
                                      ? Between(a, c, static_cast<float>(j) / n)
                                      : Lerp(row_start, row_end, static_cast<float>(j) / points);
            batch.vertices.push_back(Project(p, cell_u, cell_v, batch));
        }
    }
    // Index of grid point (i, j): rows before i hold (n + 1) + n + ... + (n - i + 2) points.
    auto at = [n, base](int i, int j) { return base + i * (n + 1) - i * (i - 1) / 2 + j; };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n - i; ++j) {
            batch.indices.push_back(at(i, j));
            batch.indices.push_back(at(i + 1, j));
            batch.indices.push_back(at(i, j + 1));
            if (j + 1 < n - i) {
                batch.indices.push_back(at(i + 1, j));
                batch.indices.push_back(at(i + 1, j + 1));
                batch.indices.push_back(at(i, j + 1));
            }
        }
    }
}

void AddPiece(const Polygon& piece, float cell_u, float cell_v, Batch& batch) {
    for (int i = 1; i + 1 < piece.n; ++i) {
        AddTriangleGrid(piece.v[0], piece.v[i], piece.v[i + 1], cell_u, cell_v, batch);
    }
}

void Range(const Polygon& poly, float WorldVertex::*field, float& lo, float& hi) {
    lo = hi = poly.v[0].*field;
    for (int i = 1; i < poly.n; ++i) {
        lo = std::min(lo, poly.v[i].*field);
        hi = std::max(hi, poly.v[i].*field);
    }
}

// Cuts `poly` at every whole value of `field` and hands each strip, with its
// whole part, to `take`.
template <class Take>
void SplitAtWholeValues(const Polygon& poly, float WorldVertex::*field, Take take) {
    float lo, hi;
    Range(poly, field, lo, hi);
    const int first = static_cast<int>(std::floor(lo));
    int last = static_cast<int>(std::ceil(hi)) - 1;
    if (last < first) last = first;
    Polygon rest = poly, piece, next;
    for (int k = first; k <= last && rest.n > 0; ++k) {
        if (k == last) {
            take(rest, static_cast<float>(k));
            break;
        }
        const float cut = static_cast<float>(k + 1);
        Clip(rest, piece, [field, cut](const WorldVertex& p) { return cut - p.*field; });
        Clip(rest, next, [field, cut](const WorldVertex& p) { return p.*field - cut; });
        if (piece.n > 0) take(piece, static_cast<float>(k));
        rest = next;
    }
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

// Two triangles that make one rectangle upright on the screen: one depth, one
// colour, u growing to the right and v downward. The scenery's facing strips
// are such pairs, each as big as the playfield, and the software renderer
// copies a rectangle many times faster than it fills triangles.
struct FlatRect {
    float left, right, top, bottom;  // world x and y; top > bottom, y being up
    float z;
    float u_left, u_right, v_top, v_bottom;
    const Vertex3D* colour;  // any corner: they all agree
};

bool AsFlatRect(const Vertex3D* six, FlatRect* out) {
    const Vertex3D& first = six[0];
    float left = first.x, right = first.x, bottom = first.y, top = first.y;
    for (int k = 1; k < 6; ++k) {
        const Vertex3D& p = six[k];
        if (p.z != first.z || p.r != first.r || p.g != first.g || p.b != first.b ||
            p.a != first.a) {
            return false;
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    if (!(left < right && bottom < top)) return false;
    // Corner 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    float u_at[2] = {0, 0}, v_at[2] = {0, 0};
    bool u_seen[2] = {false, false}, v_seen[2] = {false, false};
    int missing[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        int corners = 0;
        for (int k = 0; k < 3; ++k) {
            const Vertex3D& p = six[t * 3 + k];
            const bool is_left = p.x == left, is_top = p.y == top;
            if (!(is_left || p.x == right) || !(is_top || p.y == bottom)) return false;
            const int side_u = is_left ? 0 : 1, side_v = is_top ? 0 : 1;
            // The texture must run along the sides: u set by x alone, v by y alone.
            if (u_seen[side_u] && u_at[side_u] != p.u) return false;
            if (v_seen[side_v] && v_at[side_v] != p.v) return false;
            u_seen[side_u] = v_seen[side_v] = true;
            u_at[side_u] = p.u;
            v_at[side_v] = p.v;
            corners |= 1 << (side_u + 2 * side_v);
        }
        if (std::popcount(static_cast<unsigned>(corners)) != 3) return false;
        missing[t] = std::countr_zero(static_cast<unsigned>(~corners & 15));
    }
    // Each triangle leaves out the corner opposite the other's: together they
    // cover the rectangle once, cut along a diagonal.
    if ((missing[0] ^ missing[1]) != 3) return false;
    if (!(u_at[0] < u_at[1] && v_at[0] < v_at[1])) return false;
    const float depth = first.z - kEyeZ;
    if (!(depth > kNear && depth < kFar)) return false;
    *out = FlatRect{left, right, top, bottom, first.z, u_at[0], u_at[1], v_at[0], v_at[1], &first};
    return true;
}

// Columns (or rows) of pixels whose centres fall in [from, to), the rule the
// triangle rasteriser fills by, kept within [lo, hi).
void PixelSpan(float from, float to, int lo, int hi, int* first, int* end) {
    *first = std::max(lo, static_cast<int>(std::ceil(from - 0.5f)));
    *end = std::min(hi, static_cast<int>(std::ceil(to - 0.5f)));
}

// The texels of one image copy (`size` wide) that pixels first..end-1 show
// when texture coordinate `t0` sits at screen position `s0` and each pixel
// steps `per_pixel`; `cell` is the copy's whole part.
void TexelSpan(int first, int end, float s0, float t0, float per_pixel, float cell, int size,
               int* texel, int* count) {
    auto at = [&](int pixel) {
        const float t = t0 + (static_cast<float>(pixel) + 0.5f - s0) * per_pixel - cell;
        return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(size))), 0, size - 1);
    };
    *texel = at(first);
    *count = std::max(at(end - 1) - *texel + 1, 1);
}

// Draws the rectangle as one clipped copy per image copy it shows, cut to the
// part in the clip rectangle, so nothing reaches outside it.
int CopyFlatRect(SDL_Renderer* renderer, const FlatRect& r, const video::Image& img,
                 SDL_Texture* texture) {
    const video::State& v = V();
    const float s = kEyeDist / (r.z - kEyeZ);
    const float x0 = kEyeX + (r.left - kEyeX) * s, x1 = kEyeX + (r.right - kEyeX) * s;
    const float y0 = kEyeY - (r.top - kEyeY) * s, y1 = kEyeY - (r.bottom - kEyeY) * s;
    const float du = (r.u_right - r.u_left) / (x1 - x0);
    const float dv = (r.v_bottom - r.v_top) / (y1 - y0);
    const double cells = (std::ceil(r.u_right) - std::floor(r.u_left) + 1.0) *
                         (std::ceil(r.v_bottom) - std::floor(r.v_top) + 1.0);
    if (!(cells <= kMaxCells)) return 0;

    auto byte = [](float value) {
        return static_cast<Uint8>(std::clamp(value + 0.5f, 0.0f, 255.0f));
    };
    const Vertex3D& c = *r.colour;
    SDL_SetTextureColorMod(texture, byte(c.r * (v.bright_r / 255.0f)),
                           byte(c.g * (v.bright_g / 255.0f)), byte(c.b * (v.bright_b / 255.0f)));
    SDL_SetTextureAlphaMod(texture, byte(c.a * (video::CurrentAlpha() / 255.0f)));

    int result = 0;
    const int first_u = static_cast<int>(std::floor(r.u_left));
    const int first_v = static_cast<int>(std::floor(r.v_top));
    for (int cu = first_u; static_cast<float>(cu) < r.u_right; ++cu) {
        // Where this copy of the image starts and ends across the screen.
        const float from_x = x0 + (std::max(r.u_left, static_cast<float>(cu)) - r.u_left) / du;
        const float to_x = x0 + (std::min(r.u_right, static_cast<float>(cu + 1)) - r.u_left) / du;
        int px, px_end;
        PixelSpan(from_x, cu + 1 >= r.u_right ? x1 : to_x, v.clip.x, v.clip.x + v.clip.w, &px,
                  &px_end);
        if (px >= px_end) continue;
        SDL_Rect src;
        TexelSpan(px, px_end, x0, r.u_left, du, static_cast<float>(cu), img.src.w, &src.x, &src.w);
        for (int cv = first_v; static_cast<float>(cv) < r.v_bottom; ++cv) {
            const float from_y = y0 + (std::max(r.v_top, static_cast<float>(cv)) - r.v_top) / dv;
            const float to_y =
                y0 + (std::min(r.v_bottom, static_cast<float>(cv + 1)) - r.v_top) / dv;
            int py, py_end;
            PixelSpan(from_y, cv + 1 >= r.v_bottom ? y1 : to_y, v.clip.y, v.clip.y + v.clip.h, &py,
                      &py_end);
            if (py >= py_end) continue;
            TexelSpan(py, py_end, y0, r.v_top, dv, static_cast<float>(cv), img.src.h, &src.y,
                      &src.h);
            SDL_Rect part = src;
            part.x += img.src.x;
            part.y += img.src.y;
            const SDL_FRect dst{static_cast<float>(px), static_cast<float>(py),
                                static_cast<float>(px_end - px), static_cast<float>(py_end - py)};
            if (SDL_RenderCopyF(renderer, texture, &part, &dst) != 0) result = -1;
        }
    }
    return result;
}

// Only the software renderer gains from copying: a graphics card fills the
// triangles as fast, and keeps their sub-pixel placement.
bool CopiesBeatTriangles() {
    return V().software;
}

}  // namespace

namespace video {

void ReleaseTriangles() {
    Batch& batch = TheBatch();
    batch.vertices = std::vector<SDL_Vertex>();
    batch.indices = std::vector<int>();
}

}  // namespace video

int DrawTexturedTriangles(const Vertex3D* vertices, int triangle_count, int image,
                          bool transparent) {
    if (!video::Drawing()) return 0;
    const video::Image* img = video::FindImage(image);
    if (!img || !vertices || triangle_count <= 0) return -1;
    const video::State& v = V();
    SDL_Renderer* renderer = video::DirectRenderer();
    SDL_Texture* texture = video::ImageTexture(*img);
    video::PrepareTexture(texture, transparent);

    Batch& batch = TheBatch();
    batch.vertices.clear();
    batch.indices.clear();
    int tw = 1, th = 1;
    video::ImageTextureSize(*img, &tw, &th);
    batch.u_origin = static_cast<float>(img->src.x) / tw;
    batch.u_span = static_cast<float>(img->src.w) / tw;
    batch.v_origin = static_cast<float>(img->src.y) / th;
    batch.v_span = static_cast<float>(img->src.h) / th;
    batch.bright_r = v.bright_r / 255.0f;
    batch.bright_g = v.bright_g / 255.0f;
    batch.bright_b = v.bright_b / 255.0f;
    batch.alpha = video::CurrentAlpha() / 255.0f;

    // Blended, a triangle whose corners are all clear changes nothing: the
    // scenery's fully faded strips cost no drawing.
    const bool blended = video::CurrentBlendMode(transparent) != SDL_BLENDMODE_NONE;
    if (blended && video::CurrentAlpha() == 0) return 0;
    // Triangles go out in the order given: what is batched so far is drawn
    // before a rectangle is copied over it.
    int result = 0;
    auto flush = [&] {
        if (batch.indices.empty()) return;
        if (SDL_RenderGeometry(renderer, texture, batch.vertices.data(),
                               static_cast<int>(batch.vertices.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size())) != 0) {
            result = -1;
        }
        batch.vertices.clear();
        batch.indices.clear();
    };
    const bool copy_rects = CopiesBeatTriangles();
    for (int t = 0; t < triangle_count; ++t) {
        const Vertex3D* corner = vertices + t * 3;
        FlatRect rect;
        if (copy_rects && t + 1 < triangle_count && AsFlatRect(corner, &rect)) {
            ++t;
            if (blended && corner[0].a == 0) continue;
            flush();
            if (CopyFlatRect(renderer, rect, *img, texture) != 0) result = -1;
            video::PrepareTexture(texture, transparent);
            continue;
        }
        if (blended && corner[0].a == 0 && corner[1].a == 0 && corner[2].a == 0) continue;
        Polygon poly;
        poly.n = 3;
        for (int k = 0; k < 3; ++k) poly.v[k] = FromVertex(vertices[t * 3 + k]);
        ClipToView(poly, v.clip);
        if (poly.n == 0) continue;
        float ulo, uhi, vlo, vhi;
        Range(poly, &WorldVertex::u, ulo, uhi);
        Range(poly, &WorldVertex::v, vlo, vhi);
        const double cells =
            (std::ceil(uhi) - std::floor(ulo) + 1.0) * (std::ceil(vhi) - std::floor(vlo) + 1.0);
        if (!(cells <= kMaxCells)) continue;  // absurd or NaN coordinates: nothing sensible to draw
        SplitAtWholeValues(poly, &WorldVertex::u, [&](const Polygon& column, float cell_u) {
            SplitAtWholeValues(column, &WorldVertex::v, [&](const Polygon& piece, float cell_v) {
                AddPiece(piece, cell_u, cell_v, batch);
            });
        });
    }
    flush();
    return result;
}
