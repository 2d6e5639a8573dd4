// Ogg Vorbis files measured without a decoder (platform/ogg_length.h), as
// the bare backend measures them, against what libvorbisfile makes of the
// same bytes: the rate, the frames, whether every link keeps one rate, and
// the frames the decoder gives once brought to the mixing rate. Every file
// the asset generator writes and every unusual one of the corpus.
#include "platform/ogg_length.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/sdl/ogg_vorbis.h"
#include "platform/sound_decode.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> Bytes(const fs::path& path) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(qsound::ReadFileBytes(path.c_str(), &bytes)) << path;
    return bytes;
}

std::vector<fs::path> OggFiles() {
    std::vector<fs::path> files;
    for (const fs::path& dir : {fs::path(QUORVEL_BUILD_DIR) / "item/music",
                                fs::path(QUORVEL_SOURCE_DIR) / "fuzz/corpus/ogg"}) {
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    }
    return files;
}

TEST(OggLength, EveryFileMeasuresAsLibvorbisDecodesIt) {
    int compared = 0;
    for (const fs::path& file : OggFiles()) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<unsigned char> bytes = Bytes(file);
        qsound::OggClip clip;
        qsound::OggLength length;
        const bool measured = qsound::MeasureOgg(bytes, &length);
        if (!qsound::ProbeOgg(bytes, &clip)) {
            // The corpus's damaged headers: neither takes them.
            EXPECT_FALSE(measured);
            continue;
        }
        ASSERT_TRUE(measured);
        EXPECT_EQ(length.rate, clip.rate);
        EXPECT_EQ(length.channels, clip.channels);
        EXPECT_EQ(length.frames, clip.frames);
        EXPECT_EQ(length.one_rate, clip.one_rate);
        qsound::PcmClip pcm;
        ASSERT_TRUE(qsound::DecodeOggWhole(clip, &pcm));
        EXPECT_EQ(length.frames_at_mix_rate, pcm.frames);
        ++compared;
    }
    // The three tracks and the four valid files of the corpus, the chained one among them.
    EXPECT_GE(compared, 7);
}

// A page of one packet: the header, the lacing, the body, and its checksum.
std::vector<unsigned char> Page(unsigned char flags, std::int64_t granule, std::uint32_t serial,
                                const std::vector<unsigned char>& body) {
    std::vector<unsigned char> page = {'O', 'g', 'g', 'S', 0, flags};
    for (int i = 0; i < 8; ++i) page.push_back(static_cast<unsigned char>(granule >> (8 * i)));
    for (int i = 0; i < 4; ++i) page.push_back(static_cast<unsigned char>(serial >> (8 * i)));
    page.insert(page.end(), {0, 0, 0, 0, 0, 0, 0, 0});  // sequence, checksum
    std::size_t left = body.size();
    std::vector<unsigned char> lacing;
    do {
        lacing.push_back(static_cast<unsigned char>(left >= 255 ? 255 : left));
        left = left >= 255 ? left - 255 : 0;
    } while (lacing.back() == 255 || left > 0);
    page.push_back(static_cast<unsigned char>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), body.begin(), body.end());
    // Ogg's CRC-32, polynomial 0x04c11db7 most significant bit first.
    std::uint32_t crc = 0;
    for (const unsigned char byte : page) {
        crc ^= std::uint32_t{byte} << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    return page;
}

std::vector<unsigned char> Identification(int channels, std::uint32_t rate) {
    std::vector<unsigned char> id = {1,   'v', 'o', 'r', 'b', 'i',
                                     's', 0,   0,   0,   0,   static_cast<unsigned char>(channels)};
    for (int i = 0; i < 4; ++i) id.push_back(static_cast<unsigned char>(rate >> (8 * i)));
    id.resize(30, 0);
    id[28] = 0xb8;  // block sizes 256 and 2048
    id[29] = 1;     // the framing bit
    return id;
}

// A comment or setup header: its type, "vorbis", then bytes as long as asked.
std::vector<unsigned char> Header(unsigned char type, std::size_t size) {
    std::vector<unsigned char> header = {type, 'v', 'o', 'r', 'b', 'i', 's'};
    header.resize(size, 0x2a);
    return header;
}

TEST(OggLength, LinksDamagedPagesAndWhatIsNoVorbis) {
    using Bytes = std::vector<unsigned char>;
    auto join = [](std::initializer_list<Bytes> pages) {
        Bytes all;
        for (const Bytes& p : pages) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Bytes audio(40, 0x55);
    // A link's three headers, each a page of its own; the setup header spans
    // more than one segment.
    auto link = [&](std::uint32_t serial, int channels, std::uint32_t rate) {
        return join({Page(2, 0, serial, Identification(channels, rate)),
                     Page(0, 0, serial, Header(3, 40)), Page(0, 0, serial, Header(5, 600))});
    };
    const Bytes mono = link(7, 1, 22050);
    const Bytes stereo = link(9, 2, 48000);
    struct Case {
        const char* what;
        Bytes bytes;
        bool measured;
        int rate;
        std::int64_t frames;
        bool one_rate;
    } cases[] = {
        {"one link: its last granule",
         join({mono, Page(0, 1000, 7, audio), Page(4, 2205, 7, audio)}), true, 22050, 2205, true},
        {"a page of another stream in the link is not counted",
         join({mono, Page(0, 2205, 7, audio), Page(0, 99999, 8, audio)}), true, 22050, 2205, true},
        {"a page whose checksum fails is skipped",
         [&] {
             Bytes damaged = Page(4, 99999, 7, audio);
             damaged.back() ^= 1;
             return join({mono, Page(0, 2205, 7, audio), damaged});
         }(),
         true, 22050, 2205, true},
        {"a page cut short at the end is left out",
         [&] {
             Bytes cut = Page(4, 99999, 7, audio);
             cut.erase(cut.end() - 10, cut.end());
             return join({mono, Page(0, 2205, 7, audio), cut});
         }(),
         true, 22050, 2205, true},
        {"two links at two rates",
         join({mono, Page(4, 2205, 7, audio), stereo, Page(4, 4800, 9, audio)}), true, 22050,
         2205 + 4800, false},
        {"no identification header", join({Page(2, 0, 7, Bytes(30, 0)), Page(4, 2205, 7, audio)}),
         false, 0, 0, true},
        {"no channels", join({Page(2, 0, 7, Identification(0, 22050))}), false, 0, 0, true},
        {"cut inside its setup header",
         join({Page(2, 0, 7, Identification(1, 22050)), Page(0, 0, 7, Header(3, 40))}), false, 0, 0,
         true},
        {"a comment header that is none",
         join({Page(2, 0, 7, Identification(1, 22050)), Page(0, 0, 7, Header(4, 40)),
               Page(0, 0, 7, Header(5, 600)), Page(4, 2205, 7, audio)}),
         false, 0, 0, true},
        {"not Ogg at all", Bytes(200, 'x'), false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qsound::OggLength length;
        ASSERT_EQ(qsound::MeasureOgg(c.bytes, &length), c.measured);
        if (!c.measured) continue;
        EXPECT_EQ(length.rate, c.rate);
        EXPECT_EQ(length.frames, c.frames);
        EXPECT_EQ(length.one_rate, c.one_rate);
    }
}

}  // namespace
