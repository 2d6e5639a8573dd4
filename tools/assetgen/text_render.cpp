/*
 * Renders UTF-8 text with FreeType and paints it in layers onto a canvas. One font is looked up
 * through fontconfig on first use and kept for the whole run. RenderText lays the glyphs out into
 * a coverage mask and measures the box of visible ink; DrawText centres that box on a point and
 * derives outline, glow and shadow from the same mask. DrawLabel joins the two and shrinks the
 * text until it fits a width.
 */
#include "text_render.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace art {
namespace {

// The shared face holds one current size and one glyph slot, and both are overwritten while text
// is rendered, so RenderText keeps this lock until it returns.
std::mutex g_font_mutex;

// Requests go from specific to general and the first accepted match wins. If fontconfig yields
// nothing, the fixed paths are tried in order, and an empty string means no font at all.
std::string FindFont() {
    const char* wanted[] = {"IPAPGothic:lang=ja", "IPAGothic:lang=ja", "Gothic:lang=ja",
                            ":lang=ja"};
    std::string found;
    if (FcInit()) {
        for (const char* name : wanted) {
            FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name));
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult res;
            FcPattern* match = FcFontMatch(nullptr, pat, &res);
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
                std::string fam = reinterpret_cast<const char*>(family);
                // fontconfig always answers something; only accept a Japanese face
                // for the named requests.
                bool japanese = fam.find("IPA") != std::string::npos ||
                                fam.find("Gothic") != std::string::npos || name[0] == ':';
                // The string belongs to the match pattern, so it is copied before the pattern is
                // destroyed below.
                if (japanese) found = reinterpret_cast<const char*>(file);
            }
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pat);
            if (!found.empty()) break;
        }
    }
    if (found.empty()) {
        const char* paths[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
                               "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                               "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
        for (const char* p : paths)
            if (std::filesystem::exists(p)) return p;
    }
    return found;
}

struct Face {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    std::string path;
    Face() {
        path = FindFont();
        // The order matters: each step needs the one before it, and FreeType returns nonzero on
        // error. A null face is what RenderText checks; the path is kept even when opening fails.
        if (path.empty() || FT_Init_FreeType(&lib) || FT_New_Face(lib, path.c_str(), 0, &face)) {
            std::fprintf(stderr, "assetgen: no usable font found (%s)\n", path.c_str());
            face = nullptr;
        }
    }
};

Face& TheFace() {
    // Built on the first call, and C++ guards that against concurrent callers. A failed search
    // isn't repeated either.
    static Face face;
    return face;
}

// The lead byte gives the sequence length and the top bits, and each following byte adds six more.
// E3 81 82 starts as 3, becomes 0xC1 and ends as 0x3042. The input is expected to be valid UTF-8;
// the loop bound only keeps a cut-off last sequence from reading past the end.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        if (c < 0x80) {
            cp = c, n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F, n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F, n = 3;
        } else {
            cp = c & 0x07, n = 4;
        }
        for (int k = 1; k < n && i + k < s.size(); k++) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

std::string FontPath() {
    return TheFace().path;
}

