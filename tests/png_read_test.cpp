// The game's own PNG reader and inflate: every picture the asset generator
// makes, and pictures of every colour type, depth, filter and block kind
// that libpng and zlib write, decode to the pixels libpng's reader gives
// (straight 0xAARRGGBB, as the platform loads them); damaged files, one
// fault each, are refused with their reason.
#include "picture/png_read.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "picture/inflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps the bytes unaltered. A path that cannot be opened gives an empty vector rather
// than an error, and ExpectSameAsLibpng then reports the file as one libpng refuses.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What the platform's libpng path gives for the file: BGRA bytes read as
// uint32 0xAARRGGBB. Empty when libpng refuses it.
std::vector<std::uint32_t> LibpngPixels(const Bytes& file, int* w, int* h) {
    // libpng's simplified API wants a zeroed png_image with its version filled in before the first
    // call; begin_read refuses the struct otherwise.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint32_t> pixels;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        // The format is set between the two read calls: begin_read has filled in the size and the
        // file's own format, and PNG_IMAGE_SIZE works from whatever format stands there. Asking
        // for BGRA also makes libpng turn palettes, greys and colour keys into 8-bit samples with
        // alpha.
        image.format = PNG_FORMAT_BGRA;
        std::vector<std::uint8_t> bgra(PNG_IMAGE_SIZE(image));
        // The null background and colour map go with a format that has alpha and no map; stride 0
        // means rows packed without gaps. Width and height are handed out only after this
        // succeeds, so a refused file leaves the caller's values alone.
        if (png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) {
            *w = static_cast<int>(image.width);
            *h = static_cast<int>(image.height);
            pixels.resize(bgra.size() / 4);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const std::uint8_t* p = &bgra[4 * i];
                // Built by shifts, so the result does not depend on the host's byte order: the
                // bytes 03 02 01 04 (blue, green, red, alpha) become 0x04010203.
                pixels[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                            std::uint32_t{p[1]} << 8 | p[0];
            }
        }
    }
    png_image_free(&image);
    return pixels;
}

// An ASSERT here returns from this helper only, so the calling loop carries on with its next
// picture. The size checks come before the pixel loop because that loop indexes both pictures by
// the length of libpng's.
void ExpectSameAsLibpng(const Bytes& file, const std::string& name) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> want = LibpngPixels(file, &w, &h);
    ASSERT_FALSE(want.empty()) << name << ": libpng refuses it";
    picture::PngPicture got;
    const char* why = picture::ReadPng(file, &got);
    ASSERT_EQ(why, nullptr) << name << ": " << why;
    ASSERT_EQ(got.width, w) << name;
    ASSERT_EQ(got.height, h) << name;
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        // The count goes up for each mismatch but the index is kept only when the count was still
        // 0: mismatches at pixels 5 and 9 leave differ at 2 and first at 5.
        if (got.argb[i] != want[i] && differ++ == 0) first = i;
    }
    EXPECT_EQ(differ, 0u) << name << ": first at pixel " << first << std::hex << ": 0x"
                          << got.argb[first] << " against 0x" << want[first];
}

// Runs over the pictures the build has generated, so they must be there first; if the folder is
// missing, the iterator throws and the test fails.
TEST(PngRead, EveryGeneratedPictureAsLibpngReadsIt) {
    const std::filesystem::path item = std::filesystem::path(QUORVEL_BUILD_DIR) / "item";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(item)) {
        if (entry.path().extension() != ".png") continue;
        ++count;
        ExpectSameAsLibpng(ReadFile(entry.path()), entry.path().string());
    }
    // Without this, a folder holding no PNG files would pass with nothing compared.
    EXPECT_GT(count, 0) << "no pictures in " << item;
}

// ---- pictures libpng writes ---------------------------------------------------

struct WriteCase {
    const char* name;
    int colour;  // PNG_COLOR_TYPE_*
    int depth;
    int filters;    // PNG_FILTER_* mask, or PNG_ALL_FILTERS
    int level;      // zlib level: 0 gives stored blocks
    int strategy;   // Z_DEFAULT_STRATEGY, Z_FIXED (fixed-Huffman blocks), Z_RLE, ...
    int trns;       // entries of a palette's tRNS, or 1 for a grey or RGB colour key
    int idat_size;  // bytes per IDAT chunk (libpng's buffer size)
};

