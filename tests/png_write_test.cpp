// The platform's own PNG writer (platform/png_write.h), which the bare
// backend writes screenshots and thumbnails with: libpng (through
// LoadPicturePng) and the game's own reader give back every pixel, at sizes
// of one stored block and of many.
#include "platform/png_write.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <vector>

#include "headless_platform.h"
#include "picture/png_read.h"
#include "platform/platform_control.h"

namespace {

TEST(PngWrite, LibpngAndTheGamesReaderReadBackEveryPixel) {
    const std::filesystem::path dir = FreshTestFolder("png-write");
    std::mt19937 random(7);
    struct Case {
        int w, h;
    } cases[] = {{1, 1}, {3, 7}, {160, 120}, {640, 480}};  // the last two span many stored blocks
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        std::vector<std::uint32_t> rgb(static_cast<std::size_t>(c.w) * c.h);
        for (std::uint32_t& p : rgb) p = random() & 0xFFFFFFu;
        const std::vector<unsigned char> png = EncodePng(c.w, c.h, rgb.data());
        const std::filesystem::path file = dir / "picture.png";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));

        std::vector<std::uint32_t> back(rgb.size(), 0xDEADBEEF);
        ASSERT_EQ(LoadPicturePng(file.c_str(), c.w, c.h, back.data()), 0);
        EXPECT_EQ(back, rgb) << "libpng";

        picture::PngPicture own;
        ASSERT_EQ(picture::ReadPng(std::span<const std::uint8_t>(png), &own), nullptr);
        ASSERT_EQ(own.width, c.w);
        ASSERT_EQ(own.height, c.h);
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            ASSERT_EQ(own.argb[i], 0xFF000000u | rgb[i]) << "the game's reader, pixel " << i;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
