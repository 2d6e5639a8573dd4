// One line of text from the glyph atlas, pixel for pixel as the platform
// draws it through SDL_ttf 2.20 today (TTF_RenderUTF8_Blended, and for an
// edged font the same line outlined in black under it, one pixel right and
// down, blended as SDL_BlitSurface blends), premultiplied.
//
// How SDL_ttf lays a line out, and so how this does: the pen starts at 0 and
// steps on by each glyph's advance (the game's faces have no kerning). The
// line box spans from the leftmost glyph box (or 0) to the rightmost (or the
// pen's end), and from the top of the highest glyph box (or the ascent above
// the baseline) to the bottom of the lowest (or the font's height); an
// outline adds its width on every side. Every pixel is the text's colour; its
// alpha is the glyphs' coverage, overlapping glyphs OR-ed together as
// SDL_ttf does. Characters the atlas lacks are drawn as the face's
// replacement glyph and counted, for the caller to log once; Unicode's
// default-ignorable ones (a zero-width space, a byte order mark) are left
// out, as HarfBuzz hides them.
//
// How a backend uses it: keep one LineRenderer and render a line into a
// LinePixels of its text cache; after the first lines nothing is allocated.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lettering/glyph_atlas.h"

namespace lettering {

struct LinePixels {
    std::vector<std::uint32_t> pixels;  // premultiplied 0xAARRGGBB, w * h, row by row
    int w = 0, h = 0;
};

class LineRenderer {
public:
    // Renders the UTF-8 line in `rgb` (0xRRGGBB). False, as SDL_ttf fails,
    // for an empty line or one with no width, and for a line larger than
    // kMaxLineWidth x kMaxLineHeight. *missing (when given) is the count of
    // characters the atlas does not have.
    bool Render(const AtlasFont& font, std::string_view utf8, std::uint32_t rgb, LinePixels* out,
                int* missing = nullptr);

private:
    std::vector<const Glyph*> glyphs_;
    std::vector<std::uint8_t> body_, edge_;  // coverage planes, kept for the next line
};

// The next code point of `utf8` from *at, moving *at on; a byte that starts
// no character of valid UTF-8 gives U+FFFD and moves on by one.
char32_t NextCodePoint(std::string_view utf8, std::size_t* at);

}  // namespace lettering