TextMask RenderText(const std::string& utf8, float pixel_size, float bold, float tracking,
                    int pad) {
    std::lock_guard<std::mutex> lock(g_font_mutex);
    TextMask m;
    Face& f = TheFace();
    if (!f.face) return m;
    FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(std::lround(pixel_size)));
    const std::u32string text = Decode(utf8);
    struct Glyph {
        int x, y, w, h;
        std::vector<unsigned char> bits;
    };
    std::vector<Glyph> glyphs;
    float pen = 0;
    // FreeType metrics are in 1/64 pixel, hence the shift. The descender is negative below the
    // baseline and is turned into a positive height.
    int ascender = static_cast<int>(f.face->size->metrics.ascender >> 6);
    int descender = static_cast<int>(-(f.face->size->metrics.descender >> 6));
    for (char32_t cp : text) {
        FT_UInt gi = FT_Get_Char_Index(f.face, cp);
        if (FT_Load_Glyph(f.face, gi, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
        FT_GlyphSlot slot = f.face->glyph;
        if (bold > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Pos s = static_cast<FT_Pos>(bold * 64);
            FT_Outline_Embolden(&slot->outline, s);
            // Emboldening grows the outline to one side, so it is moved back by half to thicken
            // the stroke evenly around its old place.
            FT_Outline_Translate(&slot->outline, -s / 2, -s / 2);
        }
        // Sub-pixel pen position, so proportional text keeps even spacing.
        FT_Pos frac = static_cast<FT_Pos>((pen - std::floor(pen)) * 64);
        // The fraction of the pen goes into the outline and the whole part into g.x: a pen at
        // 10.25 shifts the outline by 16/64 and places the bitmap from 10.
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Translate(&slot->outline, frac, 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) continue;
        Glyph g;
        g.x = static_cast<int>(std::floor(pen)) + slot->bitmap_left;
        // bitmap_top counts upward from the baseline while mask rows count downward from the
        // ascender line.
        g.y = ascender - slot->bitmap_top;
        g.w = static_cast<int>(slot->bitmap.width);
        g.h = static_cast<int>(slot->bitmap.rows);
        // The slot's buffer is reused by the next glyph, so the pixels are copied. Rows are pitch
        // bytes apart, which may be more than the width; the copy is packed tightly.
        for (int r = 0; r < g.h; r++)
            for (int c = 0; c < g.w; c++)
                g.bits.push_back(slot->bitmap.buffer[r * slot->bitmap.pitch + c]);
        glyphs.push_back(std::move(g));
        // The advance doesn't know about the emboldening, so the added width is included here.
        pen += slot->advance.x / 64.0f + bold + tracking;
    }
    // Starts from the pen width and the font's line height, then widens for glyphs that overhang,
    // so no glyph is written outside the mask.
    int min_x = 0, max_x = static_cast<int>(std::ceil(pen)), min_y = 0,
        max_y = ascender + descender;
    for (const Glyph& g : glyphs) {
        min_x = std::min(min_x, g.x);
        max_x = std::max(max_x, g.x + g.w);
        min_y = std::min(min_y, g.y);
        max_y = std::max(max_y, g.y + g.h);
    }
    m.w = max_x - min_x + 2 * pad;
    m.h = max_y - min_y + 2 * pad;
    m.cov.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
    for (const Glyph& g : glyphs)
        for (int r = 0; r < g.h; r++)
            for (int c = 0; c < g.w; c++) {
                int x = g.x - min_x + pad + c, y = g.y - min_y + pad + r;
                float& dst = m.cov[static_cast<size_t>(y) * m.w + x];
                dst = std::min(1.0f, dst + g.bits[r * g.w + c] / 255.0f);
            }
    // The box starts inverted so that the first visible pixel sets all sides; the right and bottom
    // limits are exclusive. Text without ink, such as spaces, leaves it inverted and is reset to
    // zeros below.
    m.ink_x0 = m.w, m.ink_y0 = m.h, m.ink_x1 = 0, m.ink_y1 = 0;
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++)
            if (m.At(x, y) > 0.02f) {
                m.ink_x0 = std::min(m.ink_x0, x);
                m.ink_y0 = std::min(m.ink_y0, y);
                m.ink_x1 = std::max(m.ink_x1, x + 1);
                m.ink_y1 = std::max(m.ink_y1, y + 1);
            }
    if (m.ink_x1 <= m.ink_x0) m.ink_x0 = m.ink_y0 = m.ink_x1 = m.ink_y1 = 0;
    return m;
}

namespace {
// Coverage grown by r pixels: the strongest neighbour within reach, with a
// soft last pixel so the outline stays antialiased.
std::vector<float> Dilate(const TextMask& m, float r) {
    std::vector<float> out(m.cov.size(), 0.0f);
    int ri = static_cast<int>(std::ceil(r)) + 1;
    std::vector<std::pair<std::pair<int, int>, float>> taps;
    for (int dy = -ri; dy <= ri; dy++)
        for (int dx = -ri; dx <= ri; dx++) {
            // The weight is 1 up to r - 0.5 and reaches 0 at r + 0.5. For r = 2, a neighbour 2
            // pixels away counts half.
            float w = Clamp01(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
            if (w > 0) taps.push_back({{dx, dy}, w});
        }
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            float best = 0;
            for (const auto& t : taps) {
                float v = m.At(x + t.first.first, y + t.first.second) * t.second;
                if (v > best) best = v;
                if (best >= 1) break;
            }
            out[static_cast<size_t>(y) * m.w + x] = best;
        }
    return out;
}

// A Gaussian blur done as a horizontal and then a vertical pass, which costs far less than a
// square kernel. The radius is the standard deviation and must be above 0; a radius of 2 gives 9
// taps. Pixels beyond the mask count as 0, so a glow needs padding to fade out in.
std::vector<float> Blur(const std::vector<float>& src, int w, int h, float radius) {
    int r = std::max(1, static_cast<int>(std::ceil(radius)));
    std::vector<float> kernel;
    float sum = 0;
    for (int i = -r * 2; i <= r * 2; i++) {
        float k = std::exp(-0.5f * (i * i) / (radius * radius));
        kernel.push_back(k);
        sum += k;
    }
    for (float& k : kernel) k /= sum;
    std::vector<float> tmp(src.size(), 0.0f), out(src.size(), 0.0f);
    int half = static_cast<int>(kernel.size() / 2);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float a = 0;
            for (int i = 0; i < static_cast<int>(kernel.size()); i++) {
                int xx = x + i - half;
                if (xx >= 0 && xx < w) a += src[static_cast<size_t>(y) * w + xx] * kernel[i];
            }
            tmp[static_cast<size_t>(y) * w + x] = a;
        }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float a = 0;
            for (int i = 0; i < static_cast<int>(kernel.size()); i++) {
                int yy = y + i - half;
                if (yy >= 0 && yy < h) a += tmp[static_cast<size_t>(yy) * w + x] * kernel[i];
            }
            out[static_cast<size_t>(y) * w + x] = a;
        }
    return out;
}
}  // namespace

