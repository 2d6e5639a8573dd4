// The bare backend's own ways, where they part from the SDL backend's: no
// window (a platform asked for one does not start, and says why); pictures
// through the game's own PNG reader (every 8-bit layout shows its colour,
// 16-bit and interlaced files are refused with a line in the log); Ogg
// Vorbis measured, not decoded (a sound plays for its length and its play
// head moves with the clock, in silence).
#include <gtest/gtest.h>

#include <string>

#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

std::string Corpus(const std::string& name) {
    return std::string(QUORVEL_SOURCE_DIR) + "/fuzz/corpus/" + name;
}

TEST(BareBackend, AWindowIsRefusedAndTheLogSaysWhy) {
    const std::filesystem::path dir = FreshTestFolder("bare-window");
    PlatformOptions options;
    options.headless = false;
    options.game_dir = dir.string();
    ConfigurePlatform(options);
    EXPECT_EQ(InitPlatform(), -1);
    EndPlatform();
    std::ifstream in(dir / "Log.txt");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("this build has no window"), std::string::npos) << log.str();
    ConfigurePlatform(PlatformOptions{});
    std::filesystem::remove_all(dir);
}

class BarePictures : public HeadlessPlatform {};

TEST_F(BarePictures, EightBitLayoutsShowTheirColourAndTheOthersAreRefused) {
    struct Case {
        const char* file;
        std::uint32_t colour;  // 0: refused
    } cases[] = {
        {"png/paletted.png", 0x3366cc},   {"png/grey.png", 0x808080},
        {"png/grey-alpha.png", 0x808080}, {"png/rgb-no-alpha.png", 0x3366cc},
        {"png/rgba-16bit.png", 0},        {"png/interlaced.png", 0},
    };
    std::string refused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Corpus(c.file);
        const int image = LoadImageFile(path.c_str());
        if (c.colour == 0) {
            EXPECT_EQ(image, -1);
            refused += path + ": damaged PNG picture; not loaded\n";
            continue;
        }
        ASSERT_GT(image, 0);
        ExpectImageShows(image, c.colour);
        FreeImage(image);
    }
    EXPECT_EQ(LogText(), refused);
}

class BareSounds : public HeadlessPlatform {};

// Each file lasts `ms`: kept compressed (the game's music) and decoded whole
// (its hold mode for everything else), a play sounds for that long.
TEST_F(BareSounds, OggFilesPlayForTheirLengthInSilence) {
    struct Case {
        const char* file;
        int ms;
    } cases[] = {
        {"ogg/sine-1ch-8000.ogg", 100},
        {"ogg/sine-2ch-96000.ogg", 100},
        {"ogg/sine-6ch-44100.ogg", 100},
        {"ogg/chained-mono-22050-stereo-48000.ogg", 200},
    };
    for (const int hold : {2, 0}) {
        SetSoundHoldMode(hold);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.file << " hold mode " << hold);
            const int sound = LoadSoundFile(Corpus(c.file).c_str(), 1);
            ASSERT_GT(sound, 0);
            EXPECT_NEAR(GetSoundLengthMs(sound), c.ms, 1);
            ASSERT_EQ(PlaySoundHandle(sound, SOUND_PLAY_ONCE), 0);
            AdvanceVirtualClock(c.ms / 2);
            EXPECT_EQ(IsSoundPlaying(sound), 1);
            EXPECT_NEAR(GetSoundPositionMs(sound), c.ms / 2, 1);
            AdvanceVirtualClock(c.ms / 2 + 2);
            EXPECT_EQ(IsSoundPlaying(sound), 0);
            EXPECT_EQ(GetSoundPositionMs(sound), -1);
            FreeSound(sound);
        }
    }
    EXPECT_EQ(LogText(), "");
}

}  // namespace
