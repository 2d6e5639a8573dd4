// Files that are too big, not what their name says, or folders: each is
// refused at its header or its size, with one log line, before any body is
// read or decoded, and the game goes on without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "enemy/schedule.h"
#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/sdl/ogg_vorbis.h"
#include "platform/sound_decode.h"
#include "sound_mix/mixer.h"
#include "wav_fixture.h"

namespace {

class HostileFiles : public HeadlessPlatform {
protected:
    // A file of `size` bytes that starts with `head`: sparse, so a 2 GB one
    // costs no disk.
    void WriteSparse(const std::string& name, const std::string& head, off_t size) {
        WriteFile(name, head);
        ASSERT_EQ(::truncate(File(name).c_str(), size), 0);
    }
    void MakeFolder(const std::string& name) { std::filesystem::create_directories(File(name)); }
};

TEST_F(HostileFiles, SoundFilesAreCheckedBeforeTheyAreRead) {
    WriteSparse("item/SE/huge.wav", Wav8Bytes(44100, 4, 128), off_t{2} << 30);
    WriteFile("item/SE/picture.wav", "\x89PNG\r\n\x1a\nnot a sound at all");
    MakeFolder("item/SE/folder.wav");
    // 4 MB of 1 kHz 8-bit mono would be 1.5 GB as stereo floats at 44.1 kHz.
    WriteFile("item/SE/slow.wav", Wav8Bytes(1000, 4'000'000, 128));
    const struct {
        const char* name;
        const char* logged;
    } cases[] = {
        {"item/SE/huge.wav", "item/SE/huge.wav: larger than 64 MiB; not loaded\n"},
        {"item/SE/picture.wav", "item/SE/picture.wav: not a WAV or Ogg Vorbis file; not loaded\n"},
        {"item/SE/folder.wav", "item/SE/folder.wav: not a file; not loaded\n"},
        {"item/SE/slow.wav",
         "item/SE/slow.wav: too long to hold decoded (over 6 minutes); not loaded\n"},
        {"item/SE/absent.wav", ""},  // the game itself reports missing files
    };
    std::string expected_log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadSoundFile(c.name, 1), -1);
        expected_log += c.logged;
        EXPECT_EQ(LogText(), expected_log);
    }
    // The same rate, a second long, still loads: the limit is on length, not on rate.
    WriteFile("item/SE/slow-short.wav", Wav8Bytes(1000, 1000, 200));
    EXPECT_GT(LoadSoundFile("item/SE/slow-short.wav", 1), 0);
}

// Found by fuzzing: an empty Ogg clip handed the decoder's reader a null
// buffer (undefined behaviour, caught by UBSan).
TEST(HostileSounds, EmptyAndCutOggAreRefused) {
    for (const std::vector<unsigned char>& bytes :
         {std::vector<unsigned char>{}, std::vector<unsigned char>{'O', 'g', 'g', 'S'}}) {
        qsound::OggClip clip;
        EXPECT_FALSE(qsound::ProbeOgg(bytes, &clip)) << bytes.size();
    }
}

TEST_F(HostileFiles, PicturesAreDecodedAsPngOnlyAndWithinSize) {
    WriteFile("item/svg.png",
              "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
              "<rect width='4' height='4' fill='red'/></svg>");
    // A well-formed signature and header claiming 100000 x 100000 pixels.
    std::string giant("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0",
                      29);
    WriteFile("item/giant.png", giant + std::string(64, '\0'));
    WriteSparse("item/huge.png", giant, off_t{1} << 30);
    MakeFolder("item/folder.png");
    // A 4 x 4 header, then the file ends inside the header chunk.
    WriteFile("item/cut.png",
              giant.substr(0, 16) + std::string("\0\0\0\x04\0\0\0\x04", 8) + "xxxxxxxx");
    const struct {
        const char* name;
        const char* logged;
    } cases[] = {
        {"item/svg.png", "item/svg.png: not a PNG picture; not loaded\n"},
        {"item/giant.png", "item/giant.png: larger than 8192 pixels a side; not loaded\n"},
        {"item/huge.png", "item/huge.png: larger than 32 MiB; not loaded\n"},
        {"item/folder.png", "item/folder.png: not a file; not loaded\n"},
        {"item/cut.png", "item/cut.png: damaged PNG picture; not loaded\n"},
        {"item/absent.png", ""},
    };
    std::string expected_log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadImageFile(c.name), -1);
        int cells[4];
        EXPECT_EQ(LoadImageCells(c.name, 4, 2, 2, 1, 1, cells), -1);
        expected_log += c.logged;  // once, though both loads refused it
        EXPECT_EQ(LogText(), expected_log);
    }
}

// Found by fuzzing: a picture cut short after a chunk claiming more bytes than
// the file holds kept the decoder skipping at the end of the file for minutes.
TEST_F(HostileFiles, APictureCutInsideAChunkIsRefusedAtOnce) {
    const std::string cut =
        std::string(QUORVEL_SOURCE_DIR) + "/fuzz/corpus/png/regression-cut-inside-chunk.png";
    EXPECT_EQ(LoadImageFile(cut.c_str()), -1);
    EXPECT_EQ(LogText(), cut + ": damaged PNG picture; not loaded\n");
}

TEST_F(HostileFiles, AScheduleThatIsAFolderOrHugeCountsAsUnreadable) {
    MakeFolder("item/enemy/enemyST.csv");
    LoadEnemyOrders();
    const std::string folder = "item/enemy/enemyST.csv: a folder, not a file; no enemies come\n";
    EXPECT_EQ(LogText(), folder);
    std::filesystem::remove(File("item/enemy/enemyST.csv"));
    WriteSparse("item/enemy/enemyST.csv", "a\nb\n/", off_t{1} << 30);
    LoadEnemyOrders();
    EXPECT_EQ(LogText(),
              folder + "item/enemy/enemyST.csv: larger than 16 MiB; not read; no enemies come\n");
}

}  // namespace