// libpng calls this for each piece of the file as it is written; the io pointer is the vector that
// WritePng gave to png_set_write_fn, which has to outlive the write.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A w x h picture of random samples (half of them copies of the pixel to
// the left or above, so that every filter has runs to find).
Bytes WritePng(const WriteCase& c, int w, int h, unsigned seed) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so a failed write comes out as an
    // empty vector. That is what the callers' check for an empty file looks for.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, nullptr);
    png_set_IHDR(png, info, w, h, c.depth, c.colour, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, c.filters);
    png_set_compression_level(png, c.level);
    png_set_compression_strategy(png, c.strategy);
    // Set before any row is written, since the buffer's size decides where libpng splits the
    // stream: at 61 bytes even a small picture spans several IDAT chunks.
    png_set_compression_buffer_size(png, c.idat_size);
    std::mt19937 random(seed);
    // The highest sample value at this depth: 1 at 1 bit, 15 at 4 bits, 255 at 8.
    const int max = (1 << c.depth) - 1;
    std::vector<png_color> palette;
    if (c.colour == PNG_COLOR_TYPE_PALETTE) {
        // The palette gets every entry the depth can index (16 at 4 bits), so the random row bytes
        // below can never point past its end.
        for (int i = 0; i <= max; ++i) {
            palette.push_back(png_color{static_cast<png_byte>(random()),
                                        static_cast<png_byte>(random()),
                                        static_cast<png_byte>(random())});
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // tRNS may be shorter than the palette, and the entries it leaves out are opaque. With 200
        // alphas for 256 colours, entries 200 to 255 test that default.
        if (c.trns > 0) {
            std::vector<png_byte> alpha(static_cast<std::size_t>(c.trns));
            for (auto& a : alpha) a = static_cast<png_byte>(random());
            png_set_tRNS(png, info, alpha.data(), c.trns, nullptr);
        }
    } else if (c.trns > 0) {
        // One key serves both colour types: libpng takes the grey field for grey pictures (85 at 8
        // bits, 1 at 2 bits) and the other three for RGB. The values 7, 9, 11 are repeated in the
        // row filler below, so the two places must change together.
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(max / 3);
        key.red = 7, key.green = 9, key.blue = 11;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Rows are counted in whole bytes, rounded up: 17 pixels at 1 bit take 3 bytes.
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<png_byte> rows(row_bytes * static_cast<std::size_t>(h));
    const int channels = png_get_channels(png, info);
    // The distance to the same sample of the pixel on the left, in bytes, which is also the unit
    // PNG filters work in. Below 8 bits it would come out as 0 (1 channel x 1 bit / 8), hence the
    // floor of 1.
    const std::size_t bpp = std::max(1, channels * c.depth / 8);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // One byte in four each: a copy from the left, a copy from above, a special value, noise.
        // A copy that would reach before the buffer falls through to noise.
        const unsigned pick = random() % 4;
        if (pick == 0 && i >= bpp) {
            rows[i] = rows[i - bpp];
        } else if (pick == 1 && i >= row_bytes) {
            rows[i] = rows[i - row_bytes];
        } else if (pick == 2) {
            // RGB bytes take the colour key's own samples, so that some pixels match it in full. i
            // % 3 is the channel in every row, because an 8-bit RGB row is a multiple of 3 bytes
            // long. Other types get 0 or 255, the extremes of a byte.
            rows[i] = c.colour == PNG_COLOR_TYPE_RGB ? std::array<png_byte, 3>{7, 9, 11}[i % 3]
                                                     : static_cast<png_byte>(random() % 2 * 255);
        } else {
            rows[i] = static_cast<png_byte>(random());
        }
    }
    for (int y = 0; y < h; ++y) png_write_row(png, &rows[row_bytes * static_cast<std::size_t>(y)]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Each case is written at each size and compared with libpng, which makes 25 x 5 = 125 pictures.
TEST(PngRead, EveryColourTypeDepthFilterAndBlockAsLibpngReadsIt) {
    constexpr int kAll = PNG_ALL_FILTERS;
    const WriteCase cases[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, kAll, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, kAll, 9, Z_DEFAULT_STRATEGY, 0, 8192},
        {"rgb colour key", PNG_COLOR_TYPE_RGB, 8, kAll, 6, Z_DEFAULT_STRATEGY, 1, 8192},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, kAll, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"grey key", PNG_COLOR_TYPE_GRAY, 8, kAll, 6, Z_DEFAULT_STRATEGY, 1, 8192},
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, kAll, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"grey 2-bit key", PNG_COLOR_TYPE_GRAY, 2, kAll, 6, Z_DEFAULT_STRATEGY, 1, 8192},
        {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, kAll, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, kAll, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"palette 8-bit tRNS", PNG_COLOR_TYPE_PALETTE, 8, kAll, 6, Z_DEFAULT_STRATEGY, 200, 8192},
        {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4, kAll, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"palette 2-bit tRNS", PNG_COLOR_TYPE_PALETTE, 2, kAll, 6, Z_DEFAULT_STRATEGY, 4, 8192},
        {"palette 1-bit tRNS", PNG_COLOR_TYPE_PALETTE, 1, kAll, 6, Z_DEFAULT_STRATEGY, 1, 8192},
        {"filter none", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"filter sub", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"filter up", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_UP, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"filter average", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_AVG, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"filter paeth", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"average 1-bit", PNG_COLOR_TYPE_GRAY, 1, PNG_FILTER_AVG, 6, Z_DEFAULT_STRATEGY, 0, 8192},
        {"paeth 4-bit", PNG_COLOR_TYPE_PALETTE, 4, PNG_FILTER_PAETH, 6, Z_DEFAULT_STRATEGY, 0,
         8192},
        {"stored blocks", PNG_COLOR_TYPE_RGBA, 8, kAll, 0, Z_DEFAULT_STRATEGY, 0, 8192},
        {"fixed Huffman", PNG_COLOR_TYPE_RGBA, 8, kAll, 6, Z_FIXED, 0, 8192},
        {"Huffman only", PNG_COLOR_TYPE_RGB, 8, kAll, 6, Z_HUFFMAN_ONLY, 0, 8192},
        {"runs", PNG_COLOR_TYPE_GRAY_ALPHA, 8, kAll, 6, Z_RLE, 0, 8192},
        {"small IDAT chunks", PNG_COLOR_TYPE_RGBA, 8, kAll, 6, Z_DEFAULT_STRATEGY, 0, 61},
    };
    // At 1x1 no pixel has a neighbour for the filters to use. Widths 3, 17 and 301 leave a partly
    // filled last byte at 1, 2 and 4 bits, while 64 fills its bytes exactly. At 301x97, RGBA gives
    // 97 x 1205 = 116885 bytes, more than one stored block (65535) or the 32 KiB window can hold.
    const int sizes[][2] = {{1, 1}, {3, 2}, {17, 5}, {64, 64}, {301, 97}};
    unsigned seed = 1;
    for (const WriteCase& c : cases) {
        for (const auto& size : sizes) {
            // A seed of its own for each picture, the same on every run. A case or size inserted
            // in the middle shifts the seeds, and so the pixels, of those after it.
            const Bytes file = WritePng(c, size[0], size[1], seed++);
            ASSERT_FALSE(file.empty()) << c.name;
            ExpectSameAsLibpng(file, std::string(c.name) + " " + std::to_string(size[0]) + "x" +
                                         std::to_string(size[1]));
        }
    }
}

