/*
 * Checks a packed atlas file and unpacks it into fonts, a code page table and one shared block of
 * coverage bytes. GlyphAtlas::Read tests the header and inflates the body, then ReadBody walks it
 * front to back with one Fields cursor, handing the cursor down from font to glyph to image. The
 * readers return nullptr or a constant reason, which is passed straight up. Image pointers are
 * filled in last, once the coverage bytes have their final place. The lookups rely on the
 * ascending order checked while reading.
 */
#include "lettering/glyph_atlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "picture/inflate.h"

namespace lettering {
namespace {

// The 8 magic bytes, the three 32-bit fields Read takes, and 4 more bytes it does not look at.
constexpr std::size_t kHeaderBytes = 24;
constexpr std::uint32_t kMaxFonts = 64;
constexpr int kMaxFontSize = 256;

// Reads little-endian fields off the front of the body; once a read would
// go past the end it fails and every later read gives 0.
class Fields {
public:
    explicit Fields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    std::size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }
    // Takes n bytes, at most 4, lowest first: 34 12 gives 0x1234. The test compares n with what is
    // left instead of adding to at_, so it cannot wrap.
    std::uint32_t U(int n) {
        if (!ok_ || bytes_.size() - at_ < static_cast<std::size_t>(n)) {
            ok_ = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint32_t{bytes_[at_ + i]} << (8 * i);
        at_ += static_cast<std::size_t>(n);
        return v;
    }
    // The 16 bits are reread as signed, so 0xFFFE gives -2.
    int S16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(U(2))); }
    // The result points into the body and copies nothing, so a caller that keeps the text must
    // copy it, as ReadFont does.
    std::string_view Text(std::size_t n) {
        if (!ok_ || bytes_.size() - at_ < n) {
            ok_ = false;
            return {};
        }
        const std::string_view s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }
    std::span<const std::uint8_t> Rest() const { return bytes_.subspan(ok_ ? at_ : bytes_.size()); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// An image whose coverage address is not known yet. The image pointer stays good because the
// vectors of fonts and glyphs get their full size before their elements are read.
struct PendingImage {
    GlyphImage* image;
    std::uint32_t offset;
};

// Fields read past the end come back as 0 and can pass here as a blank image, so the callers still
// have to ask the cursor whether it ran out.
const char* ReadImage(Fields& f, GlyphImage* image, std::uint32_t bitmap_bytes,
                      std::vector<PendingImage>& pending) {
    image->dx = f.S16();
    image->dy = f.S16();
    image->w = static_cast<int>(f.U(2));
    image->h = static_cast<int>(f.U(2));
    const std::uint32_t offset = f.U(4);
    if (image->w > kMaxGlyphSide || image->h > kMaxGlyphSide) return "a glyph bitmap too large";
    if (std::abs(image->dx) > 2 * kMaxGlyphSide || std::abs(image->dy) > 2 * kMaxGlyphSide) {
        return "a glyph bitmap placed too far away";
    }
    // With this rule a width of 0 alone marks a blank image.
    if ((image->w == 0) != (image->h == 0)) return "a glyph bitmap of no width or no height";
    const std::uint64_t size = std::uint64_t(image->w) * static_cast<std::uint64_t>(image->h);
    // The offset is tested first so that the subtraction cannot wrap. With 100 bitmap bytes and
    // offset 90, a 3 x 4 image needs 12 bytes, has 10, and is refused.
    if (offset > bitmap_bytes || size > bitmap_bytes - offset) {
        return "a glyph bitmap outside the bitmaps";
    }
    // A blank image is not queued, so its alpha stays null.
    if (size > 0) pending.push_back({image, offset});
    return nullptr;
}

const char* ReadGlyph(Fields& f, Glyph* g, bool edge, std::uint32_t bitmap_bytes,
                      std::vector<PendingImage>& pending) {
    g->code = f.U(4);
    g->advance = f.S16();
    g->left = f.S16();
    g->top = f.S16();
    g->width = static_cast<int>(f.U(2));
    g->rows = static_cast<int>(f.U(2));
    if (g->width > kMaxGlyphSide || g->rows > kMaxGlyphSide) return "a glyph box too large";
    if (g->advance < 0 || g->advance > kMaxGlyphSide) return "a glyph advance out of range";
    if (std::abs(g->left) > kMaxGlyphSide || std::abs(g->top) > kMaxGlyphSide) {
        return "a glyph box placed too far away";
    }
    if (const char* why = ReadImage(f, &g->body, bitmap_bytes, pending)) return why;
    if (const char* why = ReadImage(f, &g->edge, bitmap_bytes, pending)) return why;
    if (!edge && g->edge.w) return "an outline in a font without an edge";
    return nullptr;
}

// The size of a glyph record and a font's fixed fields, for bounding counts.
constexpr std::size_t kImageBytes = 12, kGlyphBytes = 14 + 2 * kImageBytes;

const char* ReadFont(Fields& f, AtlasFont* font, std::uint32_t bitmap_bytes,
                     std::vector<PendingImage>& pending) {
    const std::uint32_t face_bytes = f.U(1);
    font->face = std::string(f.Text(face_bytes));
    font->size = static_cast<int>(f.U(2));
    font->thickness = static_cast<int>(f.U(1));
    font->type = static_cast<int>(f.U(1));
    font->outline = static_cast<int>(f.U(1));
    // Skips one byte so that the fields after it are read from their right places.
    f.U(1);
    font->ascent = f.S16();
    font->height = f.S16();
    const std::uint32_t count = f.U(4);
    // Asked before the values are judged, so a file cut short is reported as such and not as a
    // font with no face name.
    if (!f.Ok()) return "the atlas ends inside a font";
    if (font->face.empty()) return "a font with no face name";
    if (font->size <= 0 || font->size > kMaxFontSize) return "a font size out of range";
    if (font->type != 2 && font->type != 3) return "a font type the atlas does not hold";
    if (font->outline != (font->type == 3 ? 1 : 0)) return "an outline that does not fit the type";
    if (font->height <= 0 || font->height > kMaxGlyphSide || font->ascent < 0 ||
        font->ascent > font->height) {
        return "a font height out of range";
    }
    const bool edge = font->outline > 0;
    if (const char* why = ReadGlyph(f, &font->replacement, edge, bitmap_bytes, pending)) return why;
    // Bounds the count before resize allocates for it; 380 bytes left allow at most 10 records of
    // 38 bytes.
    if (count > f.Left() / kGlyphBytes) return "more glyphs than the atlas holds";
    font->glyphs.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Glyph& g = font->glyphs[i];
        if (const char* why = ReadGlyph(f, &g, edge, bitmap_bytes, pending)) return why;
        // Strict order rules out duplicates too, and the binary search in Find depends on it.
        if (i > 0 && g.code <= font->glyphs[i - 1].code) return "glyphs out of order";
    }
    return f.Ok() ? nullptr : "the atlas ends inside a font";
}

const char* ReadBody(std::span<const std::uint8_t> body, std::vector<AtlasFont>& fonts,
                     std::vector<Cp932Entry>& cp932, std::vector<std::uint8_t>& bitmaps) {
    Fields f(body);
    const std::uint32_t font_count = f.U(4);
    const std::uint32_t cp932_count = f.U(4);
    const std::uint32_t bitmap_bytes = f.U(4);
    if (!f.Ok()) return "the atlas ends inside its counts";
    if (font_count == 0 || font_count > kMaxFonts) return "a count of fonts out of range";
    // An entry takes 6 bytes: a 2-byte code and a 4-byte code point.
    if (cp932_count > f.Left() / 6) return "more code page entries than the atlas holds";
    if (bitmap_bytes > f.Left()) return "more bitmap bytes than the atlas holds";
    cp932.resize(cp932_count);
    for (std::uint32_t i = 0; i < cp932_count; ++i) {
        cp932[i].code = static_cast<std::uint16_t>(f.U(2));
        cp932[i].code_point = f.U(4);
        if (i > 0 && cp932[i].code <= cp932[i - 1].code) return "code page entries out of order";
        if (cp932[i].code_point == 0 && cp932[i].code != 0) return "a code page entry of NUL";
        if (cp932[i].code_point > 0x10FFFF ||
            (cp932[i].code_point >= 0xD800 && cp932[i].code_point <= 0xDFFF)) {
            return "a code page entry that is no character";
        }
    }
    std::vector<PendingImage> pending;
    fonts.resize(font_count);
    for (AtlasFont& font : fonts) {
        if (const char* why = ReadFont(f, &font, bitmap_bytes, pending)) return why;
    }
    // After the last font exactly the coverage bytes must remain, neither fewer nor more.
    if (f.Left() != bitmap_bytes) return "bitmap bytes of the wrong size";
    const std::span<const std::uint8_t> rest = f.Rest();
    bitmaps.assign(rest.begin(), rest.end());
    // Must follow the assign above, which settles where the bytes live. Resizing the bitmaps later
    // would leave these pointers dangling.
    for (const PendingImage& p : pending) p.image->alpha = bitmaps.data() + p.offset;
    return nullptr;
}

}  // namespace

