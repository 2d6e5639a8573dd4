// Headless platforms for tests: virtual clock, scripted input, and a game
// folder that is either a fresh one of the test's own (Log.txt lands there)
// or the build folder with the pictures, sounds and scripts the asset
// generator made.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_list.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

// A log's text without the date and time that start each of its lines.
inline std::string WithoutLogStamps(const std::string& log) {
    std::string bare;
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string line = log.substr(at, end - at);
        // "2026-12-15 01:02:03 " : 20 characters.
        const bool stamped = line.size() >= 20 && line[4] == '-' && line[7] == '-' &&
                             line[10] == ' ' && line[13] == ':' && line[16] == ':' &&
                             line[19] == ' ';
        bare += stamped ? line.substr(20) : line;
        at = end;
    }
    return bare;
}

// The running test's name as one folder name: a parameterised test's name
// ("ShapeOverTime/EnemyBurst") holds a slash, which would make a folder
// inside a folder and leave the outer one behind.
inline std::string TestFolderName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '-';
    return name;
}

// A fresh, empty folder of the running test's own under the temporary
// folder: "quorvel-<kind>-<pid>-<test>".
inline std::filesystem::path FreshTestFolder(const std::string& kind) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quorvel-" + kind + "-" + std::to_string(::getpid()) + "-" + TestFolderName());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Configures (does not start) a headless game with seed 1 and no drawing on
// the files of `game_dir`, the player's folders inside `dir`.
inline void ConfigureHeadlessGame(const std::filesystem::path& game_dir,
                                  const std::filesystem::path& dir) {
    PlatformOptions options;
    options.headless = true;
    options.no_render = true;
    options.seed = 1;
    options.game_dir = game_dir.string();
    options.config_dir = (dir / "config").string();
    options.data_dir = (dir / "data").string();
    options.state_dir = (dir / "state").string();
    ConfigurePlatform(options);
}

// Configures and starts the headless platform on `game_dir` with seed 1.
inline int StartHeadlessPlatform(const std::string& game_dir) {
    PlatformOptions options;
    options.headless = true;
    options.seed = 1;
    options.game_dir = game_dir;
    ConfigurePlatform(options);
    return InitPlatform();
}

// A plain opaque image of colour 0xRRGGBB, made from the picture itself; the
// back buffer is left clear.
inline int SolidImage(int w, int h, unsigned rgb) {
    ClearBackBuffer();
    DrawRect(0, 0, w, h, rgb, true);
    const int image = CreateBlankImage(w, h);
    CaptureScreenRect(0, 0, w, h, image);
    ClearBackBuffer();
    return image;
}

// Draws `image` on a clear picture and expects its middle to show `colour`
// (0xRRGGBB, each channel within 2).
inline void ExpectImageShows(int image, std::uint32_t colour) {
    ClearBackBuffer();
    DrawImage(10, 10, image, true);
    const std::uint32_t got = ReadScreenPixel(11, 12);
    for (int shift : {16, 8, 0}) {
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff),
                    static_cast<int>((colour >> shift) & 0xff), 2)
            << std::hex << got;
    }
}

class HeadlessPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-test-" + std::to_string(::getpid()) + "-" + TestFolderName());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_EQ(StartHeadlessPlatform(dir_.string()), 0);
    }
    void TearDown() override {
        EndPlatform();
        std::filesystem::remove_all(dir_);
    }
    // The log without the date and time of its lines; RawLogText with them.
    std::string LogText() const { return WithoutLogStamps(RawLogText()); }
    std::string RawLogText() const {
        std::ifstream in(dir_ / "Log.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path File(const std::string& name) const { return dir_ / name; }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

// The headless platform on the build folder. The test is skipped when a file
// of NeededFiles has not been generated.
class GeneratedAssetsPlatform : public ::testing::Test {
protected:
    // Files, relative to the build folder, that the test reads.
    virtual std::vector<std::string> NeededFiles() const {
        return {Asset(ASSET_SCENERY_MIST).path};
    }
    void SetUp() override {
        const std::filesystem::path dir = QUORVEL_BUILD_DIR;
        for (const std::string& f : NeededFiles()) {
            if (!std::filesystem::exists(dir / f)) GTEST_SKIP() << f << " not generated in " << dir;
        }
        ASSERT_EQ(StartHeadlessPlatform(dir.string()), 0);
        started_ = true;
    }
    void TearDown() override {
        if (started_) EndPlatform();
        started_ = false;
    }
    bool started_ = false;
};
