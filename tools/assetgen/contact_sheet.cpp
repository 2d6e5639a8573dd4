// One labelled sheet with every picture, for looking the set over at once.
#include <cstdio>

#include "pictures.h"
#include "text_render.h"

namespace art {

// Lays everything out first, because the sheet's height is known only after the last row, then
// draws. Both vectors must run in parallel: painted[i] is the canvas of pictures[i] and must still
// hold its pixels.
Canvas ContactSheet(const std::vector<Picture>& pictures, const std::vector<Canvas>& painted) {
    const int sheet_w = 1800, margin = 12, label_h = 18;
    // Small pictures are shown enlarged, large ones reduced.
    struct Placed {
        size_t index;
        float scale;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    int x = margin, y = margin, row_h = 0;
    for (size_t i = 0; i < pictures.size(); i++) {
        const Picture& p = pictures[i];
        float scale = 1.0f;
        int big = std::max(p.Width(), p.Height());
        if (p.Height() <= 40 && p.Width() <= 400)
            scale = 3.0f;
        else if (big <= 100)
            scale = 2.0f;
        // Brings the longer side to about 560 pixels: a 1400-pixel picture gets scale 0.4.
        if (big > 700) scale = 560.0f / big;
        int w = static_cast<int>(p.Width() * scale), h = static_cast<int>(p.Height() * scale);
        // Reserves at least 170 pixels so that the label of a narrow picture has room before its
        // neighbour.
        int need_w = std::max(w, 170);
        if (x + need_w > sheet_w - margin) {
            x = margin;
            y += row_h + label_h + margin;
            row_h = 0;
        }
        // The picture sits label_h below the row's top, leaving a strip for its label.
        placed.push_back({i, scale, x, y + label_h, w, h});
        x += need_w + margin;
        row_h = std::max(row_h, h);
    }
    Canvas sheet(sheet_w, y + row_h + label_h + margin);
    sheet.ShadeAll(
        [](Vec2 p) {
            // Eight-pixel squares alternate in shade, so transparent parts show up against the
            // checkerboard.
            bool odd = (static_cast<int>(p.x / 8) + static_cast<int>(p.y / 8)) % 2;
            return odd ? Hex(0x3a3a44) : Hex(0x2c2c34);
        },
        1);
    TextStyle st;
    st.fill = [](float, float) { return Hex(0xe8e8f0); };
    for (const Placed& pl : placed) {
        const AssetFile& p = pictures[pl.index].File();
        const Canvas& img = painted[pl.index];
        // the picture, nearest-neighbour so cells stay crisp
        for (int j = 0; j < pl.h; j++)
            for (int i = 0; i < pl.w; i++) {
                // The clamp keeps a rounding error in the division from reading past the last
                // column.
                int sx = std::min(img.Width() - 1, static_cast<int>(i / pl.scale));
                int sy = std::min(img.Height() - 1, static_cast<int>(j / pl.scale));
                const float* s = img.At(sx, sy);
                // Colour is divided by alpha before Put, since the canvas holds it multiplied;
                // skipping zero alpha also avoids dividing by zero.
                if (s[3] > 0)
                    sheet.Put(pl.x + i, pl.y + j, {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3]});
            }
        // cell boundaries
        if (p.Cells() > 1) {
            // The closing line moves one pixel inwards to stay on the picture: three 32-pixel
            // cells at scale 2 end at 192, so it is drawn at 191.
            for (int cx = 0; cx <= p.columns; cx++)
                for (int j = 0; j < pl.h; j++)
                    sheet.Put(pl.x + static_cast<int>(cx * p.cell_w * pl.scale) - (cx == p.columns),
                              pl.y + j, WithAlpha(Hex(0xffff00), 0.35f));
            for (int cy = 0; cy <= p.rows; cy++)
                for (int i = 0; i < pl.w; i++)
                    sheet.Put(pl.x + i,
                              pl.y + static_cast<int>(cy * p.cell_h * pl.scale) - (cy == p.rows),
                              WithAlpha(Hex(0xffff00), 0.35f));
        }
        // Drops the first 13 characters by length alone, so each path has to begin with this
        // folder.
        std::string name = std::string(p.path).substr(std::string("item/picture/").size());
        char info[64];
        std::snprintf(info, sizeof info, "  %dx%d", p.Width(), p.Height());
        // A sheet of several cells shows its cell size and count in place of the full size.
        if (p.Cells() > 1)
            std::snprintf(info, sizeof info, "  %d×%dpx ×%d", p.cell_w, p.cell_h, p.Cells());
        TextMask m = RenderText(name + info, 12, 0, 0, 2);
        DrawText(sheet, m, pl.x + m.InkW() * 0.5f, pl.y - label_h * 0.5f, st);
    }
    return sheet;
}

}  // namespace art
