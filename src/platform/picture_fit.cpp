// Where the 640 x 480 picture goes in a window of any size: the largest
// rectangle with the picture's aspect, centred; whole multiples only when
// the scale mode says so; and how it is enlarged there.
#include <algorithm>
#include <cmath>

#include "platform/display_state.h"
#include "platform/platform.h"

namespace display {

video::Rect PictureRect(int ow, int oh, int scale_mode) {
    double scale = std::min(static_cast<double>(ow) / kScreenW, static_cast<double>(oh) / kScreenH);
    if (scale_mode == SCALE_WHOLE && scale >= 1.0) scale = std::floor(scale);
    if (scale <= 0.0) scale = 1.0;
    video::Rect r;
    r.w = static_cast<int>(kScreenW * scale + 0.5);
    r.h = static_cast<int>(kScreenH * scale + 0.5);
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

compositor::Enlargement EnlargementFor(const video::Rect& rect, int scale_mode) {
    const bool whole = rect.w % kScreenW == 0 && rect.h % kScreenH == 0;
    if (whole && scale_mode != SCALE_SMOOTH) return compositor::Enlargement::Nearest;
    if (scale_mode == SCALE_SHARP_FIT && rect.w > kScreenW) return compositor::Enlargement::Sharp;
    return compositor::Enlargement::Smooth;
}

}  // namespace display
