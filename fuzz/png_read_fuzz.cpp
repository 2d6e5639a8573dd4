// The game's own PNG reader and inflate (src/picture), which a platform
// without libpng or zlib loads its pictures with. Each input is read three
// ways: as it is; with every chunk's CRC made right first, so that the
// fuzzer reaches the chunks and the zlib stream behind the checks; and its
// bytes after the first two as a zlib stream, those two giving the size it
// must unpack to (in units of 64 bytes).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture/inflate.h"
#include "picture/png_read.h"

namespace {

// A copy of the file with the CRC of every whole chunk put right.
std::vector<std::uint8_t> WithGoodCrcs(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint8_t* p = file.data() + at;
        const std::uint64_t length =
            std::uint64_t{p[0]} << 24 | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 8 | p[3];
        if (length > file.size() - at - 12) break;
        const std::uint32_t crc =
            picture::Crc32({p + 4, static_cast<std::size_t>(length) + 4});
        std::uint8_t* end = file.data() + at + 8 + length;
        for (int i = 0; i < 4; ++i) end[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + static_cast<std::size_t>(length);
    }
    return file;
}

void Check(const picture::PngPicture& picture, const char* why) {
    const bool shaped = why ? picture.width == 0 && picture.height == 0 && picture.argb.empty()
                            : picture.width > 0 && picture.height > 0 &&
                                  picture.argb.size() ==
                                      static_cast<std::size_t>(picture.width) * picture.height;
    if (!shaped) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small enough that a claimed picture never costs more than a few MiB.
    const picture::PngLimits limits{4096, 1u << 20};
    picture::PngPicture picture;
    Check(picture, picture::ReadPng({data, size}, &picture, limits));
    const std::vector<std::uint8_t> fixed = WithGoodCrcs(data, size);
    Check(picture, picture::ReadPng(fixed, &picture, limits));
    if (size >= 2) {
        const std::size_t expected = (std::size_t{data[0]} << 8 | data[1]) * 64;
        std::vector<std::uint8_t> out;
        if (!picture::ZlibInflate({data + 2, size - 2}, expected, &out) && out.size() != expected) {
            std::abort();
        }
    }
    return 0;
}
