/*
 * Renders the characters the game may draw, in each of its fonts, through SDL_ttf and packs them
 * with a code page 932 decoding table into one zlib-compressed file. WriteGlyphAtlas gathers the
 * character set, then WriteFont finds and opens a face for each font and lets FontWriter produce
 * the glyph records. Records and alpha pixels go into separate buffers, and the pixel buffer is
 * shared by all fonts, so offsets in the records count from its start. Each glyph's size and
 * advance are checked against a layout computed here, and a mismatch ends the run before the
 * output file is touched.
 */
#include "glyph_atlas_gen.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "assets/font_list.h"
#include "platform/sdl/font_match.h"

namespace art {
namespace {

namespace fs = std::filesystem;

// What the atlas is checked against: the platform's faces tried when the
// asked-for one is missing, in its order (src/platform/text.cpp).
constexpr const char* kFallbackFaces[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP",
                                          "IPAexGothic", "VL PGothic"};
// Outline width in pixels. The edge font's outline, the box computed for it and the value in the
// font header all use it, so they have to stay equal.
constexpr int kEdgeSize = 1;

// Growing output buffer whose integers are little-endian whatever the host's byte order.
class Bytes {
public:
    // Appends the low n bytes of v, lowest first: U(0x1234, 2) adds 34 12. Higher bits are dropped
    // without notice, and n may be at most 4 because a 32-bit value cannot be shifted by 32.
    void U(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes;
};

// ---- the characters ---------------------------------------------------------------

void AddUtf8(const std::string& s, std::set<char32_t>& out) {
    // Works on complete, valid UTF-8: the lead byte alone decides the length, and continuation
    // bytes are not checked.
    for (std::size_t i = 0; i < s.size();) {
        const unsigned c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        if (i + static_cast<std::size_t>(extra) >= s.size()) break;  // cut inside a character
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. E3 81 82 starts as 3, becomes 0xC1 and ends as U+3042.
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) code = code << 6 | (s[i + k] & 0x3F);
        // Line breaks, tabs and other control characters of the scanned files need no glyph.
        if (code >= 0x20 && code != 0x7F) out.insert(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

// Takes every character of the matching files, code and comments included, so the set may exceed
// what is displayed but needs no parsing of strings. An empty or missing directory adds nothing
// and is not an error.
void AddFilesUnder(const fs::path& dir, std::set<char32_t>& out) {
    if (dir.empty() || !fs::is_directory(dir)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".csv")) {
            files.push_back(e.path());
        }
    }
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        AddUtf8(std::string(std::istreambuf_iterator<char>(in), {}), out);
    }
}

// Every character of code page 932 as the host's iconv converts it: single
// bytes, and lead-trail pairs that convert whole into one character.
bool Cp932Table(std::vector<std::pair<std::uint16_t, char32_t>>* table) {
    // Naming the byte order keeps iconv from putting a byte order mark before the character, which
    // would break the four-byte test below.
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "assetgen: iconv has no CP932\n");
        return false;
    }
    auto convert = [&](const unsigned char* in, std::size_t n, char32_t* code) {
        // Returns the converter to its initial state, so a failed attempt cannot affect the next
        // one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* src = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
        std::size_t left = n;
        unsigned char out[16];
        char* dst = reinterpret_cast<char*>(out);
        std::size_t room = sizeof out;
        // Success means all input was used and exactly one UTF-32 unit came out. A lone lead byte
        // fails as incomplete, and two bytes that convert to two characters give 8 bytes and are
        // refused; the 16-byte buffer has room for that case.
        if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0 ||
            sizeof out - room != 4) {
            return false;
        }
        *code = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
        return true;
    };
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned char in[1] = {static_cast<unsigned char>(b)};
        char32_t code;
        if (convert(in, 1, &code)) table->push_back({static_cast<std::uint16_t>(b), code});
    }
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        // Pairs already in the table cannot match here: their codes are at least 0x8000, while
        // lead stays below 0x100.
        if (std::any_of(table->begin(), table->end(),
                        [&](const auto& e) { return e.first == lead; }))
            continue;  // a character of its own, never a lead byte
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            const unsigned char in[2] = {static_cast<unsigned char>(lead),
                                         static_cast<unsigned char>(trail)};
            char32_t code;
            if (convert(in, 2, &code)) {
                // The lead byte goes in the high half: 82 A0 is stored as 0x82A0, with U+3042 as
                // its character.
                table->push_back({static_cast<std::uint16_t>(lead << 8 | trail), code});
            }
        }
    }
    iconv_close(cd);
    std::sort(table->begin(), table->end());
    return true;
}