// ---- damaged files --------------------------------------------------------------

void PutBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// The length counts the data alone, while the CRC covers the type and the data. A chunk is
// therefore 12 bytes longer than its data. Nothing about the type or contents is checked, so wrong
// chunks can be built with a right CRC.
void AddChunk(Bytes& file, const char* type, const Bytes& data) {
    std::uint8_t head[8];
    PutBe32(head, static_cast<std::uint32_t>(data.size()));
    std::memcpy(head + 4, type, 4);
    file.insert(file.end(), head, head + 8);
    file.insert(file.end(), data.begin(), data.end());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // An empty vector may have a null data pointer, and zlib's crc32 answers a null buffer with
    // its starting value, which would throw away the CRC of the type. IEND relies on this check.
    if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    std::uint8_t tail[4];
    PutBe32(tail, static_cast<std::uint32_t>(crc));
    file.insert(file.end(), tail, tail + 4);
}

// Values are stored as given, so that impossible headers can be made. Bytes 10 and 11, compression
// and filter method, stay 0, the one value PNG defines for each.
Bytes Ihdr(std::uint32_t w, std::uint32_t h, int depth, int colour, int interlace = 0) {
    Bytes d(13, 0);
    PutBe32(d.data(), w);
    PutBe32(d.data() + 4, h);
    d[8] = static_cast<std::uint8_t>(depth);
    d[9] = static_cast<std::uint8_t>(colour);
    d[12] = static_cast<std::uint8_t>(interlace);
    return d;
}

