// The glyph atlas (item/glyphs.atlas, docs/glyph-atlas-format.md): every
// character the game can draw, in every font of assets/font_list.h, rendered
// through SDL_ttf exactly as the platform renders a line of one character,
// with the code page 932 table made from the host's iconv.
#pragma once

#include <string>

namespace art {

// Writes the atlas to `out_file`. The characters are printable ASCII, all
// of code page 932 (the kana and the kanji of JIS X 0208 among them), and
// every character of the files under `data_dir` and `text_dir` (the story
// and the game's own strings). False, with a message, on failure.
bool WriteGlyphAtlas(const std::string& out_file, const std::string& data_dir,
                     const std::string& text_dir);

}  // namespace art
