// Words for the pictures, rendered with FreeType from an installed Japanese
// gothic face found through fontconfig.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "raster.h"

namespace art {

// Coverage of a rendered line of text, 0..1 per pixel, with the box the ink
// actually covers.
struct TextMask {
    int w = 0, h = 0;
    std::vector<float> cov;
    int ink_x0 = 0, ink_y0 = 0, ink_x1 = 0, ink_y1 = 0;  // ink box, exclusive end
    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return cov[static_cast<size_t>(y) * w + x];
    }
    float InkW() const { return float(ink_x1 - ink_x0); }
    float InkH() const { return float(ink_y1 - ink_y0); }
};

// Renders one line; `bold` thickens the outlines by that many pixels;
// `tracking` adds space between letters. `pad` pixels of room are left on
// every side for outlines and glows.
TextMask RenderText(const std::string& utf8, float pixel_size, float bold = 0, float tracking = 0,
                    int pad = 8);

// Path of the face used; empty when none was found.
std::string FontPath();

struct TextStyle {
    // Fill colour as a function of the position inside the ink box, both 0..1.
    std::function<Rgba(float u, float v)> fill = [](float, float) { return Rgba{1, 1, 1, 1}; };
    Rgba outline{0, 0, 0, 0};
    float outline_px = 0;
    Rgba glow{0, 0, 0, 0};
    float glow_px = 0;
    Rgba shadow{0, 0, 0, 0};
    float shadow_dx = 0, shadow_dy = 0;
};

// Draws the text with the centre of its ink box at (cx, cy).
void DrawText(Canvas& canvas, const TextMask& mask, float cx, float cy, const TextStyle& style,
              float opacity = 1.0f);

// Convenience: render and draw, shrinking the size until the ink fits max_w.
void DrawLabel(Canvas& canvas, const std::string& utf8, float cx, float cy, float size, float max_w,
               float bold, const TextStyle& style, float tracking = 0, float opacity = 1.0f);

}  // namespace art