Bytes Zlib(const Bytes& raw) {
    // The size goes in as the room available and comes back as the bytes used, so the vector has
    // to be cut to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// A 2 x 2 RGBA picture made of the given chunks between the signature and IEND.
Bytes Png(const std::vector<std::pair<const char*, Bytes>>& chunks, bool end = true) {
    // Chunks go in just as listed, in any order or number, each with a right CRC. A case built
    // here is thus refused for its contents or order and not for its checksum.
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const auto& [type, data] : chunks) AddChunk(file, type, data);
    if (end) AddChunk(file, "IEND", {});
    return file;
}

// Two rows of two RGBA pixels, each row with filter byte `filter`.
Bytes Rows2x2(std::uint8_t filter = 0) {
    Bytes raw;
    for (int y = 0; y < 2; ++y) {
        raw.push_back(filter);
        // The samples count up from 1 across both rows, so each byte names its own place: row 0
        // holds 1 to 8, row 1 holds 9 to 16. With the filter bytes that makes 18 bytes.
        for (int i = 0; i < 8; ++i) raw.push_back(static_cast<std::uint8_t>(y * 8 + i + 1));
    }
    return raw;
}

Bytes Good() {
    return Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", Zlib(Rows2x2())}});
}

// Works on a copy and leaves the checksums as they were. Used on a whole file it breaks the CRC;
// used on a chunk's data before AddChunk, the CRC is made to match the change. An index past the
// end throws.
Bytes WithByte(Bytes file, std::size_t at, std::uint8_t value) {
    file.at(at) = value;
    return file;
}

Bytes Cut(Bytes file, std::size_t keep) {
    file.resize(keep);
    return file;
}

// A zlib stream around raw deflate bytes (the Adler-32 of `raw`).
Bytes Deflate(const Bytes& blocks, const Bytes& raw) {
    // 0x78 0x01 is a valid zlib header (0x7801 = 31 x 991), so the reader gets past it and meets
    // the fault in the blocks.
    Bytes z = {0x78, 0x01};
    z.insert(z.end(), blocks.begin(), blocks.end());
    const std::uint32_t adler = picture::Adler32(raw);
    z.insert(z.end(),
             {static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
              static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)});
    return z;
}

