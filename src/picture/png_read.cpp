/*
 * Decodes a PNG held in memory into 32-bit ARGB pixels, returning nullptr on success or a constant
 * string saying what is wrong. ReadPng hands the work to ReadPngInto, which walks the chunks in
 * file order, checks each CRC, and lets the header, palette and transparency chunks fill the
 * Header, Palette and Key that the later steps read. The IDAT contents are joined into one zlib
 * stream and unpacked to filtered rows. These are unfiltered in place, checked against the palette
 * where there is one, and only then expanded to pixels, so the order of those steps matters.
 */
#include "picture/png_read.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "picture/inflate.h"

namespace picture {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A chunk longer than this is damaged (PNG's own limit is 2^31 - 1).
constexpr std::uint32_t kMaxChunk = 0x7FFFFFFFu;

// The values are those of the colour byte in IHDR, so Header::colour can hold the raw byte and be
// compared with them directly.
enum ColourType : std::uint8_t {
    kGrey = 0,
    kRgb = 2,
    kPalette = 3,
    kGreyAlpha = 4,
    kRgba = 6,
};

// Reads four bytes, most significant first; the caller makes sure they are there. Each byte is
// widened before its shift, since a top byte of 0x80 or more shifted as an int would reach the
// sign bit.
std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Entry n is what byte n leaves after eight single-bit steps of the reflected CRC-32, low bit
// first. Crc32 can then take a whole byte with one lookup.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

struct Header {
    std::uint32_t width = 0, height = 0;
    int depth = 0;
    int colour = 0;
    int channels = 0;  // samples a pixel
    // Packed bytes of one row without its filter byte, so rows in the unpacked data lie row_bytes
    // + 1 apart.
    std::size_t row_bytes = 0;
    int pixel_bytes = 0;  // the filters' step back: bytes of a whole pixel, at least 1
};

// Checks the 13 bytes of IHDR and works out the row layout from them. The length is tested before
// any byte is read, and `h` is filled along the way, so it is usable only when nullptr comes back.
const char* ReadHeader(const std::uint8_t* data, std::uint32_t length, const PngLimits& limits,
                       Header* h) {
    if (length != 13) return "an IHDR chunk of the wrong length";
    h->width = Be32(data);
    h->height = Be32(data + 4);
    h->depth = data[8];
    h->colour = data[9];
    if (h->width == 0 || h->height == 0) return "a picture with no pixels";
    // This also keeps both sides within an int, which the casts at the end of ReadPngInto rely on.
    if (h->width > kMaxChunk || h->height > kMaxChunk) return "a damaged picture size";
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the pixel
    // limit.
    if (h->width > limits.max_side || h->height > limits.max_side ||
        std::uint64_t{h->width} * h->height > limits.max_pixels) {
        return "a picture larger than the size limit";
    }
    if (data[10] != 0) return "an unknown compression method";
    if (data[11] != 0) return "an unknown filter method";
    if (data[12] == 1) return "an interlaced picture (not read)";
    if (data[12] != 0) return "an unknown interlace method";
    const int d = h->depth;
    switch (h->colour) {
        case kGrey:
            if (d == 16) return "16-bit grey (not read)";
            if (d != 1 && d != 2 && d != 4 && d != 8) return "a bit depth grey does not have";
            h->channels = 1;
            break;
        case kPalette:
            if (d != 1 && d != 2 && d != 4 && d != 8) return "a bit depth palettes do not have";
            h->channels = 1;
            break;
        case kRgb:
        case kGreyAlpha:
        case kRgba:
            if (d == 16) return "16-bit channels (not read)";
            if (d != 8) return "a bit depth this colour type does not have";
            h->channels = h->colour == kRgb ? 3 : h->colour == kGreyAlpha ? 2 : 4;
            break;
        default:
            return "an unknown colour type";
    }
    // Rounded up to whole bytes, as each row starts on a new byte: 10 pixels of 1-bit grey are 10
    // bits, (10 + 7) / 8 = 2 bytes.
    h->row_bytes = (std::size_t{h->width} * h->channels * d + 7) / 8;
    // RGBA gives 4 * 8 / 8 = 4; 1-bit grey gives 1 / 8 = 0, raised to 1 so that the filters step
    // back a byte.
    h->pixel_bytes = std::max(1, h->channels * d / 8);
    return nullptr;
}

// Returns whichever of left (a), above (b) and above-left (c) is nearest to a + b - c. With 100,
// 50 and 60 the estimate is 90, the gaps are 10, 40 and 30, and a wins. Ties go to a, then b; that
// order is part of the format, and changing it would corrupt pictures.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes each row's filter in place; rows are 1 + row_bytes long, the filter
// byte first. `prior` is the row above after filtering, zeros for the first.
const char* Unfilter(std::vector<std::uint8_t>& raw, const Header& h) {
    const std::size_t n = h.row_bytes;
    const std::size_t bpp = static_cast<std::size_t>(h.pixel_bytes);
    // Stands in for the row above the first, so the filters that look up need no special case for
    // y = 0.
    const std::vector<std::uint8_t> zeros(n, 0);
    const std::uint8_t* prior = zeros.data();
    for (std::uint32_t y = 0; y < h.height; ++y) {
        std::uint8_t* row = raw.data() + y * (n + 1);
        const std::uint8_t filter = row[0];
        std::uint8_t* cur = row + 1;
        switch (filter) {
            case 0:
                break;
            case 1:
                // Runs left to right because each byte builds on one already restored. The first
                // pixel has nothing to its left and stays as it is. Sums wrap modulo 256, as the
                // filter requires: 200 + 100 gives 44.
                for (std::size_t i = bpp; i < n; ++i) cur[i] = cur[i] + cur[i - bpp];
                break;
            case 2:
                for (std::size_t i = 0; i < n; ++i) cur[i] = cur[i] + prior[i];
                break;
            case 3:
                for (std::size_t i = 0; i < n; ++i) {
                    // The sum of the two neighbours is halved as an int, so it can reach 510
                    // without losing its top bit; only the final result wraps to a byte.
                    const int left = i >= bpp ? cur[i - bpp] : 0;
                    cur[i] = static_cast<std::uint8_t>(cur[i] + ((left + prior[i]) >> 1));
                }
                break;
            case 4:
                for (std::size_t i = 0; i < n; ++i) {
                    const int left = i >= bpp ? cur[i - bpp] : 0;
                    const int up_left = i >= bpp ? prior[i - bpp] : 0;
                    cur[i] = static_cast<std::uint8_t>(cur[i] + Paeth(left, prior[i], up_left));
                }
                break;
            default:
                return "an unknown row filter";
        }
        // Points into `raw` itself: the next row's filter needs this row's restored bytes, so rows
        // must be done from top to bottom.
        prior = cur;
    }
    return nullptr;
}

struct Palette {
    std::array<std::uint32_t, 256> argb{};
    // 0 until a PLTE chunk has been read; the chunk checks use that to tell whether there is a
    // palette.
    int size = 0;
};

// Colour key of grey or RGB pictures (tRNS), in the picture's own samples.
struct Key {
    bool on = false;
    std::uint16_t grey = 0, r = 0, g = 0, b = 0;
};

// The sample at index `i` of a row of `depth`-bit samples.
unsigned Sample(const std::uint8_t* row, std::size_t i, int depth) {
    if (depth == 8) return row[i];
    const std::size_t bit = i * static_cast<std::size_t>(depth);
    const unsigned byte = row[bit / 8];
    // The leftmost sample sits in a byte's highest bits. At depth 2, sample 1 starts at bit 2, so
    // the shift is 8 - 2 - 2 = 4. Depths 1, 2 and 4 divide 8, so no sample straddles two bytes.
    const int shift = 8 - depth - static_cast<int>(bit % 8);
    return (byte >> shift) & ((1u << depth) - 1);
}

std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// Turns unfiltered rows into width x height ARGB values at `out`, which must already have room for
// them.
void Expand(const std::vector<std::uint8_t>& raw, const Header& h, const Palette& palette,
            const Key& key, std::uint32_t* out) {
    const std::size_t n = h.row_bytes;
    // The division is exact at each depth: 255, 85, 17 and 1 for 1, 2, 4 and 8 bits. A 2-bit
    // sample of 2 becomes 170, and the largest sample becomes 255.
    const unsigned scale = 255u / ((1u << h.depth) - 1);  // 1-, 2- and 4-bit grey to 8 bits
    for (std::uint32_t y = 0; y < h.height; ++y) {
        const std::uint8_t* row = raw.data() + y * (n + 1) + 1;
        std::uint32_t* to = out + std::size_t{y} * h.width;
        for (std::uint32_t x = 0; x < h.width; ++x) {
            switch (h.colour) {
                case kGrey: {
                    const unsigned s = Sample(row, x, h.depth);
                    const unsigned v = s * scale;
                    // The key is compared with the sample before scaling, since it is kept in the
                    // picture's own range.
                    to[x] = Argb(key.on && s == key.grey ? 0 : 255, v, v, v);
                    break;
                }
                case kPalette: {
                    const unsigned s = Sample(row, x, h.depth);
                    // The table has 256 entries, so a sample of up to 8 bits stays inside it
                    // whatever the palette's size.
                    to[x] = palette.argb[s];  // entries past the palette are checked below
                    break;
                }
                case kRgb: {
                    const std::uint8_t* p = row + 3 * x;
                    const bool clear = key.on && p[0] == key.r && p[1] == key.g && p[2] == key.b;
                    to[x] = Argb(clear ? 0 : 255, p[0], p[1], p[2]);
                    break;
                }
                case kGreyAlpha: {
                    const std::uint8_t* p = row + 2 * x;
                    to[x] = Argb(p[1], p[0], p[0], p[0]);
                    break;
                }
                default: {
                    const std::uint8_t* p = row + 4 * x;
                    to[x] = Argb(p[3], p[0], p[1], p[2]);
                    break;
                }
            }
        }
    }
}

// A palette picture's samples all name an entry of its palette.
bool IndicesInPalette(const std::vector<std::uint8_t>& raw, const Header& h, int size) {
    // An 8-bit sample cannot exceed 255, so a full palette needs no scan.
    if (size == 256 && h.depth == 8) return true;
    for (std::uint32_t y = 0; y < h.height; ++y) {
        const std::uint8_t* row = raw.data() + y * (h.row_bytes + 1) + 1;
        // Stops at the width, so the padding bits at the end of a row are not judged.
        for (std::uint32_t x = 0; x < h.width; ++x) {
            if (Sample(row, x, h.depth) >= static_cast<unsigned>(size)) return false;
        }
    }
    return true;
}

// Palette pictures get an alpha for each entry, grey and RGB ones a single colour to make clear.
// It needs the header, and for palette pictures the PLTE chunk, to have been read already.
const char* ReadTransparency(const std::uint8_t* data, std::uint32_t length, const Header& h,
                             Palette* palette, Key* key) {
    if (h.colour == kPalette) {
        if (palette->size == 0) return "a tRNS chunk before the palette";
        if (length > static_cast<std::uint32_t>(palette->size)) return "a tRNS chunk too long";
        // The chunk may be shorter than the palette; the remaining entries keep the alpha of 255
        // that PLTE gave them.
        for (std::uint32_t i = 0; i < length; ++i) {
            palette->argb[i] = (palette->argb[i] & 0xFFFFFFu) | std::uint32_t{data[i]} << 24;
        }
        return nullptr;
    }
    // Samples are sent as 16 bits, of which only the picture's depth counts.
    const unsigned max = (1u << h.depth) - 1;
    if (h.colour == kGrey) {
        if (length != 2) return "a tRNS chunk of the wrong length";
        key->grey = static_cast<std::uint16_t>((data[0] << 8 | data[1]) & max);
        // A value above the depth's maximum leaves the key off. For 4-bit grey, 19 is over 15, so
        // although its low bits are stored as 3, samples of 3 stay opaque.
        key->on = (data[0] << 8 | data[1]) <= static_cast<int>(max);
        return nullptr;
    }
    if (h.colour == kRgb) {
        if (length != 6) return "a tRNS chunk of the wrong length";
        const unsigned r = data[0] << 8 | data[1], g = data[2] << 8 | data[3],
                       b = data[4] << 8 | data[5];
        key->on = r <= max && g <= max && b <= max;
        key->r = static_cast<std::uint16_t>(r);
        key->g = static_cast<std::uint16_t>(g);
        key->b = static_cast<std::uint16_t>(b);
        return nullptr;
    }
    return "a tRNS chunk in a picture with alpha";
}

const char* ReadPngInto(std::span<const std::uint8_t> file, PngPicture* out,
                        const PngLimits& limits) {
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
        return "not a PNG file (no signature)";
    }
    Header h;
    Palette palette;
    Key key;
    bool have_header = false, seen_data = false, data_done = false, seen_end = false;
    std::vector<std::uint8_t> packed;  // IDAT contents joined
    std::size_t at = 8;
    while (!seen_end) {
        // A chunk takes at least 12 bytes: length, name and CRC, 4 each. `at` never passes the
        // file's size, so the subtraction cannot wrap.
        if (file.size() - at < 12) return "the file is cut short";
        const std::uint32_t length = Be32(file.data() + at);
        if (length > kMaxChunk) return "a chunk of a damaged length";
        // Compares with what remains instead of adding `length` to a position, so a huge length
        // cannot overflow the test.
        if (file.size() - at - 12 < length) return "the file is cut short inside a chunk";
        const std::uint8_t* type = file.data() + at + 4;
        const std::uint8_t* data = type + 4;
        // The CRC covers the name and the data but not the length field.
        const std::uint32_t crc = Crc32({type, length + std::size_t{4}});
        if (crc != Be32(data + length)) return "a chunk with a wrong CRC";
        at += 12 + std::size_t{length};
        for (int i = 0; i < 4; ++i) {
            // Clearing bit 0x20 folds lower case to upper, so one range test accepts both.
            const std::uint8_t c = type[i] & ~0x20;
            if (c < 'A' || c > 'Z') return "a chunk with a damaged name";
        }
        // Bit 0x20 of the first letter marks a chunk that a reader may skip; an unknown one
        // without it ends the read with an error.
        const bool critical = (type[0] & 0x20) == 0;
        if (!have_header) {
            if (std::memcmp(type, "IHDR", 4) != 0) return "no IHDR chunk first";
            if (const char* why = ReadHeader(data, length, limits, &h)) return why;
            have_header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (data_done) return "IDAT chunks that are not together";
            if (h.colour == kPalette && palette.size == 0) return "a palette picture with no PLTE";
            seen_data = true;
            // The zlib stream may be split between IDAT chunks at any byte, so it is unpacked only
            // once all the pieces are joined.
            packed.insert(packed.end(), data, data + length);
        } else {
            // Any other chunk after the first IDAT closes the run, and a later IDAT is then
            // refused.
            if (seen_data) data_done = true;
            if (std::memcmp(type, "IEND", 4) == 0) {
                seen_end = true;
            } else if (std::memcmp(type, "PLTE", 4) == 0) {
                if (seen_data || palette.size) return "a PLTE chunk out of place";
                if (length % 3 != 0 || length == 0 || length > 768) {
                    return "a PLTE chunk of the wrong length";
                }
                palette.size = static_cast<int>(length / 3);
                for (int i = 0; i < palette.size; ++i) {
                    palette.argb[i] = Argb(255, data[3 * i], data[3 * i + 1], data[3 * i + 2]);
                }
            } else if (std::memcmp(type, "tRNS", 4) == 0) {
                if (seen_data) return "a tRNS chunk after the picture data";
                if (const char* why = ReadTransparency(data, length, h, &palette, &key)) {
                    return why;
                }
            } else if (critical) {
                // A second IHDR ends here too, as only the first chunk is read as a header.
                return "an unknown critical chunk";
            }
        }
    }
    if (!seen_data) return "no IDAT chunk";
    // Each row brings its filter byte: a 3 x 2 RGB picture needs 2 * (9 + 1) = 20 bytes.
    const std::uint64_t raw_size = std::uint64_t{h.height} * (h.row_bytes + 1);
    if (raw_size > MaxInflatedSize(packed.size())) return "picture data too short for the picture";
    std::vector<std::uint8_t> raw;
    if (const char* why = ZlibInflate(packed, static_cast<std::size_t>(raw_size), &raw)) {
        return why;
    }
    if (const char* why = Unfilter(raw, h)) return why;
    // Samples mean nothing until the filters are undone, so this comes after Unfilter, and before
    // Expand looks the colours up.
    if (h.colour == kPalette && !IndicesInPalette(raw, h, palette.size)) {
        return "a pixel past the end of the palette";
    }
    // `out` is first touched here, once every check has passed.
    out->width = static_cast<int>(h.width);
    out->height = static_cast<int>(h.height);
    out->argb.resize(std::size_t{h.width} * h.height);
    Expand(raw, h, palette, key, out->argb.data());
    return nullptr;
}

}  // namespace

// The inversions at the start and end cancel between calls, so passing an earlier result as `crc`
// continues that sum over more bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// On failure the picture is emptied, so a caller reusing `out` is not left with an earlier one.
const char* ReadPng(std::span<const std::uint8_t> file, PngPicture* out, PngLimits limits) {
    const char* why = ReadPngInto(file, out, limits);
    if (why) *out = PngPicture{};
    return why;
}

}  // namespace picture