void DrawText(Canvas& canvas, const TextMask& m, float cx, float cy, const TextStyle& st,
              float opacity) {
    if (m.w == 0) return;
    // Whole-pixel placement keeps the glyph edges as FreeType drew them.
    int ox = static_cast<int>(std::lround(cx - (m.ink_x0 + m.ink_x1) * 0.5f));
    int oy = static_cast<int>(std::lround(cy - (m.ink_y0 + m.ink_y1) * 0.5f));
    std::vector<float> outline;
    if (st.outline_px > 0) outline = Dilate(m, st.outline_px);
    std::vector<float> glow;
    if (st.glow_px > 0) {
        // With an outline present the glow grows from it, since the outline would otherwise cover
        // much of the glow.
        glow = Blur(outline.empty() ? m.cov : outline, m.w, m.h, st.glow_px);
    }
    auto layer = [&](const std::vector<float>& cov, Rgba c, int dx, int dy) {
        for (int y = 0; y < m.h; y++)
            for (int x = 0; x < m.w; x++) {
                float v = cov[static_cast<size_t>(y) * m.w + x];
                if (v <= 0) continue;
                canvas.Put(ox + x + dx, oy + y + dy, WithAlpha(c, c.a * v * opacity));
            }
    };
    if (!glow.empty()) {
        // Glows are faint and wide; double them so they register.
        for (float& v : glow) v = std::min(1.0f, v * 2.0f);
        layer(glow, st.glow, 0, 0);
    }
    // Layers go from back to front: glow, shadow, outline, fill. Shadow offsets are cut to whole
    // pixels.
    if (st.shadow.a > 0)
        layer(outline.empty() ? m.cov : outline, st.shadow, static_cast<int>(st.shadow_dx),
              static_cast<int>(st.shadow_dy));
    if (!outline.empty()) layer(outline, st.outline, 0, 0);
    float iw = std::max(1.0f, m.InkW()), ih = std::max(1.0f, m.InkH());
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            float v = m.At(x, y);
            if (v <= 0) continue;
            // The fill gets the pixel centre relative to the ink box, about 0..1 on both axes, so
            // a gradient spans the visible letters and not the padding. Very faint pixels just
            // outside the box can fall slightly beyond that range.
            Rgba c = st.fill((x + 0.5f - m.ink_x0) / iw, (y + 0.5f - m.ink_y0) / ih);
            canvas.Put(ox + x, oy + y, WithAlpha(c, c.a * v * opacity));
        }
}

void DrawLabel(Canvas& canvas, const std::string& utf8, float cx, float cy, float size, float max_w,
               float bold, const TextStyle& style, float tracking, float opacity) {
    // The mask needs room for every effect, as nothing can be drawn beyond its border. The effects
    // keep their size when the text shrinks, so one value serves all attempts.
    const int pad =
        static_cast<int>(std::ceil(style.outline_px + style.glow_px * 2.5f +
                                   std::fabs(style.shadow_dx) + std::fabs(style.shadow_dy))) +
        3;
    TextMask m = RenderText(utf8, size, bold, tracking, pad);
    // Each try renders again at 94 percent, so the edges stay sharp: 20 becomes 18.8, then about
    // 17.7. It stops once the size is 6 or less, so a very long text can still end up wider than
    // max_w.
    while (m.InkW() > max_w && size > 6) {
        size *= 0.94f;
        bold *= 0.94f;
        m = RenderText(utf8, size, bold, tracking, pad);
    }
    DrawText(canvas, m, cx, cy, style, opacity);
}

}  // namespace art