TEST(PngRead, DamagedFilesAreRefusedWithTheirReason) {
    const Bytes good = Good();
    {
        // The undamaged file has to read first, or the refusals below would prove little. Its
        // first pixel has the bytes 1, 2, 3, 4 as red, green, blue, alpha, hence 0x04010203; the
        // last has 13 to 16.
        picture::PngPicture picture;
        ASSERT_STREQ(picture::ReadPng(good, &picture), nullptr);
        EXPECT_EQ(picture.argb[0], 0x04010203u);
        EXPECT_EQ(picture.argb[3], 0x100D0E0Fu);
    }
    // 8 bytes of signature, then IHDR: 4 of length, 4 of type, 13 of data, 4 of CRC. The chunk's
    // data begins 8 bytes further on.
    const std::size_t idat = 8 + 25;  // where the IDAT chunk begins
    const Bytes idat_data = Zlib(Rows2x2());
    Bytes bad_adler = idat_data;
    // A zlib stream ends with its Adler-32, so this alters the checksum alone. The chunk's CRC is
    // worked out later over the altered bytes and still agrees.
    bad_adler.back() ^= 1;
    Bytes long_stream = Zlib([] {
        Bytes raw = Rows2x2();
        // One byte more than the 18 that a 2 x 2 RGBA picture unpacks to.
        raw.push_back(0);
        return raw;
    }());
    // Dynamic block: HLIT 0, HDIST 0, HCLEN 0 (4 lengths), all of 3 bits for 16, 17, 18, 0:
    // four 3-bit codes cover half the space, an incomplete code-length code.
    const Bytes incomplete = {0x05, 0x00, 0xb6, 0x0d};
    // Code-length code lengths 1, 1, 1 for 16, 17, 18: three 1-bit codes, over-subscribed.
    const Bytes oversubscribed = {0x05, 0x00, 0x92, 0x00};
    // A fixed block whose first symbol is a length with distance 1 and nothing before it.
    const Bytes distance_too_far = {0x03, 0x02, 0x00};
    // A block of the reserved type 3.
    const Bytes reserved = {0x07};
    // A stored block whose length and its complement disagree.
    const Bytes stored_mismatch = {0x01, 0x12, 0x00, 0x12, 0x00, 0x00};
    struct Case {
        const char* name;
        Bytes file;
        // Compared letter for letter, so rewording a message in the reader means changing it here
        // too.
        const char* why;
    };
    // Some numbers behind the cases. Cutting 16 bytes removes IEND (12) and the IDAT's CRC (4).
    // Setting the third length byte to 0x10 claims 4096 bytes more. A PLTE of 6 bytes has two
    // colours, so index 2 and a third tRNS entry are both one too many. Cutting 7 bytes from the
    // stream takes the Adler-32 and the last 3 bytes before it.
    const Case cases[] = {
        {"empty", {}, "not a PNG file (no signature)"},
        {"no signature", WithByte(good, 1, 'p'), "not a PNG file (no signature)"},
        {"cut after the signature", Cut(good, 8), "the file is cut short"},
        {"bad CRC", WithByte(good, idat + 8 + 3, good[idat + 8 + 3] ^ 0x40),
         "a chunk with a wrong CRC"},
        {"cut inside IDAT", Cut(good, good.size() - 16), "the file is cut short inside a chunk"},
        {"no IEND", Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", idat_data}}, false),
         "the file is cut short"},
        {"chunk length past the file", WithByte(good, idat + 2, 0x10),
         "the file is cut short inside a chunk"},
        {"chunk length over 2^31", WithByte(good, idat, 0x80), "a chunk of a damaged length"},
        {"IHDR of 12 bytes", Png({{"IHDR", Cut(Ihdr(2, 2, 8, 6), 12)}}),
         "an IHDR chunk of the wrong length"},
        {"IDAT first", Png({{"IDAT", idat_data}}), "no IHDR chunk first"},
        {"no pixels", Png({{"IHDR", Ihdr(0, 2, 8, 6)}}), "a picture with no pixels"},
        {"huge width", Png({{"IHDR", Ihdr(1u << 30, 1, 8, 6)}, {"IDAT", idat_data}}),
         "a picture larger than the size limit"},
        {"huge, each side allowed",
         Png({{"IHDR", Ihdr(8192, 8192, 8, 6)}, {"IDAT", idat_data}}),
         "picture data too short for the picture"},
        {"16-bit RGBA", Png({{"IHDR", Ihdr(2, 2, 16, 6)}}), "16-bit channels (not read)"},
        {"16-bit grey", Png({{"IHDR", Ihdr(2, 2, 16, 0)}}), "16-bit grey (not read)"},
        {"interlaced", Png({{"IHDR", Ihdr(2, 2, 8, 6, 1)}}), "an interlaced picture (not read)"},
        {"colour type 5", Png({{"IHDR", Ihdr(2, 2, 8, 5)}}), "an unknown colour type"},
        {"3-bit grey", Png({{"IHDR", Ihdr(2, 2, 3, 0)}}), "a bit depth grey does not have"},
        {"unknown critical chunk", Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"ABCD", {}}}),
         "an unknown critical chunk"},
        {"palette picture with no PLTE", Png({{"IHDR", Ihdr(2, 2, 8, 3)}, {"IDAT", idat_data}}),
         "a palette picture with no PLTE"},
        {"index past the palette",
         Png({{"IHDR", Ihdr(2, 2, 8, 3)},
              {"PLTE", Bytes(6, 0)},
              {"IDAT", Zlib({0, 0, 1, 0, 1, 2})}}),
         "a pixel past the end of the palette"},
        {"tRNS longer than the palette",
         Png({{"IHDR", Ihdr(2, 2, 8, 3)}, {"PLTE", Bytes(6, 0)}, {"tRNS", Bytes(3, 0)}}),
         "a tRNS chunk too long"},
        {"no IDAT", Png({{"IHDR", Ihdr(2, 2, 8, 6)}}), "no IDAT chunk"},
        {"IDAT split by another chunk",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)},
              {"IDAT", Cut(idat_data, 4)},
              {"tEXt", {'a', 0, 'b'}},
              {"IDAT", Bytes(idat_data.begin() + 4, idat_data.end())}}),
         "IDAT chunks that are not together"},
        {"unknown filter", Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", Zlib(Rows2x2(5))}}),
         "an unknown row filter"},
        {"too little picture data",
         Png({{"IHDR", Ihdr(2, 3, 8, 6)}, {"IDAT", idat_data}}), "less data than expected"},
        {"too much picture data", Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", long_stream}}),
         "more data than expected"},
        {"wrong Adler-32", Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", bad_adler}}),
         "a wrong Adler-32 checksum"},
        {"IDAT cut inside the stream",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", Cut(idat_data, idat_data.size() - 7)}}),
         "the stream is cut short"},
        {"bytes after the stream",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", [&] {
                   Bytes z = idat_data;
                   // The extra byte lies inside the IDAT chunk and under its CRC, so only the end
                   // of the zlib stream shows that it does not belong.
                   z.push_back(0);
                   return z;
               }()}}),
         "bytes after the end of the stream"},
        {"zlib header check",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", WithByte(idat_data, 1, idat_data[1] ^ 1)}}),
         "a damaged zlib header"},
        {"incomplete Huffman code",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", Deflate(incomplete, Rows2x2())}}),
         "an incomplete Huffman code"},
        {"over-subscribed Huffman code",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", Deflate(oversubscribed, Rows2x2())}}),
         "an over-subscribed Huffman code"},
        {"distance before the start",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", Deflate(distance_too_far, Rows2x2())}}),
         "a distance back before the start"},
        {"reserved block type",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", Deflate(reserved, Rows2x2())}}),
         "a block of the reserved type 3"},
        {"stored length mismatch",
         Png({{"IHDR", Ihdr(2, 2, 8, 6)}, {"IDAT", Deflate(stored_mismatch, Rows2x2())}}),
         "a stored block with a wrong length"},
    };
    for (const Case& c : cases) {
        picture::PngPicture picture;
        // A stale width, to show that a refusal clears the picture the caller passed in and does
        // not just leave it untouched.
        picture.width = 9;
        const char* why = picture::ReadPng(c.file, &picture);
        EXPECT_STREQ(why, c.why) << c.name;
        EXPECT_EQ(picture.width, 0) << c.name;
        EXPECT_TRUE(picture.argb.empty()) << c.name;
    }
}