// ---- the faces, found as the platform finds them -------------------------------------

bool ResolveFace(const char* face, std::string* file, int* index) {
    // A null or empty name goes straight to the fallbacks. The first match wins, so the order of
    // kFallbackFaces decides which face is drawn.
    if (face && *face && MatchJapaneseFace(face, true, file, index)) return true;
    for (const char* fallback : kFallbackFaces) {
        if (MatchJapaneseFace(fallback, true, file, index)) return true;
    }
    // Last resort: a request with no name at all.
    return MatchJapaneseFace(nullptr, false, file, index);
}

// ---- glyphs ---------------------------------------------------------------------------

struct Image {
    // One cropped bitmap. dx and dy place its top left corner relative to the pen's start and the
    // top of the line, so both can be negative; offset is its first byte in the shared pixel
    // buffer. All zero means there is nothing to draw.
    int dx = 0, dy = 0, w = 0, h = 0;
    std::uint32_t offset = 0;
};

// Measured on the body font, also when the edge is rendered. top is the height above the baseline,
// so the glyph's first row lies at ascent - top in the line.
struct Metrics {
    int advance = 0, left = 0, top = 0, width = 0, rows = 0;
};

// Inverse of AddUtf8 for one character: U+3042 gives E3 81 82. SDL_ttf's text calls take strings,
// hence the round trip.
std::string Utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Borrows both fonts and the pixel buffer, which must outlive it; WriteFont closes the fonts. The
// edge font is null for a face drawn without an outline.
class FontWriter {
public:
    FontWriter(TTF_Font* body, TTF_Font* edge, std::vector<std::uint8_t>* bitmaps)
        : body_(body), edge_(edge), bitmaps_(bitmaps) {
        ascent_ = TTF_FontAscent(body);
        height_ = TTF_FontHeight(body);
    }
    int Ascent() const { return ascent_; }
    int Height() const { return height_; }

    // The glyph of `c` as a record; false when SDL_ttf cannot render it or
    // its line is not the size the atlas's layout makes it.
    bool Glyph(char32_t c, Bytes& out) {
        Metrics m;
        int minx, maxx, miny, maxy;
        if (TTF_GlyphMetrics32(body_, c, &minx, &maxx, &miny, &maxy, &m.advance) != 0) return false;
        m.left = minx;
        m.width = maxx - minx;
        m.top = maxy;
        m.rows = maxy - miny;
        const std::string text = Utf8Of(c);
        // Without an edge font the edge image stays all zero but is still written, so each record
        // has the same 38 bytes: 14 for the code and metrics, 12 for each image.
        Image body, edge;
        if (!Render(body_, 0, m, text, &body)) return false;
        if (edge_ && !Render(edge_, kEdgeSize, m, text, &edge)) return false;
        if (!AdvanceAgrees(m, text)) return false;
        // Nothing is written until all checks have passed, so a refused glyph leaves no partial
        // record in out. Its pixels may already be in the shared buffer, but a refusal fails the
        // whole run.
        out.U(c, 4);
        out.U(static_cast<std::uint16_t>(m.advance), 2);
        // Negative values keep their low 16 bits: -1 is written as FF FF, which is -1 again when
        // read as a signed 16-bit number.
        out.U(static_cast<std::uint16_t>(m.left), 2);
        out.U(static_cast<std::uint16_t>(m.top), 2);
        out.U(static_cast<std::uint16_t>(m.width), 2);
        out.U(static_cast<std::uint16_t>(m.rows), 2);
        for (const Image* im : {&body, &edge}) {
            out.U(static_cast<std::uint16_t>(im->dx), 2);
            out.U(static_cast<std::uint16_t>(im->dy), 2);
            out.U(static_cast<std::uint16_t>(im->w), 2);
            out.U(static_cast<std::uint16_t>(im->h), 2);
            out.U(im->offset, 4);
        }
        return true;
    }

private:
    // The line box of a line of this one glyph, as SDL_ttf makes it.
    void Box(const Metrics& m, int outline, int* w, int* h, int* xstart, int* ystart) const {
        // The box spans the pen's start, the ink and the advance. With left -1, width 10 and
        // advance 9 it runs from -1 to 9: 10 wide with the pen at column 1, or 12 wide with the
        // pen at column 2 once an outline of 1 is added. An empty width stays 0 despite the
        // outline, which Render relies on.
        const int minx = std::min(0, m.left), maxx = std::max({0, m.left + m.width, m.advance});
        const int miny = std::min(0, ascent_ - m.top);
        const int maxy = std::max(height_, ascent_ - m.top + m.rows);
        *w = maxx - minx == 0 ? 0 : maxx - minx + 2 * outline;
        *h = maxy - miny + 2 * outline;
        *xstart = -minx + outline;
        *ystart = -miny + outline;
    }

