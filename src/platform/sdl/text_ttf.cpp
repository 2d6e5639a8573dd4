// Fonts through fontconfig and SDL_ttf: a face found by its family name,
// falling back to an installed Japanese gothic; lines rendered with FreeType,
// an outline drawn by a second font of the face; code page 932 converted by
// iconv.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "picture/compositor.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/font_match.h"

namespace {

// Both the outline's width and the offset of the text inside it: the outlined picture grows by
// this many pixels on each side, so RenderText must shift the body by the same amount.
constexpr int kEdgeSize = 1;
// Japanese gothic faces tried, in order, when the asked-for face is missing.
constexpr const char* kFallbackFaces[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP",
                                          "IPAexGothic", "VL PGothic"};

// Copying a Font copies only its pointers and nothing closes them by itself, so just one copy may
// be passed to CloseFont.
struct Font {
    bool in_use = false;
    TTF_Font* body = nullptr;
    TTF_Font* edge = nullptr;  // the same face with an outline; nullptr without an edge
    bool antialias = true;
};

struct FontState {
    std::vector<Font> faces;  // id f is faces[f]
    // The value iconv_open returns on failure doubles as "not opened yet".
    iconv_t cp932 = reinterpret_cast<iconv_t>(-1);
    bool fontconfig_up = false;
};

FontState& F() {
    static FontState state;
    return state;
}

// The first match wins. A null or empty name goes straight to the fallbacks, and the last try
// gives no name at all.
bool ResolveFace(const char* face, std::string* file, int* index) {
    if (!F().fontconfig_up) {
        if (!FcInit()) return false;
        F().fontconfig_up = true;
    }
    if (face && *face && MatchJapaneseFace(face, true, file, index)) return true;
    for (const char* fallback : kFallbackFaces) {
        if (MatchJapaneseFace(fallback, true, file, index)) return true;
    }
    return MatchJapaneseFace(nullptr, false, file, index);
}

bool OpenFont(const char* face, int size, int thickness, int type, Font* font) {
    std::string file;
    int index = 0;
    // The size is tested first, so a bad one never starts fontconfig.
    if (size <= 0 || !ResolveFace(face, &file, &index)) return false;
    font->body = TTF_OpenFontIndex(file.c_str(), size, index);
    if (!font->body) return false;
    // Thickness 6 is still normal, 7 is bold.
    const int style = thickness >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    TTF_SetFontStyle(font->body, style);
    font->antialias = type == FONT_ANTIALIAS || type == FONT_ANTIALIAS_EDGE;
    if (!font->antialias) TTF_SetFontHinting(font->body, TTF_HINTING_MONO);
    // The outline gets a font of its own: changing a font's outline throws
    // away its glyph cache.
    if (type == FONT_EDGE || type == FONT_ANTIALIAS_EDGE) {
        font->edge = TTF_OpenFontIndex(file.c_str(), size, index);
        // If the second open fails, the font is still usable and is drawn without an outline.
        if (font->edge) {
            TTF_SetFontStyle(font->edge, style);
            if (!font->antialias) TTF_SetFontHinting(font->edge, TTF_HINTING_MONO);
            TTF_SetFontOutline(font->edge, kEdgeSize);
        }
    }
    font->in_use = true;
    return true;
}

// Copes with a font that is partly opened or already closed. The reset marks the slot free for
// OpenFace.
void CloseFont(Font& font) {
    if (font.body) TTF_CloseFont(font.body);
    if (font.edge) TTF_CloseFont(font.edge);
    font = Font{};
}

// The pointer goes into the vector, so it must not be kept across OpenFace, which may move the
// elements, or TextStop.
Font* FaceOf(int id) {
    FontState& f = F();
    if (id < 0 || id >= static_cast<int>(f.faces.size()) || !f.faces[id].in_use) return nullptr;
    return &f.faces[id];
}

SDL_Surface* RenderLine(TTF_Font* font, bool antialias, const char* utf8, SDL_Color color) {
    SDL_Surface* raw = antialias ? TTF_RenderUTF8_Blended(font, utf8, color)
                                 : TTF_RenderUTF8_Solid(font, utf8, color);
    if (!raw) return nullptr;
    // The two renderers return different pixel formats; one common format lets RenderText read
    // 32-bit pixels either way. The caller frees the result.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return argb;
}

}  // namespace