// Every cut of a good file, and every byte of it changed, is refused or
// read without a fault (the sanitizer builds watch the reads).
TEST(PngRead, EveryCutAndEveryChangedByteIsSafe) {
    // A small file with many parts: PLTE, a tRNS shorter than the palette, and IDAT data split at
    // 40 bytes. Its size matters, as the loops below read the file once for every byte and more.
    const Bytes good = WritePng(
        {"x", PNG_COLOR_TYPE_PALETTE, 4, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, 5, 40}, 19, 7, 99);
    picture::PngPicture picture;
    ASSERT_EQ(picture::ReadPng(good, &picture), nullptr);
    // Stops one short of the full length, so the last cut lacks only the final byte of IEND's CRC;
    // that must be refused as well.
    for (std::size_t keep = 0; keep < good.size(); ++keep) {
        EXPECT_NE(picture::ReadPng(Cut(good, keep), &picture), nullptr) << keep;
    }
    // With the CRCs checked, a changed byte inside a chunk is always caught;
    // past the limit of what a CRC covers, the length and the CRC itself are.
    for (std::size_t at = 8; at < good.size(); ++at) {
        // Each flip changes a single bit, the lowest or the highest of the byte, and a CRC-32
        // catches any one-bit change. In the first byte of a length, 0x01 claims 16 MiB more and
        // 0x80 passes 2^31.
        for (const std::uint8_t flip : {0x01, 0x80}) {
            EXPECT_NE(picture::ReadPng(WithByte(good, at, good[at] ^ flip), &picture), nullptr)
                << at;
        }
    }
}

