// The glyph atlas file (src/lettering), which a platform without FreeType
// draws its text from. Inputs are atlas bodies: each is packed into a file
// with a right header and Adler-32, so that the fuzzer reaches the fields
// behind the checksum, and also read as a whole file as it is. A body that
// reads is then used: every font finds a glyph, draws a line of the
// input's own bytes and converts them from code page 932.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lettering/cp932.h"
#include "lettering/glyph_atlas.h"
#include "lettering/text_line.h"

namespace {

std::vector<std::uint8_t> Packed(const std::uint8_t* body, std::size_t size) {
    uLongf packed = compressBound(static_cast<uLong>(size));
    std::vector<std::uint8_t> file(24 + packed);
    compress2(file.data() + 24, &packed, body, static_cast<uLong>(size), 1);
    file.resize(24 + packed);
    for (int i = 0; i < 8; ++i) file[i] = static_cast<std::uint8_t>(lettering::kAtlasMagic[i]);
    const std::uint32_t fields[4] = {lettering::kAtlasVersion, static_cast<std::uint32_t>(size),
                                     static_cast<std::uint32_t>(packed), 0};
    for (int f = 0; f < 4; ++f) {
        for (int i = 0; i < 4; ++i) file[8 + 4 * f + i] = static_cast<std::uint8_t>(fields[f] >> (8 * i));
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lettering::GlyphAtlas atlas;
    if (atlas.Read({data, size}) && !atlas.Fonts().empty()) std::abort();
    if (size > (1u << 20)) return 0;
    if (atlas.Read(Packed(data, size))) {
        if (!atlas.Fonts().empty()) std::abort();
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    std::string utf8;
    lettering::Cp932ToUtf8(atlas.Cp932(), text, &utf8);
    if (!lettering::IsUtf8(utf8)) std::abort();
    lettering::LineRenderer renderer;
    lettering::LinePixels line;
    for (const lettering::AtlasFont& font : atlas.Fonts()) {
        int missing = 0;
        if (renderer.Render(font, utf8, 0xFFFFFF, &line, &missing) &&
            line.pixels.size() != static_cast<std::size_t>(line.w) * line.h) {
            std::abort();
        }
        font.CommonAdvance(' ', '~');
    }
    return 0;
}
