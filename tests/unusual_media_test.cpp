// Valid but unusual media a player or modder may drop into item/: every kind
// loads, and sounds play at the right pitch and length, pictures show their
// colour. The files are kept small in fuzz/corpus/ (made by fuzz/make_media.sh
// with sox, oggenc and ImageMagick): every sound is a 441 Hz sine at half
// scale, every picture a 4 x 4 tile of one colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/sound_decode.h"
#include "sound_mix/mixer.h"

namespace {

std::string Corpus(const std::string& name) {
    return std::string(QUORVEL_SOURCE_DIR) + "/fuzz/corpus/" + name;
}

struct Heard {
    std::int64_t frames = 0;  // up to the last frame with sound
    int crossings = 0;        // sign changes of the left channel
    float peak = 0;
};

// Plays the sound once, alone, and listens to the left channel.
Heard Listen(std::unique_ptr<qsound::MixSound> sound, std::int64_t budget) {
    qsound::Mixer mixer;
    const int id = mixer.Insert(std::move(sound));
    mixer.Play(id, false);
    std::vector<float> out(static_cast<std::size_t>(budget) * 2);
    mixer.MixFloat(out.data(), static_cast<int>(budget));
    Heard h;
    float last = 0;
    for (std::int64_t i = 0; i < budget; ++i) {
        const float x = out[static_cast<std::size_t>(i) * 2];
        if (x != 0) h.frames = i + 1;
        if ((x > 0.05f && last < -0.05f) || (x < -0.05f && last > 0.05f)) ++h.crossings;
        if (std::fabs(x) > 0.05f) last = x;
        h.peak = std::max(h.peak, std::fabs(x));
    }
    return h;
}

TEST(UnusualMedia, SoundsOfEveryLayoutPlayAtTheirPitchAndLength) {
    struct Case {
        const char* file;
        double seconds;
        bool lossy;
    } cases[] = {
        {"wav/u8-mono-11025.wav", 0.05, false},
        {"wav/s16-stereo-44100.wav", 0.05, false},
        {"wav/s24-mono-48000.wav", 0.05, false},
        {"wav/f32-stereo-22050.wav", 0.05, false},
        {"wav/s16-6ch-extensible-96000.wav", 0.02, false},
        {"wav/s16-mono-8000.wav", 0.05, false},
        {"wav/s16-odd-chunk-order.wav", 0.05, false},
        {"ogg/sine-1ch-8000.ogg", 0.1, true},
        {"ogg/sine-2ch-96000.ogg", 0.1, true},
        {"ogg/sine-6ch-44100.ogg", 0.1, true},
        // Two links, mono at 22050 Hz then stereo at 48000 Hz, played back to back.
        {"ogg/chained-mono-22050-stereo-48000.ogg", 0.2, true},
    };
    for (const Case& c : cases) {
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.file << (compressed ? " compressed" : " decoded"));
            const char* why = nullptr;
            auto sound = qsound::LoadMixSound(Corpus(c.file).c_str(), 1, compressed, &why);
            ASSERT_NE(sound, nullptr) << why;
            const Heard h = Listen(std::move(sound), qsound::kMixRate);
            const double expected_frames = c.seconds * qsound::kMixRate;
            EXPECT_NEAR(static_cast<double>(h.frames), expected_frames, 0.002 * qsound::kMixRate);
            // Two crossings a cycle; a slower or faster play shows at once.
            EXPECT_NEAR(h.crossings, 2 * 441 * c.seconds, 3);
            EXPECT_NEAR(h.peak, 0.5f, c.lossy ? 0.06f : 0.02f);
        }
    }
}

class UnusualPictures : public HeadlessPlatform {};

TEST_F(UnusualPictures, EveryPngLayoutShowsItsColour) {
    struct Case {
        const char* file;
        std::uint32_t colour;
    } cases[] = {
        {"png/paletted.png", 0x3366cc},   {"png/grey.png", 0x808080},
        {"png/grey-alpha.png", 0x808080}, {"png/rgba-16bit.png", 0x3366cc},
        {"png/interlaced.png", 0x3366cc}, {"png/rgb-no-alpha.png", 0x3366cc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int image = LoadImageFile(Corpus(c.file).c_str());
        ASSERT_GT(image, 0);
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(image, &w, &h), 0);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 4);
        ExpectImageShows(image, c.colour);
        FreeImage(image);
    }
    EXPECT_EQ(LogText(), "");
}

}  // namespace
