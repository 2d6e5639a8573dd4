// The Windows icon the asset generator makes: a well-formed .ico whose every
// entry is one of the menu icon's PNG pictures, the size it says it is, lying
// inside the file without overlapping the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds a little-endian number of up to 4 bytes from the highest byte down: hex bytes 20 00 give
// 32. The cast keeps a byte such as 0x89 from being sign-extended over the rest.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}
// PNG stores its numbers with the high byte first, unlike the .ico directory around it.
std::uint32_t Be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

TEST(AppIcon, TheWindowsIconHoldsEverySizeAsAPng) {
    const fs::path path = fs::path(QUORVEL_BUILD_DIR) / "icons/quorvel.ico";
    if (!fs::exists(path)) GTEST_SKIP() << "icons not generated in " << QUORVEL_BUILD_DIR;
    std::ifstream in(path, std::ios::binary);
    const std::string ico{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(Le(ico, 0, 2), 0u);
    EXPECT_EQ(Le(ico, 2, 2), 1u);  // an icon
    const std::uint32_t count = Le(ico, 4, 2);
    ASSERT_GE(count, 1u);
    ASSERT_GE(ico.size(), 6 + 16 * count);
    // The 6-byte header and 16 bytes an entry come before the first picture: with two entries it
    // starts at 38.
    std::uint32_t expected_offset = 6 + 16 * count;
    bool has_16 = false, has_256 = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * i;
        // One byte cannot hold 256, so the format writes 0 for it.
        const std::uint32_t w = Le(ico, e, 1) == 0 ? 256 : Le(ico, e, 1);
        const std::uint32_t h = Le(ico, e + 1, 1) == 0 ? 256 : Le(ico, e + 1, 1);
        const std::uint32_t size = Le(ico, e + 8, 4), offset = Le(ico, e + 12, 4);
        SCOPED_TRACE(testing::Message() << "entry " << i << ", " << w << " x " << h);
        EXPECT_EQ(Le(ico, e + 6, 2), 32u);  // bits a pixel
        // A picture must start right where the one before it ended, so neither a gap nor an
        // overlap passes.
        ASSERT_EQ(offset, expected_offset);
        ASSERT_LE(static_cast<std::size_t>(offset) + size, ico.size());
        // The reads below reach up to byte 24: 8 of signature, then 4 each of chunk length, type,
        // width and height.
        ASSERT_GE(size, 24u);
        EXPECT_EQ(ico.substr(offset, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(ico.substr(offset + 12, 4), "IHDR");
        EXPECT_EQ(Be32(ico, offset + 16), w);
        EXPECT_EQ(Be32(ico, offset + 20), h);
        has_16 |= w == 16;
        has_256 |= w == 256;
        expected_offset = offset + size;
    }
    EXPECT_EQ(expected_offset, ico.size()) << "bytes after the last picture";
    EXPECT_TRUE(has_16 && has_256) << "Windows asks for 16 and 256 pixels";
}

}  // namespace