// ---- inflate on its own ------------------------------------------------------------

Bytes ZlibWith(const Bytes& raw, int level, int strategy) {
    // Zeroed allocator fields make zlib use its own. Window bits of 15 give the full 32 KiB window
    // and a zlib header and trailer. Unlike compress2 in Zlib, this lets the strategy be chosen.
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy);
    // deflateBound leaves no room for the Adler-32 of an empty stored stream.
    Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // The whole stream has to come out of this one call, which works only if the buffer is large
    // enough; any other result would mean a truncated stream.
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(Inflate, WhatZlibPacksUnpacksTheSame) {
    std::mt19937 random(5);
    // Sizes around the format's limits: 258 is the longest match and 259 one more; 65535 is the
    // largest stored block and 65536 needs a second; 300000 goes far beyond the window.
    const std::size_t sizes[] = {0, 1, 258, 259, 65535, 65536, 300000};
    for (const std::size_t size : sizes) {
        Bytes raw(size);
        for (std::size_t i = 0; i < size; ++i) {
            // Runs at every distance up to 32 KiB, and text-like noise.
            raw[i] = i > 40000 && random() % 3 ? raw[i - 1 - random() % 32768]
                                               : static_cast<std::uint8_t>('a' + random() % 7);
        }
        for (const int level : {0, 1, 6, 9}) {
            for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE}) {
                Bytes out;
                // The exact unpacked size is passed along, as the reader treats both more and less
                // data as an error.
                const char* why = picture::ZlibInflate(ZlibWith(raw, level, strategy), size, &out);
                ASSERT_EQ(why, nullptr) << size << " " << level << " " << strategy << ": " << why;
                EXPECT_EQ(out, raw) << size << " " << level << " " << strategy;
            }
        }
        // Deflate above stores the checksum made by picture::Adler32, so it is held against zlib's
        // here. The 1 is Adler-32's starting value, and the result for the empty input.
        EXPECT_EQ(picture::Adler32(raw), static_cast<std::uint32_t>(adler32(
                                             1, raw.data(), static_cast<uInt>(raw.size()))));
    }
}

// A deflate match gives at most 258 bytes for at least 2 bits, or 1032 bytes per packed byte. 1
// GiB would need over a million packed bytes, far more than 1000 zeros pack into. The empty output
// shows that nothing was set aside for the claim.
TEST(Inflate, AClaimOfMoreThanTheStreamCanHoldIsRefusedBeforeAnyBuffer) {
    Bytes out;
    const Bytes packed = ZlibWith(Bytes(1000, 0), 9, Z_DEFAULT_STRATEGY);
    EXPECT_STREQ(picture::ZlibInflate(packed, 1u << 30, &out),
                 "more data than the stream can hold");
    EXPECT_TRUE(out.empty());
    // The bound itself holds for the densest stream zlib makes.
    const Bytes zeros(4u << 20, 0);
    // The bound must not fall below what a real stream unpacks to, or valid pictures of one flat
    // colour would be refused.
    EXPECT_LE(zeros.size(),
              picture::MaxInflatedSize(ZlibWith(zeros, 9, Z_DEFAULT_STRATEGY).size()));
}

}  // namespace
