// The finished picture enlarged into the window's frame buffer in one pass,
// with the bars around it black: nearest (whole multiples), smooth
// (bilinear) or sharp (a whole multiple by nearest, then bilinear down to the
// final size, worked out as the one bilinear sample it comes to). Every
// output pixel is the 1/128-weighted bilinear sample of BilinearScalar
// (pixel_math.h) over a column and a row table made once a size; every path
// gives the bytes of the scalar reference.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/compositor.h"

namespace compositor {

enum class Enlargement : std::uint8_t {
    Nearest,  // each pixel a block (exact multiples)
    Smooth,   // bilinear from the picture to the final size
    Sharp,    // nearest to the whole multiple just past the final size, then bilinear down
};

// Where each output column or row samples the picture: between picture
// pixels `near` and `far` (the same one, or neighbours), `far` weighed
// `weight` / 128.
struct EnlargeTap {
    std::uint16_t near = 0, far = 0;
    std::uint8_t weight = 0;
};

// The taps of `out` output pixels from `in` picture pixels: each output
// pixel's centre on the picture, stepped by in / out in 1/65536 (the step
// cut, as SDL's software renderer stepped, so the picture looks as it did),
// edges held; nearest takes the pixel under the centre. `multiple` > 1
// (Sharp) first takes the picture to `in * multiple` by nearest. Weights are
// cut to 1/128; a tap whose two pixels are the same has weight 0.
void MakeTaps(int in, int out, int multiple, Enlargement how, EnlargeTap* taps);

// The whole multiple Sharp goes through for a picture `in` pixels wide shown
// `out` wide: the least one not below out / in (1 when out is not larger).
int SharpMultiple(int in, int out);

// One window size's tables and row buffers: made again only when the size,
// the place or the kind changes (so a frame allocates nothing).
class WindowEnlarger {
public:
    // For a `picture_w` x `picture_h` picture shown in `place` of a
    // `window_w` x `window_h` frame buffer (place may reach past its edges;
    // only the frame buffer's pixels are written). True when anything
    // changed (the tables made again, the bars moved).
    bool Prepare(int picture_w, int picture_h, int window_w, int window_h, const ClipRect& place,
                 Enlargement how);
    // Every pixel of `window` (its size as prepared) written: the enlarged
    // picture in its place, opaque black elsewhere (with `bars` false the
    // bars are left as they are: a frame buffer kept from the frame before,
    // whose bars this drew). Picture pixels keep their alpha byte as sampled.
    void Draw(const ConstPixels& picture, const Pixels& window, Path path = Path::Best,
              bool bars = true);

private:
    int picture_w_ = 0, picture_h_ = 0, window_w_ = 0, window_h_ = 0;
    ClipRect place_{};
    Enlargement how_ = Enlargement::Nearest;
    bool prepared_ = false;
    // The visible part of the place, in frame-buffer pixels.
    ClipRect shown_{};
    // Columns shown_.x0 .. x1 - 1 and rows shown_.y0 .. y1 - 1, from 0.
    std::vector<EnlargeTap> columns_, rows_;
    // The columns' taps again as the rows read them: the near and far
    // pixels, and the weight in all four bytes.
    std::vector<std::int32_t> column_near_, column_far_;
    std::vector<std::uint32_t> column_weights_;
    // Two picture rows weighed across (four 16-bit words a column), and
    // which picture rows they hold (-1 none).
    std::vector<std::uint16_t> across_[2];
    int across_row_[2] = {-1, -1};
};

}  // namespace compositor
