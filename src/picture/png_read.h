// PNG pictures read in memory by the game's own code, with no libpng or
// zlib: what a platform without the media libraries loads its pictures with.
//
// A backend reads the whole file (it is small: the platform refuses files
// over 32 MiB before reading them), calls ReadPng, and uses the pixels as
// LoadPngSurface's surface is used today: straight (not premultiplied)
// 0xAARRGGBB, one uint32 a pixel, row after row. On failure it logs the
// returned reason with the file's name and goes on without the picture.
//
// What is read: 8-bit grey, grey with alpha, RGB and RGBA; grey of 1, 2 and
// 4 bits; palettes of 1, 2, 4 and 8 bits; tRNS for palettes, grey and RGB;
// the five row filters; any split of the data into IDAT chunks. Every
// chunk's CRC is checked, ancillary ones too, and the zlib stream's
// Adler-32. Refused with a reason: 16-bit channels, interlaced pictures, a
// picture over the size limit, anything damaged or cut short. Colour
// chunks (gAMA, sRGB, iCCP, cHRM) are not applied: the asset generator
// writes none, and a picture's bytes are its colours.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace picture {

struct PngLimits {
    std::uint32_t max_side = 8192;              // pixels, each way (the platform's limit)
    std::uint64_t max_pixels = 8192ull * 8192;  // width times height
};

struct PngPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // straight alpha, width * height, row by row
};

// Decodes the PNG file held in `file` into *out. nullptr when it worked,
// else why not (a constant string); *out is then empty.
const char* ReadPng(std::span<const std::uint8_t> file, PngPicture* out, PngLimits limits = {});

// The CRC-32 of PNG chunks (and zlib's gzip), continuing from `crc` (0 for a fresh sum).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace picture