    // Draws the glyph, compares the surface with Box's prediction and appends only the inked
    // rectangle's alpha to the shared buffer. The image is left untouched when no pixel is inked,
    // as for a space.
    bool Render(TTF_Font* font, int outline, const Metrics& m, const std::string& text,
                Image* image) {
        int w, h, xstart, ystart;
        Box(m, outline, &w, &h, &xstart, &ystart);
        if (w == 0) return true;  // nothing to draw; a line of it alone fails in SDL_ttf too
        SDL_Surface* raw =
            TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!raw) return false;
        // In this format the alpha is the top byte of each 32-bit pixel, which the lambda below
        // depends on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) return false;
        bool ok = s->w == w && s->h == h;
        // A mismatch does not return at once: the surface still has to be freed, and ok being
        // false skips the scan and the copy.
        if (!ok) {
            std::fprintf(stderr, "assetgen: U+%04X renders %dx%d, the layout makes it %dx%d\n",
                         static_cast<unsigned>(Utf8Code(text)), s->w, s->h, w, h);
        }
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast to pixels.
        auto alpha = [&](int x, int y) {
            return static_cast<std::uint8_t>(
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                       y * s->pitch)[x] >>
                24);
        };
        // The bounds start inside out, so x1 > x0 holds only if some pixel had alpha. x1 and y1
        // are exclusive.
        int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
        for (int y = 0; ok && y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                if (alpha(x, y)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
                }
            }
        }
        if (ok && x1 > x0) {
            // Measured from the pen rather than the surface's corner, so body and edge line up
            // although their surfaces differ in size. An edge starting at column 1 with the pen at
            // column 2 gets dx = -1.
            image->dx = x0 - xstart;
            image->dy = y0 - ystart;
            image->w = x1 - x0;
            image->h = y1 - y0;
            // Taken before the pixels are added. Rows follow without padding, so the image fills
            // exactly w * h bytes from here.
            image->offset = static_cast<std::uint32_t>(bitmaps_->size());
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) bitmaps_->push_back(alpha(x, y));
            }
        }
        SDL_FreeSurface(s);
        return ok;
    }

    // The layout steps the pen by TTF_GlyphMetrics32's advance, SDL_ttf by
    // HarfBuzz's: a line of the glyph twice must be as wide either way.
    bool AdvanceAgrees(const Metrics& m, const std::string& text) const {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(body_, (text + text).c_str(), &w, &h) != 0) return false;
        const int minx = std::min(0, m.left);
        // The second glyph's ink ends one advance further on. With left -1, width 10 and advance 9
        // both candidates are 18, and the expected width is 18 + 1 = 19.
        const int maxx = std::max({0, m.left + m.width + m.advance, 2 * m.advance});
        if (w == maxx - minx) return true;
        std::fprintf(stderr, "assetgen: U+%04X twice is %d wide, the layout makes it %d\n",
                     static_cast<unsigned>(Utf8Code(text)), w, maxx - minx);
        return false;
    }

    // Turns a one-character string back into its code for the messages; gives 0 if AddUtf8 keeps
    // nothing.
    static char32_t Utf8Code(const std::string& s) {
        std::set<char32_t> one;
        AddUtf8(s, one);
        return one.empty() ? 0 : *one.begin();
    }

    TTF_Font* body_;
    TTF_Font* edge_;
    std::vector<std::uint8_t>* bitmaps_;
    int ascent_ = 0, height_ = 0;
};

