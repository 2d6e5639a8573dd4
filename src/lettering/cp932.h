// Text in code page 932 (Shift-JIS as Windows has it, the encoding of the
// game's data files) turned into UTF-8 without iconv, from the table the
// asset generator made with the host's iconv and keeps in the glyph atlas.
//
// How a backend uses it: as the platform does today, a line that is valid
// UTF-8 is drawn as it is; any other is converted with Cp932ToUtf8 first.
// Like the platform's iconv loop, a byte that starts no character becomes
// '?' and the conversion goes on at the next byte.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "lettering/glyph_atlas.h"

namespace lettering {

// True when `text` is valid UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF), as the platform tells its two encodings apart.
bool IsUtf8(std::string_view text);

// `text` read as code page 932, written to *out as UTF-8 (its storage kept
// for the next call). `table` is GlyphAtlas::Cp932().
void Cp932ToUtf8(std::span<const Cp932Entry> table, std::string_view text, std::string* out);

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(char32_t code, std::string* out);

}  // namespace lettering
