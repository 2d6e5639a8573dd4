// Where an installed game finds its data, and where its log goes when the
// game folder cannot take it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

namespace fs = std::filesystem;

class InstallLayout : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quorvel-layout-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "usr/games");
    }
    void TearDown() override {
        ConfigurePlatform(PlatformOptions{});
        fs::remove_all(root_);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path root_;
};

TEST_F(InstallLayout, DataBesideTheProgramFirstThenTheInstalledFolder) {
    const std::string program = (root_ / "usr/games").string();
    bool installed = true;
    // Nothing anywhere: the program's own folder, so messages name it.
    EXPECT_TRUE(fs::equivalent(LocateGameDir(program, &installed), root_ / "usr/games"));
    EXPECT_FALSE(installed);
    // Installed: item/ under share/games/quorvel, found relative to the program.
    fs::create_directories(root_ / "usr/share/games/quorvel/item");
    const std::string found = LocateGameDir(program + "/", &installed);
    EXPECT_TRUE(fs::equivalent(found, root_ / "usr/share/games/quorvel"));
    EXPECT_EQ(found.back(), '/');
    EXPECT_TRUE(installed);
    // A build folder (or unpacked copy) with item/ beside the program wins.
    fs::create_directories(root_ / "usr/games/item");
    EXPECT_TRUE(fs::equivalent(LocateGameDir(program, &installed), root_ / "usr/games"));
    EXPECT_FALSE(installed);
}

TEST_F(InstallLayout, LogGoesToTheStateFolderWhenTheGameFolderCannotTakeIt) {
    PlatformOptions options;
    options.headless = true;
    options.game_dir = (root_ / "no-such-folder").string();  // cannot be written
    options.state_dir = (root_ / "state/quorvel").string();  // not there yet either
    ConfigurePlatform(options);
    ASSERT_EQ(InitPlatform(), 0);
    EXPECT_FALSE(fs::exists(root_ / "state"));  // nothing is made before the first line
    WriteLog("first line %d\n", 1);
    WriteLog("second line\n");
    EndPlatform();
    EXPECT_EQ(WithoutLogStamps(Read(root_ / "state/quorvel/Log.txt")),
              "first line 1\nsecond line\n");
    EXPECT_FALSE(fs::exists(root_ / "no-such-folder"));

    // A writable game folder keeps its own log.
    options.game_dir = (root_ / "usr/games").string();
    ConfigurePlatform(options);
    ASSERT_EQ(InitPlatform(), 0);
    WriteLog("in the game folder\n");
    EndPlatform();
    EXPECT_EQ(WithoutLogStamps(Read(root_ / "usr/games/Log.txt")), "in the game folder\n");
    EXPECT_EQ(WithoutLogStamps(Read(root_ / "state/quorvel/Log.txt")),
              "first line 1\nsecond line\n");
}

}  // namespace
