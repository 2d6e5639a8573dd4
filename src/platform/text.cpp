// Fonts and text. Faces are found through fontconfig, falling back to an
// installed Japanese gothic; text comes as UTF-8 or as Shift-JIS (code page
// 932, the encoding of the game's data files) and is told apart by whether it
// is valid UTF-8. Rendered lines are kept as premultiplied pixels, so a line
// drawn every frame is rendered once. Lines in the default face that change every frame
// (the stage clock, the frame rate) are put together from cached characters
// instead, so they render nothing and take no memory once their characters
// have been seen.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

using video::V;

namespace {

constexpr int kDefaultFontSize = 16;
// The default face is fixed-width, half-width characters 8 pixels wide at
// size 16, so texts like "." and "%" line up with the 16-pixel digit pictures.
constexpr const char* kDefaultFace = "IPAGothic";
constexpr int kEdgeSize = 1;
constexpr int kCacheSize = 256;
// Characters of the default face kept as pixels: the printable ASCII set
// in a few colours.
constexpr int kGlyphCacheSize = 512;
constexpr char kFirstGlyph = ' ';
constexpr char kLastGlyph = '~';
// Japanese gothic faces tried, in order, when the asked-for face is missing.
constexpr const char* kFallbackFaces[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP",
                                          "IPAexGothic", "VL PGothic"};

struct Font {
    bool in_use = false;
    TTF_Font* body = nullptr;
    TTF_Font* edge = nullptr;  // the same face with an outline; nullptr without an edge
    bool antialias = true;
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
    iconv_t cp932 = reinterpret_cast<iconv_t>(-1);
    std::string converted;  // conversion scratch, reused
    bool fontconfig_up = false;
};

TextState& T() {
    static TextState state;
    return state;
}

bool FamilyMatches(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    }
    return false;
}

// The file of a font of `family` that covers Japanese. With `exact`, only a
// font of that very family will do.
bool MatchFace(const char* family, bool exact, std::string* file, int* index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    if (match) {
        FcChar8* path = nullptr;
        if ((!exact || (family && FamilyMatches(match, family))) &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            *file = reinterpret_cast<const char*>(path);
            if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
            found = true;
        }
        FcPatternDestroy(match);
    }
    return found;
}

bool ResolveFace(const char* face, std::string* file, int* index) {
    if (!T().fontconfig_up) {
        if (!FcInit()) return false;
        T().fontconfig_up = true;
    }
    if (face && *face && MatchFace(face, true, file, index)) return true;
    for (const char* fallback : kFallbackFaces) {
        if (MatchFace(fallback, true, file, index)) return true;
    }
    return MatchFace(nullptr, false, file, index);
}

bool OpenFont(const char* face, int size, int thickness, int type, Font* font) {
    std::string file;
    int index = 0;
    if (size <= 0 || !ResolveFace(face, &file, &index)) return false;
    font->body = TTF_OpenFontIndex(file.c_str(), size, index);
    if (!font->body) return false;
    const int style = thickness >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    TTF_SetFontStyle(font->body, style);
    font->antialias = type == FONT_ANTIALIAS || type == FONT_ANTIALIAS_EDGE;
    if (!font->antialias) TTF_SetFontHinting(font->body, TTF_HINTING_MONO);
    // The outline gets a font of its own: changing a font's outline throws
    // away its glyph cache.
    if (type == FONT_EDGE || type == FONT_ANTIALIAS_EDGE) {
        font->edge = TTF_OpenFontIndex(file.c_str(), size, index);
        if (font->edge) {
            TTF_SetFontStyle(font->edge, style);
            if (!font->antialias) TTF_SetFontHinting(font->edge, TTF_HINTING_MONO);
            TTF_SetFontOutline(font->edge, kEdgeSize);
        }
    }
    font->in_use = true;
    return true;
}

void CloseFont(Font& font) {
    if (font.body) TTF_CloseFont(font.body);
    if (font.edge) TTF_CloseFont(font.edge);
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

bool IsUtf8(const char* s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        const unsigned c = *p;
        int extra;
        unsigned min;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        unsigned code = c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

// The text as UTF-8: itself when it already is, else converted from code page 932.
const char* AsUtf8(const char* text) {
    if (IsUtf8(text)) return text;
    TextState& t = T();
    if (t.cp932 == reinterpret_cast<iconv_t>(-1)) {
        t.cp932 = iconv_open("UTF-8", "CP932");
        if (t.cp932 == reinterpret_cast<iconv_t>(-1)) return nullptr;
    }
    iconv(t.cp932, nullptr, nullptr, nullptr, nullptr);
    size_t in_left = std::strlen(text);
    t.converted.resize(in_left * 3 + 4);
    char* in = const_cast<char*>(text);
    char* out = t.converted.data();
    size_t out_left = t.converted.size() - 1;
    while (in_left > 0) {
        if (iconv(t.cp932, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) break;
        // A byte that is no character: shown as '?' and skipped.
        if (out_left == 0) break;
        *out++ = '?';
        --out_left;
        ++in;
        --in_left;
    }
    *out = '\0';
    return t.converted.c_str();
}

SDL_Surface* RenderLine(TTF_Font* font, bool antialias, const char* utf8, SDL_Color color) {
    SDL_Surface* raw = antialias ? TTF_RenderUTF8_Blended(font, utf8, color)
                                 : TTF_RenderUTF8_Solid(font, utf8, color);
    if (!raw) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return argb;
}

bool RenderText(const Font& font, const char* text, unsigned color, TextPixels* out) {
    const char* utf8 = AsUtf8(text);
    if (!utf8 || !*utf8) return false;
    const SDL_Color fg{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                       static_cast<Uint8>(color), 255};
    SDL_Surface* body = RenderLine(font.body, font.antialias, utf8, fg);
    if (!body) return false;
    if (font.edge) {
        SDL_Surface* edge = RenderLine(font.edge, font.antialias, utf8, SDL_Color{0, 0, 0, 255});
        if (edge) {
            SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
            SDL_Rect at{kEdgeSize, kEdgeSize, body->w, body->h};
            SDL_BlitSurface(body, nullptr, edge, &at);
            SDL_FreeSurface(body);
            body = edge;
        }
    }
    out->w = body->w;
    out->h = body->h;
    out->pixels.resize(static_cast<std::size_t>(body->w) * body->h);
    for (int y = 0; y < body->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(body->pixels) + static_cast<long>(y) * body->pitch);
        for (int x = 0; x < body->w; ++x) {
            out->pixels[static_cast<std::size_t>(y) * body->w + x] =
                compositor::Premultiply(row[x]);
        }
    }
    SDL_FreeSurface(body);
    return true;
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
        int common = 0;
        for (char ch = kFirstGlyph; font && !font->edge && ch <= kLastGlyph; ++ch) {
            int advance = 0;
            if (TTF_GlyphMetrics32(font->body, static_cast<Uint32>(ch), nullptr, nullptr, nullptr,
                                   nullptr, &advance) != 0 ||
                advance <= 0 || (common != 0 && advance != common)) {
                common = 0;
                break;
            }
            common = advance;
        }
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
    if (t.cp932 != reinterpret_cast<iconv_t>(-1)) iconv_close(t.cp932);
    t.cp932 = reinterpret_cast<iconv_t>(-1);
    if (t.fontconfig_up) FcFini();  // nothing else here holds fontconfig objects
    t.fontconfig_up = false;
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