namespace backend {

bool TextStart() {
    return TTF_Init() == 0;
}

void TextStop() {
    FontState& f = F();
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (Font& font : f.faces) CloseFont(font);
    f.faces.clear();
    if (f.cp932 != reinterpret_cast<iconv_t>(-1)) iconv_close(f.cp932);
    f.cp932 = reinterpret_cast<iconv_t>(-1);
    if (f.fontconfig_up) FcFini();  // nothing else here holds fontconfig objects
    f.fontconfig_up = false;
    if (TTF_WasInit() != 0) TTF_Quit();
}

// The lowest free slot is taken: with 0, 1 and 2 open, closing 1 makes the next id 1 again. An id
// kept after CloseFace may therefore name another font.
int OpenFace(const char* face, int size, int thickness, int type) {
    Font font;
    if (!OpenFont(face, size, thickness, type, &font)) {
        CloseFont(font);
        return -1;
    }
    FontState& f = F();
    for (std::size_t i = 0; i < f.faces.size(); ++i) {
        if (!f.faces[i].in_use) {
            f.faces[i] = font;
            return static_cast<int>(i);
        }
    }
    f.faces.push_back(font);
    return static_cast<int>(f.faces.size()) - 1;
}

void CloseFace(int id) {
    if (Font* font = FaceOf(id)) CloseFont(*font);
}

bool RenderText(int face, const char* utf8, unsigned color, std::vector<std::uint32_t>* pixels,
                int* w, int* h) {
    const Font* font = FaceOf(face);
    if (!font) return false;
    // The colour is 0xRRGGBB: 0x336699 gives 0x33, 0x66, 0x99. Higher bits are dropped by the
    // casts.
    const SDL_Color fg{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                       static_cast<Uint8>(color), 255};
    SDL_Surface* body = RenderLine(font->body, font->antialias, utf8, fg);
    if (!body) return false;
    if (font->edge) {
        SDL_Surface* edge = RenderLine(font->edge, font->antialias, utf8, SDL_Color{0, 0, 0, 255});
        if (edge) {
            // Blending lets the outline show through wherever the body is transparent.
            SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
            SDL_Rect at{kEdgeSize, kEdgeSize, body->w, body->h};
            SDL_BlitSurface(body, nullptr, edge, &at);
            SDL_FreeSurface(body);
            body = edge;
        }
    }
    *w = body->w;
    *h = body->h;
    pixels->resize(static_cast<std::size_t>(body->w) * body->h);
    for (int y = 0; y < body->h; ++y) {
        // Surface rows lie pitch bytes apart, which can be more than four times the width, while
        // the output is packed without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(body->pixels) + static_cast<long>(y) * body->pitch);
        for (int x = 0; x < body->w; ++x) {
            (*pixels)[static_cast<std::size_t>(y) * body->w + x] = compositor::Premultiply(row[x]);
        }
    }
    SDL_FreeSurface(body);
    return true;
}

// The one advance shared by all characters from space to '~', or 0 if the face is not open, has an
// outline or is not fixed-width. With a space of 8 and a '!' of 4, the second pass returns 0.
int AsciiAdvance(int face) {
    const Font* font = FaceOf(face);
    int common = 0;
    for (char ch = ' '; font && !font->edge && ch <= '~'; ++ch) {
        int advance = 0;
        if (TTF_GlyphMetrics32(font->body, static_cast<Uint32>(ch), nullptr, nullptr, nullptr,
                               nullptr, &advance) != 0 ||
            advance <= 0 || (common != 0 && advance != common)) {
            return 0;
        }
        common = advance;
    }
    return common;
}

bool Cp932ToUtf8(const char* text, std::string* utf8) {
    FontState& f = F();
    if (f.cp932 == reinterpret_cast<iconv_t>(-1)) {
        f.cp932 = iconv_open("UTF-8", "CP932");
        if (f.cp932 == reinterpret_cast<iconv_t>(-1)) return false;
    }
    // The converter is shared by all calls, so state left by an earlier text is cleared first.
    iconv(f.cp932, nullptr, nullptr, nullptr, nullptr);
    size_t in_left = std::strlen(text);
    // Three bytes of room per input byte, enough for a half-width kana, which is one byte in CP932
    // and three in UTF-8. Two input bytes get 10, one of them held back for the terminator.
    utf8->resize(in_left * 3 + 4);
    char* in = const_cast<char*>(text);
    char* out = utf8->data();
    size_t out_left = utf8->size() - 1;
    while (in_left > 0) {
        // On an error iconv has already written what came before and leaves `in` at the offending
        // byte, so the loop can carry on from there. A lead byte cut off at the end also becomes
        // '?'.
        if (iconv(f.cp932, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) break;
        // A byte that is no character: shown as '?' and skipped.
        if (out_left == 0) break;
        *out++ = '?';
        --out_left;
        ++in;
        --in_left;
    }
    *out = '\0';
    utf8->resize(static_cast<std::size_t>(out - utf8->data()));
    return true;
}

}  // namespace backend
