// The CPU compositor for the picture's 2-D layers: copies rectangles of
// premultiplied 0xAARRGGBB pixels onto a picture of the same format, clipped
// to it, with a colour modulation and the game's two blend modes. Every path
// (the plain scalar reference, and the one vector loop built for each
// target: vector extensions alone, SSE2, AVX2) gives the same bytes: each
// product of two 8-bit values is rounded to the nearest of x*y/255 the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace compositor {

// Premultiplied pixels: each colour channel is at most the alpha.
struct Pixels {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one row to the next
};
struct ConstPixels {
    const std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Pixels x0..x1-1, y0..y1-1 of a picture.
struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

enum class Blend : std::uint8_t {
    Over,  // d = s + d * (1 - s.alpha): drawing with alpha
    Add,   // d = min(1, d + s): additive light
    Copy,  // d = s made opaque: an image drawn without its transparency
};

// A colour modulation: each source channel times channel/255 (the colour
// channels also times alpha/255). {255, 255, 255, 255} leaves the source as it is.
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool Identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Which loops draw: the plain scalar reference, the vector loops built from
// vector extensions alone (what arm64 and wasm run), or for SSE2 or AVX2
// (x86-64); Best is what BestPath() says. A path this processor does not run
// draws as the widest one below it that it does.
enum class Path : std::uint8_t { Scalar, Portable, Sse2, Avx2, Best };

// Where a row of a picture has pixels other than 0: from `begin` up to, not
// including, `end` (equal for an empty row). Pixels of value 0 change nothing
// in either blend mode, so a sprite's rows need only be drawn over their spans.
struct RowSpan {
    std::uint16_t begin = 0, end = 0;
};
// One span per row of `src`, into `spans` (src.height of them). Done once per
// picture, when it is made.
void FindRowSpans(const ConstPixels& src, RowSpan* spans);

// Draws the `w` x `h` rectangle of `src` whose top-left is (sx, sy) with its
// top-left at (dx, dy) of `dst`. Parts outside either picture are left out.
// With `spans` (FindRowSpans of `src`), only each row's span is visited: the
// same bytes, fewer pixels; a Copy writes only the spans too.
void Blit(const Pixels& dst, int dx, int dy, const ConstPixels& src, int sx, int sy, int w, int h,
          Blend blend, Tint tint = {}, Path path = Path::Best, const RowSpan* spans = nullptr);

// x * y / 255 rounded to nearest, for x, y in 0..255: the one product every path uses.
constexpr std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// 0xAARRGGBB straight alpha to premultiplied, and back (the colour rounded to
// nearest; a pixel of alpha 0 comes back black).
std::uint32_t Premultiply(std::uint32_t straight);
std::uint32_t Unpremultiply(std::uint32_t premultiplied);
// Premultiply over `count` pixels, `in` to `out`: the same words, with the
// opaque and the clear pixels (most of every picture) copied and zeroed.
void PremultiplyRow(const std::uint32_t* in, std::uint32_t* out, std::size_t count);

// ---- turned frames, made once when a sheet is built ----------------------------------
// The size of the box that holds `src_w` x `src_h` turned by `angle` (radians,
// clockwise) and scaled by `scale`, rounded up to whole pixels.
void TurnedSize(int src_w, int src_h, double angle, double scale, int* w, int* h);
// Fills `out` (every pixel written) with `src` turned by `angle` about its
// centre and scaled, centred in `out`: each pixel samples the source at its
// centre with bilinear weights on premultiplied pixels, outside the source 0.
// The turn's sine and cosine are the game's own (GameSinCos), the same bits
// on every machine.
void Turn(const ConstPixels& src, double angle, double scale, const Pixels& out,
          Path path = Path::Best);

// Draws `src` turned by `angle` (clockwise) and scaled about its centre, the
// centre at (cx, cy) of `dst` (pixel centres lie at +0.5), with the tint and
// blend of Blit. Each pixel takes the same bilinear sample Turn would give it;
// only the part of each row the turned box covers is visited, so a thin
// turned beam costs its own pixels, not its bounding box.
void BlitTurned(const Pixels& dst, double cx, double cy, const ConstPixels& src, double angle,
                double scale, Blend blend, Tint tint = {}, Path path = Path::Best);

// What Best stands for: the widest path this processor runs, unless UsePath
// chose another.
Path BestPath();
// The small switch the tests and benchmarks compare the paths with: Best
// draws with `path` from now on (Path::Best: the widest again); every part
// of the picture follows it, the triangle filler and the soft layer too.
// Gives back what Best stood for before.
Path UsePath(Path path);
// Whether this processor runs `path` as itself (Scalar and Portable always).
bool Runs(Path path);

}  // namespace compositor
