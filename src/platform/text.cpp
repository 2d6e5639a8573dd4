// Fonts and text. The backend opens faces and renders lines; text comes as
// UTF-8 or as Shift-JIS (code page 932, the encoding of the game's data
// files) and is told apart by whether it is valid UTF-8. Rendered lines are
// kept as premultiplied pixels, so a line drawn every frame is rendered once.
// Lines in the default face that change every frame (the stage clock, the
// frame rate) are put together from cached characters instead, so they
// render nothing and take no memory once their characters have been seen.
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lettering/cp932.h"
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

using video::V;

namespace {

constexpr int kDefaultFontSize = 16;
// The default face is fixed-width, half-width characters 8 pixels wide at
// size 16, so texts like "." and "%" line up with the 16-pixel digit pictures.
constexpr const char* kDefaultFace = "IPAGothic";
constexpr int kCacheSize = 256;
// Characters of the default face kept as pixels: the printable ASCII set
// in a few colours.
constexpr int kGlyphCacheSize = 512;
constexpr char kFirstGlyph = ' ';
constexpr char kLastGlyph = '~';

struct Font {
    bool in_use = false;
    int face = -1;  // the backend's
};

// Rendered text, premultiplied; the storage is kept for the next text the
// entry holds.
struct TextPixels {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    compositor::ConstPixels View() const { return {pixels.data(), w, h, w}; }
};

struct CachedText {
    bool ready = false;
    TextPixels image;
    std::uint64_t hash = 0;
    int font = 0;
    unsigned color = 0;
    std::string text;  // as given, before any conversion
    std::uint64_t last_used = 0;
};

struct CachedGlyph {
    bool ready = false;
    TextPixels image;
    unsigned color = 0;
    char ch = 0;
    std::uint64_t last_used = 0;
};

struct TextState {
    std::vector<Font> fonts;  // handle f is fonts[f - 1]
    Font default_font;
    bool default_tried = false;
    std::array<CachedText, kCacheSize> cache;
    std::array<CachedGlyph, kGlyphCacheSize> glyphs;
    int glyph_advance = 0;  // of the default face; 0 until known, -1 when not fixed-width
    std::uint64_t tick = 0;
    std::string converted;  // conversion scratch, reused
};

TextState& T() {
    static TextState state;
    return state;
}

bool OpenFont(const char* face, int size, int thickness, int type, Font* font) {
    font->face = size > 0 ? backend::OpenFace(face, size, thickness, type) : -1;
    font->in_use = font->face >= 0;
    return font->in_use;
}

void CloseFont(Font& font) {
    if (font.face >= 0) backend::CloseFace(font.face);
    font = Font{};
}

// Font 0 is the default face; others are MakeFont handles.
Font* FindFont(int handle) {
    TextState& t = T();
    if (handle == 0) {
        if (!t.default_tried) {
            t.default_tried = true;
            OpenFont(kDefaultFace, kDefaultFontSize, 6, FONT_ANTIALIAS, &t.default_font);
        }
        return t.default_font.in_use ? &t.default_font : nullptr;
    }
    if (handle < 1 || handle > static_cast<int>(t.fonts.size())) return nullptr;
    Font& font = t.fonts[handle - 1];
    return font.in_use ? &font : nullptr;
}

// The text as UTF-8: itself when it already is, else converted from code page 932.
const char* AsUtf8(const char* text) {
    if (lettering::IsUtf8(text)) return text;
    TextState& t = T();
    return backend::Cp932ToUtf8(text, &t.converted) ? t.converted.c_str() : nullptr;
}

bool RenderText(const Font& font, const char* text, unsigned color, TextPixels* out) {
    const char* utf8 = AsUtf8(text);
    if (!utf8 || !*utf8) return false;
    return backend::RenderText(font.face, utf8, color, &out->pixels, &out->w, &out->h);
}

std::uint64_t HashText(int font, unsigned color, const char* text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](unsigned char byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (const char* p = text; *p; ++p) mix(static_cast<unsigned char>(*p));
    for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(color >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        mix(static_cast<unsigned char>(static_cast<unsigned>(font) >> (8 * i)));
    return h;
}

// The cached pixels of a line, rendering it when it is new; the least
// recently drawn line makes room.
const CachedText* CachedLine(int font_handle, const char* text, unsigned color) {
    TextState& t = T();
    const std::uint64_t hash = HashText(font_handle, color, text);
    ++t.tick;
    CachedText* oldest = &t.cache[0];
    for (CachedText& entry : t.cache) {
        if (entry.ready && entry.hash == hash && entry.font == font_handle &&
            entry.color == color && entry.text == text) {
            entry.last_used = t.tick;
            return &entry;
        }
        if (!entry.ready || (oldest->ready && entry.last_used < oldest->last_used)) oldest = &entry;
    }
    const Font* font = FindFont(font_handle);
    if (!font) return nullptr;
    oldest->ready = RenderText(*font, text, color, &oldest->image);
    if (!oldest->ready) return nullptr;
    oldest->hash = hash;
    oldest->font = font_handle;
    oldest->color = color;
    oldest->text = text;
    oldest->last_used = t.tick;
    return oldest;
}

// The width every printable ASCII character of the default face steps on by,
// or 0 when they differ (then lines are rendered whole).
int DefaultAdvance() {
    TextState& t = T();
    if (t.glyph_advance == 0) {
        t.glyph_advance = -1;
        const Font* font = FindFont(0);
        const int common = font ? backend::AsciiAdvance(font->face) : 0;
        if (common > 0) t.glyph_advance = common;
    }
    return t.glyph_advance > 0 ? t.glyph_advance : 0;
}

bool AllGlyphs(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p < kFirstGlyph || *p > kLastGlyph) return false;
    }
    return true;
}

