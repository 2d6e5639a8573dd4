// PNG pictures with nothing but the C++ library: the game's own reader
// (picture/png_read.h) for the game's pictures and for the thumbnails read
// back, and the platform's own writer (png_write.h) for screenshots.
#include <cstdio>
#include <span>

#include "picture/png_read.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/png_write.h"
#include "platform/system.h"

namespace {

// As large as a picture file the platform reads (images.cpp).
constexpr long kMaxFileBytes = 32l << 20;

bool ReadWhole(const char* path, std::vector<unsigned char>* bytes) {
    std::FILE* f = os::OpenRegularFile(path, "rb");
    if (!f) return false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    const bool sized = size >= 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (sized) {
        bytes->resize(static_cast<std::size_t>(size));
        bytes->resize(std::fread(bytes->data(), 1, bytes->size(), f));
    }
    const bool ok = sized && !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

namespace backend {

bool DecodePng(const std::vector<unsigned char>& bytes, std::vector<std::uint32_t>* argb, int* w,
               int* h) {
    picture::PngPicture decoded;
    decoded.argb.swap(*argb);  // its storage, for the next picture
    const char* why = picture::ReadPng(std::span<const std::uint8_t>(bytes), &decoded);
    decoded.argb.swap(*argb);
    if (why) return false;
    *w = decoded.width;
    *h = decoded.height;
    return true;
}

}  // namespace backend

int SavePicturePng(const char* path, int w, int h, const std::uint32_t* rgb) {
    if (!path || !rgb || w <= 0 || h <= 0) return -1;
    const std::vector<unsigned char> png = EncodePng(w, h, rgb);
    std::FILE* f = os::OpenRegularFile(path, "wb");
    if (!f) return -1;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && written ? 0 : -1;
}

int LoadPicturePng(const char* path, int w, int h, std::uint32_t* rgb) {
    if (!path || !rgb) return -1;
    std::vector<unsigned char> bytes;
    picture::PngPicture decoded;
    if (!ReadWhole(path, &bytes) ||
        picture::ReadPng(std::span<const std::uint8_t>(bytes), &decoded)) {
        return -1;
    }
    if (decoded.width != w || decoded.height != h) return -1;
    for (std::size_t i = 0; i < decoded.argb.size(); ++i) rgb[i] = decoded.argb[i] & 0xFFFFFFu;
    return 0;
}
