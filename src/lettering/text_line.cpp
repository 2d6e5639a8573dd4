#include "lettering/text_line.h"

#include <algorithm>

#include "picture/compositor.h"

namespace lettering {
namespace {

// ORs a glyph's coverage into a plane with the glyph's top left at (x, y),
// leaving out what falls outside the plane (as SDL_ttf clips a glyph).
void OrInto(std::vector<std::uint8_t>& plane, int pw, int ph, const GlyphImage& image, int x,
            int y) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(pw, x + image.w), y1 = std::min(ph, y + image.h);
    for (int py = y0; py < y1; ++py) {
        const std::uint8_t* from = image.alpha + static_cast<std::size_t>(py - y) * image.w;
        std::uint8_t* to = plane.data() + static_cast<std::size_t>(py) * pw;
        for (int px = x0; px < x1; ++px) to[px] |= from[px - x];
    }
}

// SDL 2.26's blend of an ARGB8888 pixel over another (BlitRGBtoRGBPixelAlphaMMX,
// the blitter it picks on x86-64): each channel s * a / 256 + d * (255 - a) / 256,
// each product cut down on its own; the source's alpha counts as 255 for
// the alpha channel; clear sources leave the pixel, opaque ones replace it.
std::uint32_t SdlBlend(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const std::uint32_t m = shift == 24 ? 255 : a;
        const std::uint32_t c = std::min<std::uint32_t>(255, (sc * m >> 8) + (dc * (255 - a) >> 8));
        out |= c << shift;
    }
    return out;
}

// Unicode's default-ignorable code points, which HarfBuzz hides: each
// becomes a blank glyph of no advance, leaving the line as if it were not there.
bool DefaultIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) ||
           (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

}  // namespace

char32_t NextCodePoint(std::string_view utf8, std::size_t* at) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size(), i = *at;
    const unsigned c = p[i];
    int extra = 0;
    char32_t min = 0, code = 0;
    if (c < 0x80) {
        *at = i + 1;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, code = c & 0x07;
    } else {
        *at = i + 1;
        return 0xFFFD;
    }
    if (n - i <= static_cast<std::size_t>(extra)) {
        *at = i + 1;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) {
            *at = i + 1;
            return 0xFFFD;
        }
        code = code << 6 | (p[i + k] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        *at = i + 1;
        return 0xFFFD;
    }
    *at = i + 1 + static_cast<std::size_t>(extra);
    return code;
}

bool LineRenderer::Render(const AtlasFont& font, std::string_view utf8, std::uint32_t rgb,
                          LinePixels* out, int* missing) {
    glyphs_.clear();
    int lacking = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = NextCodePoint(utf8, &at);
        const Glyph* g = font.Find(code);
        if (!g && DefaultIgnorable(code)) continue;
        if (!g) {
            g = &font.replacement;
            ++lacking;
        }
        glyphs_.push_back(g);
    }
    if (missing) *missing = lacking;
    if (glyphs_.empty()) return false;

    // The line box, as TTF_Size_Internal makes it.
    int pen = 0, min_x = 0, max_x = 0, min_y = 0, max_y = font.height;
    for (const Glyph* g : glyphs_) {
        const int x = pen + g->left, y = font.ascent - g->top;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x + g->width);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y + g->rows);
        pen += g->advance;
        if (pen > kMaxLineWidth) return false;  // no line the game draws is near it
    }
    max_x = std::max(max_x, pen);
    const int bw = max_x - min_x, bh = max_y - min_y;
    if (bw == 0) return false;  // SDL_ttf's "Text has zero width"
    if (bw > kMaxLineWidth || bh > kMaxLineHeight) return false;
    const int o = font.outline;
    const int w = bw + 2 * o, h = bh + 2 * o;

    // The body's coverage at the body's own size, the outline's at the whole size.
    body_.assign(static_cast<std::size_t>(bw) * bh, 0);
    if (o > 0) edge_.assign(static_cast<std::size_t>(w) * h, 0);
    pen = 0;
    for (const Glyph* g : glyphs_) {
        OrInto(body_, bw, bh, g->body, -min_x + pen + g->body.dx, -min_y + g->body.dy);
        if (o > 0) {
            OrInto(edge_, w, h, g->edge, o - min_x + pen + g->edge.dx, o - min_y + g->edge.dy);
        }
        pen += g->advance;
    }

    rgb &= 0xFFFFFFu;
    out->w = w;
    out->h = h;
    out->pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t pixel;
            const int bx = x - o, by = y - o;
            const bool in_body = bx >= 0 && by >= 0 && bx < bw && by < bh;
            const std::uint32_t body =
                in_body ? std::uint32_t{body_[static_cast<std::size_t>(by) * bw + bx]} << 24 | rgb
                        : 0;
            if (o == 0) {
                pixel = body;
            } else {
                const std::uint32_t edge = std::uint32_t{edge_[static_cast<std::size_t>(y) * w + x]}
                                           << 24;
                // Outside the body's box the blit leaves the outline as it is.
                pixel = in_body ? SdlBlend(body, edge) : edge;
            }
            out->pixels[static_cast<std::size_t>(y) * w + x] = compositor::Premultiply(pixel);
        }
    }
    return true;
}

}  // namespace lettering