// Appends one font to out: header, glyph count, replacement record, then the characters' records.
// A glyph that fails does not stop the loop, so one run reports all the bad ones, but the result
// is then false.
bool WriteFont(const GameFont& game_font, const std::set<char32_t>& characters, Bytes& out,
               std::vector<std::uint8_t>& bitmaps, int* glyph_total) {
    if (game_font.type != FONT_ANTIALIAS && game_font.type != FONT_ANTIALIAS_EDGE) {
        std::fprintf(stderr, "assetgen: %s: the atlas holds anti-aliased fonts only\n",
                     game_font.face);
        return false;
    }
    std::string file;
    int index = 0;
    if (!ResolveFace(game_font.face, &file, &index)) {
        std::fprintf(stderr, "assetgen: no face for %s\n", game_font.face);
        return false;
    }
    // Weights collapse to two styles: 7 and above is bold, anything lower normal.
    const int style = game_font.thickness >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    TTF_Font* body = TTF_OpenFontIndex(file.c_str(), game_font.size, index);
    // The outline is a property of the open font, so body and edge need a handle each on the same
    // face.
    TTF_Font* edge = game_font.type == FONT_ANTIALIAS_EDGE
                         ? TTF_OpenFontIndex(file.c_str(), game_font.size, index)
                         : nullptr;
    if (!body || (game_font.type == FONT_ANTIALIAS_EDGE && !edge)) {
        std::fprintf(stderr, "assetgen: cannot open %s\n", file.c_str());
        if (body) TTF_CloseFont(body);
        if (edge) TTF_CloseFont(edge);
        return false;
    }
    TTF_SetFontStyle(body, style);
    if (edge) {
        TTF_SetFontStyle(edge, style);
        TTF_SetFontOutline(edge, kEdgeSize);
    }
    FontWriter writer(body, edge, &bitmaps);
    // The name is stored with a one-byte length and no terminator, so it can be at most 255 bytes
    // long. Ten bytes of fixed fields follow it, then the count.
    const std::size_t face_bytes = std::strlen(game_font.face);
    out.U(static_cast<std::uint32_t>(face_bytes), 1);
    out.bytes.insert(out.bytes.end(), game_font.face, game_font.face + face_bytes);
    out.U(static_cast<std::uint32_t>(game_font.size), 2);
    out.U(static_cast<std::uint32_t>(game_font.thickness), 1);
    out.U(static_cast<std::uint32_t>(game_font.type), 1);
    out.U(edge ? kEdgeSize : 0, 1);
    out.U(0, 1);
    out.U(static_cast<std::uint16_t>(writer.Ascent()), 2);
    out.U(static_cast<std::uint16_t>(writer.Height()), 2);
    // The replacement: the face's glyph for a character it does not have,
    // the first private-use one it lacks.
    char32_t none = 0xE000;
    while (TTF_GlyphIsProvided32(body, none)) ++none;
    // Held apart because the count precedes it in the output and is known only after the loop.
    Bytes glyphs;
    bool ok = writer.Glyph(none, glyphs);
    std::uint32_t count = 0;
    Bytes records;
    // The set iterates in ascending order, so the records are sorted by code point.
    for (const char32_t c : characters) {
        if (!TTF_GlyphIsProvided32(body, c)) continue;  // drawn as the replacement, as SDL_ttf does
        if (!writer.Glyph(c, records)) {
            ok = false;
            continue;
        }
        ++count;
    }
    // The count leaves out the replacement, whose record comes directly after it: count + 1
    // records follow in all.
    out.U(count, 4);
    out.bytes.insert(out.bytes.end(), glyphs.bytes.begin(), glyphs.bytes.end());
    out.bytes.insert(out.bytes.end(), records.bytes.begin(), records.bytes.end());
    *glyph_total += static_cast<int>(count);
    TTF_CloseFont(body);
    if (edge) TTF_CloseFont(edge);
    if (!ok)
        std::fprintf(stderr, "assetgen: %s %d: glyphs that do not fit\n", game_font.face,
                     game_font.size);
    return ok;
}

}  // namespace

