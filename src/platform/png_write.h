// Opaque pictures written as PNG files with nothing but the C++ library:
// 8-bit RGB, every row unfiltered, the zlib stream in stored blocks. What a
// backend without libpng writes its screenshots and thumbnails with; any
// PNG reader reads them back to the same pixels.
#pragma once

#include <cstdint>
#include <vector>

// The PNG file of a w x h picture of 0xRRGGBB pixels, row by row.
std::vector<unsigned char> EncodePng(int w, int h, const std::uint32_t* rgb);
