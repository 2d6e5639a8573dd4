// The glyph atlas: every character the game draws, in every font it draws
// with, rendered once at build time by the asset generator through SDL_ttf
// and FreeType (item/glyphs.atlas, docs/glyph-atlas-format.md), and read
// here with nothing but the C++ library. With the line renderer
// (lettering/text_line.h) and the code page 932 table it also carries
// (lettering/cp932.h), a platform without FreeType, fontconfig or iconv
// draws the same pixels SDL_ttf draws.
//
// How a backend uses it: read the whole file once at start-up and call
// GlyphAtlas::Read (on failure, log the reason and make no fonts). MakeFont
// becomes FindFont with the same four arguments (nullptr: MakeFont fails);
// the default face is FindFont(kDefaultFont...) of assets/font_list.h. A
// line is drawn with RenderLine of text_line.h and cached as the platform
// caches SDL_ttf's lines. The atlas must outlive every AtlasFont it gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lettering {

// The largest atlas file and unpacked body read; the largest glyph bitmap,
// box and advance; the largest line drawn (the picture is 640 x 480).
inline constexpr std::size_t kMaxAtlasBytes = 64u << 20;
inline constexpr int kMaxGlyphSide = 512;
inline constexpr int kMaxLineWidth = 8192, kMaxLineHeight = 2048;

// Coverage of a glyph, 0..255 a pixel, placed relative to the pen: its top
// left is `dx` right of the pen and `dy` below the top of the line box
// SDL_ttf makes (before any room for an outline). Empty for a blank glyph.
struct GlyphImage {
    int dx = 0, dy = 0;
    int w = 0, h = 0;
    const std::uint8_t* alpha = nullptr;  // w * h, row by row
};

struct Glyph {
    char32_t code = 0;
    // SDL_ttf's metrics of the glyph (TTF_GlyphMetrics32 of the font without
    // its outline): the pen steps on by `advance`; the glyph's box starts
    // `left` right of the pen, `top` above the baseline, and is
    // `width` x `rows`. The line's size is made from these.
    int advance = 0;
    int left = 0, top = 0, width = 0, rows = 0;
    GlyphImage body;  // in the text's colour
    GlyphImage edge;  // the outline, in black; empty for a font without one
};

struct AtlasFont {
    std::string face;  // as the game asks for it
    int size = 0;
    int thickness = 0;
    int type = 0;               // FontType: FONT_ANTIALIAS or FONT_ANTIALIAS_EDGE
    int outline = 0;            // pixels of edge round each glyph (1 with an edge, else 0)
    int ascent = 0;             // TTF_FontAscent
    int height = 0;             // TTF_FontHeight
    Glyph replacement;          // the face's own "no such character" glyph
    std::vector<Glyph> glyphs;  // by code point, ascending

    // The glyph of `code`, or nullptr when the atlas has none.
    const Glyph* Find(char32_t code) const;
    // The advance every character from `first` to `last` shares, or 0 when
    // they differ or one is missing (a fixed-width face's half-width step).
    int CommonAdvance(char32_t first, char32_t last) const;
};

// One character of code page 932: a single byte (code < 0x100) or a lead
// and a trail byte (code = lead << 8 | trail), and its code point.
struct Cp932Entry {
    std::uint16_t code = 0;
    char32_t code_point = 0;
};

class GlyphAtlas {
public:
    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    GlyphAtlas(GlyphAtlas&&) = default;
    GlyphAtlas& operator=(GlyphAtlas&&) = default;

    // Reads an atlas file held whole in `file`. nullptr when it worked, else
    // why not (a constant string); the atlas is then empty.
    const char* Read(std::span<const std::uint8_t> file);

    // The font MakeFont(face, size, thickness, type) makes, or nullptr when
    // the atlas has none: the face as the game names it, the size, the same
    // weight (bold from thickness 7) and type.
    const AtlasFont* FindFont(std::string_view face, int size, int thickness, int type) const;
    std::span<const AtlasFont> Fonts() const { return fonts_; }
    // Code page 932, by code ascending.
    std::span<const Cp932Entry> Cp932() const { return cp932_; }

private:
    std::vector<AtlasFont> fonts_;
    std::vector<Cp932Entry> cp932_;
    std::vector<std::uint8_t> bitmaps_;  // every glyph's coverage; the glyphs point into it
};

// The file's first bytes and the version this reader reads.
inline constexpr char kAtlasMagic[8] = {'Q', 'V', 'G', 'L', 'Y', 'P', 'H', '\0'};
inline constexpr std::uint32_t kAtlasVersion = 1;

}  // namespace lettering
