// A headless platform whose player folders (settings, scores) are fresh
// folders of the test, with the start-up tables written as the game writes
// them and the settings and scores read as at start-up.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "assets/defaults.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "headless_platform.h"
#include "input/bindings.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/user_files.h"
#include "player/player.h"
#include "profile/high_scores.h"
#include "profile/settings.h"

class PlayerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-files-" + std::to_string(::getpid()) + "-" + TestFolderName());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        PlatformOptions options;
        options.headless = true;
        options.seed = 1;
        options.game_dir = dir_.string();
        options.config_dir = (dir_ / "config").string();
        options.data_dir = (dir_ / "data").string();
        options.state_dir = (dir_ / "state").string();
        ConfigurePlatform(options);
        ASSERT_EQ(InitPlatform(), 0);
        std::memset(key_hold, 0, sizeof key_hold);
        std::memset(pad_hold, 0, sizeof pad_hold);
        std::memset(&player, 0, sizeof player);
        func_state = STATE_TITLE;
        SetDefaults();
    }
    void TearDown() override {
        func_state = STATE_STARTUP;
        settings = DefaultSettings();
        SetLanguage(settings.language);  // the one setting in force outside the platform
        RestoreDefaultBindings();
        high_score_count = 0;
        score_names_asked = false;
        EndPlatform();
        std::filesystem::remove_all(dir_);
    }
    // What the game has handed to the writer thread is on disk first.
    std::string ReadText(const std::filesystem::path& path) const {
        FlushUserFileWrites();
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string LogText() const { return WithoutLogStamps(ReadText(dir_ / "Log.txt")); }
    void WriteText(const std::filesystem::path& path, const std::string& bytes) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::filesystem::path SettingsPathOnDisk() const { return dir_ / "config" / "settings.ini"; }
    std::filesystem::path ScoresPathOnDisk() const { return dir_ / "data" / "scores"; }

    std::filesystem::path dir_;
};

// The hold counts of one frame with these pad bits and keys pressed on it,
// the characters typed since the last frame, and no sound asked for yet.
inline void PressForOneFrame(std::initializer_list<std::int32_t> bits,
                             std::initializer_list<int> keys, const char* typed) {
    std::memset(pad_hold, 0, sizeof pad_hold);
    std::memset(key_hold, 0, sizeof key_hold);
    for (std::int32_t bit : bits) pad_hold[bit] = 1;
    for (int key : keys) key_hold[key] = 1;
    SetScriptedText(typed);
    std::memset(se_request, 0, sizeof se_request);
}

// Occurrences of `needle` in `text`.
inline int CountOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}
