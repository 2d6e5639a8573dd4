// The soft layer's pixels: a picture reduced to half its resolution (each
// layer pixel the mean of four), and the layer enlarged smoothly back onto
// it (each picture pixel 9, 3, 3 and 1 sixteenths of the four nearest layer
// pixels). The platform keeps the layer and says where; every path gives
// the same bytes (the scalar reference, and the vector loops for each target).
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/compositor.h"

namespace compositor {

// Layer pixels area.x0 .. area.x1 - 1, area.y0 .. area.y1 - 1 of `layer`,
// each the mean of the 2 x 2 picture pixels under it (each channel
// rounded half up), from `picture` twice the layer's size there.
void ReduceToHalf(const ConstPixels& picture, const Pixels& layer, const ClipRect& area);

// 16-bit words of scratch EnlargeFromHalf needs for a layer area `width` wide.
constexpr std::size_t EnlargeScratchWords(int width) {
    return 4 * (static_cast<std::size_t>(width) + 2) + 16;
}

// Every picture pixel of `clip` (even edges, within twice the layer's `area`
// less a ring of one layer pixel) takes the layer's smooth enlargement at
// its centre: 3/4 and 1/4 each way from the nearest layer pixels, those past
// `area`'s edge taken as the edge's own. `scratch` holds
// EnlargeScratchWords(area width) words.
void EnlargeFromHalf(const ConstPixels& layer, const ClipRect& area, const Pixels& picture,
                     const ClipRect& clip, std::uint16_t* scratch);

}  // namespace compositor
