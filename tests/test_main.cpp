// The main of every test process: it runs with a home and XDG folders of its
// own, made fresh in the build folder and removed at the end, so that a test
// that forgets to point the game elsewhere writes its settings, scores,
// replays, log and font cache there and never into the tester's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path homes = fs::path(QUORVEL_BUILD_DIR) / "test-homes";
    std::error_code error;
    fs::create_directories(homes, error);
    std::string made = (homes / "home.XXXXXX").string();
    if (::mkdtemp(made.data()) == nullptr) {
        std::perror(made.c_str());
        return 1;
    }
    const fs::path home = made;
    const struct {
        const char* name;
        fs::path folder;
    } folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_DATA_HOME", home / ".local/share"},
        {"XDG_STATE_HOME", home / ".local/state"},
        {"XDG_CACHE_HOME", home / ".cache"},
    };
    for (const auto& f : folders) ::setenv(f.name, f.folder.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    fs::remove_all(home, error);
    return result;
}
