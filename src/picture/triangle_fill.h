// Textured triangles on the CPU, into the same premultiplied pictures the
// compositor draws: the scenery's strips in perspective, and the quads and
// mirrored or stretched sprites that are no plain turn of an image.
#pragma once

#include <cstdint>

#include "picture/compositor.h"

namespace compositor {

// A corner of a triangle on the picture.
struct FillVertex {
    float x, y;  // picture position; pixel centres lie at +0.5
    // 1 / depth for a triangle seen in perspective (u, v and the colour are
    // then spread evenly in space, not on the screen); 1 for a flat one.
    float q;
    float u, v;  // source position in pixels: 0 the left / top edge, width / height the other
    // Colour modulation, 0-255 each: r, g, b multiply the colour, a the alpha
    // (as Tint does; {255, 255, 255, 255} leaves the source as it is).
    float r, g, b, a;
};

// How a source point is read: the pixel it falls in, or the four nearest
// weighed (the sample point at the pixel centres' grid, as BlitTurned does).
enum class Sampling : std::uint8_t { Nearest, Bilinear };
// Past the source's edges: its edge pixels go on, or the source repeats.
enum class Edges : std::uint8_t { Clamp, Repeat };

// Fills the pixels whose centres lie inside the triangle a, b, c (either
// winding), within `clip` and the picture. A pixel centre exactly on an edge
// belongs to one side only (top-left rule), so triangles sharing an edge
// blend each pixel once. Degenerate or non-finite triangles draw nothing.
// Corners are taken to 1/256 of a pixel; a corner more than 2^21 pixels out,
// a q of 0 or less (behind the eye), or a source over 32767 pixels a side
// also draws nothing.
void FillTriangle(const Pixels& dst, const ClipRect& clip, const FillVertex& a, const FillVertex& b,
                  const FillVertex& c, const ConstPixels& src, Sampling sampling, Edges edges,
                  Blend blend);

}  // namespace compositor