bool WriteGlyphAtlas(const std::string& out_file, const std::string& data_dir,
                     const std::string& text_dir) {
    std::vector<std::pair<std::uint16_t, char32_t>> cp932;
    if (!Cp932Table(&cp932)) return false;
    std::set<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7F; ++c) characters.insert(c);
    // What a byte that is no character decodes to (lettering/text_line.cpp):
    // a face that has a glyph for it draws that one, not its replacement.
    characters.insert(0xFFFD);
    // The same filter as in AddUtf8: the table keeps control codes, but they get no glyphs.
    for (const auto& [code, point] : cp932) {
        if (point >= 0x20 && point != 0x7F) characters.insert(point);
    }
    AddFilesUnder(data_dir, characters);
    AddFilesUnder(text_dir, characters);

    // The two report success in opposite ways: FcInit by a non-zero result, TTF_Init by zero.
    if (!FcInit() || TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: cannot start fontconfig or SDL_ttf\n");
        return false;
    }
    Bytes fonts;
    std::vector<std::uint8_t> bitmaps;
    int glyph_total = 0;
    bool ok = true;
    for (const GameFont& font : kGameFonts) {
        // Goes on after a failure so that the problems of all fonts show in one run.
        if (!WriteFont(font, characters, fonts, bitmaps, &glyph_total)) ok = false;
    }
    TTF_Quit();
    if (!ok) return false;

    // Order of the unpacked data: three counts (12 bytes), 6 bytes per code page entry, the fonts,
    // and last the pixels that the glyph offsets point into.
    Bytes body;
    body.U(static_cast<std::uint32_t>(std::size(kGameFonts)), 4);
    body.U(static_cast<std::uint32_t>(cp932.size()), 4);
    body.U(static_cast<std::uint32_t>(bitmaps.size()), 4);
    for (const auto& [code, point] : cp932) {
        body.U(code, 2);
        body.U(point, 4);
    }
    body.bytes.insert(body.bytes.end(), fonts.bytes.begin(), fonts.bytes.end());
    body.bytes.insert(body.bytes.end(), bitmaps.begin(), bitmaps.end());

    // compressBound gives the worst case to allocate; compress2 then replaces packed_size with the
    // size really used.
    uLongf packed_size = compressBound(static_cast<uLong>(body.bytes.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, body.bytes.data(),
                  static_cast<uLong>(body.bytes.size()), 9) != Z_OK) {
        return false;
    }
    Bytes file;
    const char magic[8] = {'Q', 'V', 'G', 'L', 'Y', 'P', 'H', '\0'};
    // The 24-byte header stays uncompressed, and its unpacked size tells a reader how much to
    // allocate before inflating.
    file.bytes.assign(magic, magic + 8);
    file.U(1, 4);  // the version
    file.U(static_cast<std::uint32_t>(body.bytes.size()), 4);
    file.U(static_cast<std::uint32_t>(packed_size), 4);
    file.U(0, 4);
    // The vector still has its worst-case length, so only the first packed_size bytes are copied.
    file.bytes.insert(file.bytes.end(), packed.begin(), packed.begin() + packed_size);
    std::error_code ec;
    // The error code is not examined: if the directory is missing afterwards, opening the file
    // fails and the stream test below reports it.
    fs::create_directories(fs::path(out_file).parent_path(), ec);
    std::ofstream out(out_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", out_file.c_str());
        return false;
    }
    std::printf(
        "glyph atlas: %zu characters asked for, %d glyphs in %zu fonts, %zu code page "
        "entries, %zu bytes of bitmaps, %zu bytes unpacked, %zu bytes in the file\n",
        characters.size(), glyph_total, std::size(kGameFonts), cp932.size(), bitmaps.size(),
        body.bytes.size(), file.bytes.size());
    return true;
}

}  // namespace art
