/*
 * Converts a canvas to 8-bit RGBA rows and streams them to disk through libpng, making the parent
 * folder first. Each exit after the file is opened closes it and frees the libpng structs, and
 * failure reaches the caller as false.
 */
#include "png_write.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace art {

bool MakeDirs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(dir), ec);
    return !ec;
}

bool WritePng(const std::string& path, const Canvas& canvas) {
    // Paths are UTF-8 bytes, which is also what the file system takes here.
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !MakeDirs(parent.string())) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    // Both vectors are built before setjmp, so a longjmp out of libpng skips no destructor of
    // theirs. The row pointers aim into pixels, which must stay alive and unresized until
    // png_write_image returns.
    std::vector<uint8_t> pixels = canvas.ToRgba8();
    std::vector<png_bytep> rows(canvas.Height());
    for (int y = 0; y < canvas.Height(); y++)
        rows[y] = pixels.data() + static_cast<size_t>(y) * canvas.Width() * 4;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, canvas.Width(), canvas.Height(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered tail, so a late write error can first show up here.
    return std::fclose(f) == 0;
}

}  // namespace art