// The cached pixels of one character of the default face; the least
// recently drawn makes room. A space has no pixels and is never asked for.
const CachedGlyph* CachedCharacter(char ch, unsigned color) {
    TextState& t = T();
    ++t.tick;
    CachedGlyph* oldest = &t.glyphs[0];
    for (CachedGlyph& entry : t.glyphs) {
        if (entry.ready && entry.ch == ch && entry.color == color) {
            entry.last_used = t.tick;
            return &entry;
        }
        if (!entry.ready || (oldest->ready && entry.last_used < oldest->last_used)) oldest = &entry;
    }
    const Font* font = FindFont(0);
    if (!font) return nullptr;
    const char text[2] = {ch, '\0'};
    oldest->ready = RenderText(*font, text, color, &oldest->image);
    if (!oldest->ready) return nullptr;
    oldest->color = color;
    oldest->ch = ch;
    oldest->last_used = t.tick;
    return oldest;
}

// Draws the line a character at a time, each at its fixed step.
int DrawGlyphs(int x, int y, const char* text, unsigned color, int advance) {
    int result = 0;
    for (const char* p = text; *p; ++p, x += advance) {
        if (*p == ' ') continue;
        const CachedGlyph* glyph = CachedCharacter(*p, color);
        if (!glyph) {
            result = -1;
            continue;
        }
        video::DrawUpright(glyph->image.View(), nullptr, x, y, true);
    }
    return result;
}

int DrawText(int x, int y, const char* text, unsigned color, int font) {
    if (!video::Drawing()) return 0;
    if (!text) return -1;
    if (!*text) return 0;
    if (font == 0 && AllGlyphs(text)) {
        if (const int advance = DefaultAdvance()) return DrawGlyphs(x, y, text, color, advance);
    }
    const CachedText* line = CachedLine(font, text, color);
    if (!line) return -1;
    video::DrawUpright(line->image.View(), nullptr, x, y, true);
    return 0;
}

int DrawTextV(int x, int y, unsigned color, int font, const char* format, va_list args) {
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return DrawText(x, y, buffer, color, font);
}

}  // namespace

namespace video {

void ReleaseText() {
    TextState& t = T();
    for (CachedText& entry : t.cache) entry = CachedText{};
    for (CachedGlyph& entry : t.glyphs) entry = CachedGlyph{};
    t.glyph_advance = 0;
    for (Font& font : t.fonts) CloseFont(font);
    t.fonts.clear();
    CloseFont(t.default_font);
    t.default_tried = false;
}

}  // namespace video

int MakeFont(const char* face, int size, int thickness, int type) {
    if (!V().ready) return -1;
    Font font;
    if (!OpenFont(face, size, thickness, type, &font)) {
        CloseFont(font);
        return -1;
    }
    TextState& t = T();
    t.fonts.push_back(font);
    return static_cast<int>(t.fonts.size());
}

int PutText(int x, int y, const char* text, unsigned color) {
    return DrawText(x, y, text, color, 0);
}

int PutTextFormat(int x, int y, unsigned color, const char* format, ...) {
    if (!video::Drawing() || !format) return 0;
    va_list args;
    va_start(args, format);
    const int rc = DrawTextV(x, y, color, 0, format, args);
    va_end(args);
    return rc;
}

int PutTextFormatFont(int x, int y, unsigned color, int font, const char* format, ...) {
    if (!video::Drawing() || !format) return 0;
    if (font < 1) return -1;
    va_list args;
    va_start(args, format);
    const int rc = DrawTextV(x, y, color, font, format, args);
    va_end(args);
    return rc;
}