// Binary search for the first glyph not below the code, which is a hit only when it is equal.
const Glyph* AtlasFont::Find(char32_t code) const {
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                     [](const Glyph& g, char32_t c) { return g.code < c; });
    return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

// Advances of 8, 8 and 8 give 8, while 8, 8 and 16 give 0. An empty range, with first past last,
// also gives 0.
int AtlasFont::CommonAdvance(char32_t first, char32_t last) const {
    int common = 0;
    for (char32_t c = first; c <= last; ++c) {
        const Glyph* g = Find(c);
        // Here 0 in common means no advance has been seen yet, so a glyph that does not move the
        // pen counts as a failure.
        if (!g || g->advance <= 0 || (common != 0 && g->advance != common)) return 0;
        common = g->advance;
    }
    return common;
}

// Old contents are dropped before any check, so a failed call does not leave the previous atlas in
// place. Font and glyph pointers from before the call are no longer valid.
const char* GlyphAtlas::Read(std::span<const std::uint8_t> file) {
    fonts_.clear();
    cp932_.clear();
    bitmaps_.clear();
    if (file.size() < kHeaderBytes || std::memcmp(file.data(), kAtlasMagic, 8) != 0) {
        return "not a glyph atlas";
    }
    if (file.size() > kMaxAtlasBytes) return "an atlas file too large";
    Fields head(file.subspan(8, kHeaderBytes - 8));
    const std::uint32_t version = head.U(4);
    const std::uint32_t unpacked = head.U(4);
    const std::uint32_t packed = head.U(4);
    if (version != kAtlasVersion) return "an atlas of another version";
    if (unpacked > kMaxAtlasBytes) return "an atlas body too large";
    // The packed data must fill the rest of the file exactly, so extra bytes at the end are
    // refused as well as missing ones.
    if (packed != file.size() - kHeaderBytes) return "an atlas whose size is not its header's";
    std::vector<std::uint8_t> body;
    if (const char* why = picture::ZlibInflate(file.subspan(kHeaderBytes), unpacked, &body)) {
        return why;
    }
    const char* why = ReadBody(body, fonts_, cp932_, bitmaps_);
    // ReadBody fills the members as it goes, so a late error would otherwise leave half an atlas
    // behind.
    if (why) {
        fonts_.clear();
        cp932_.clear();
        bitmaps_.clear();
    }
    return why;
}

const AtlasFont* GlyphAtlas::FindFont(std::string_view face, int size, int thickness,
                                      int type) const {
    for (const AtlasFont& font : fonts_) {
        // Thickness counts only as below 7 or not: 3 finds a font stored with 5, but 6 does not
        // find one stored with 7. The first match in file order wins.
        if (font.face == face && font.size == size && (font.thickness >= 7) == (thickness >= 7) &&
            font.type == type) {
            return &font;
        }
    }
    return nullptr;
}

}  // namespace lettering
