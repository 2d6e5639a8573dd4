// The PNG file: its signature, IHDR, one IDAT holding a zlib stream of
// stored blocks (at most 65535 bytes each) and its Adler-32, and IEND;
// every chunk with its CRC.
#include "platform/png_write.h"

#include <algorithm>
#include <span>

#include "picture/inflate.h"
#include "picture/png_read.h"

namespace {

void PutBe32(std::vector<unsigned char>* out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<unsigned char>(v >> shift));
}

void PutChunk(std::vector<unsigned char>* out, const char (&type)[5],
              const std::vector<unsigned char>& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typed_from = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    const std::span<const std::uint8_t> checked(out->data() + typed_from, 4 + data.size());
    PutBe32(out, picture::Crc32(checked));
}

}  // namespace

std::vector<unsigned char> EncodePng(int w, int h, const std::uint32_t* rgb) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    PutBe32(&header, static_cast<std::uint32_t>(w));
    PutBe32(&header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(&out, "IHDR", header);

    // The rows as the filter step leaves them: a 0 (no filter), then R, G, B.
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(h) * (1 + 3 * static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = rgb[static_cast<std::size_t>(y) * w + x];
            raw.insert(raw.end(),
                       {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                        static_cast<unsigned char>(p)});
        }
    }
    std::vector<unsigned char> zlib = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    constexpr std::size_t kStoredMax = 65535;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kStoredMax, raw.size() - at);
        const bool last = at + n == raw.size();
        zlib.push_back(last ? 1 : 0);  // a stored block, and whether it is the last
        zlib.insert(zlib.end(),
                    {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                     static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)});
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at),
                    raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    PutBe32(&zlib, picture::Adler32(raw));
    PutChunk(&out, "IDAT", zlib);
    PutChunk(&out, "IEND", {});
    return out;
}
