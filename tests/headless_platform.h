// A headless platform for one test: virtual clock, scripted input, and a
// fresh game folder of its own (Log.txt lands there).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "platform/platform_control.h"

class HeadlessPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        PlatformOptions options;
        options.headless = true;
        options.seed = 1;
        options.game_dir = dir_.string();
        ConfigurePlatform(options);
        ASSERT_EQ(InitPlatform(), 0);
    }
    void TearDown() override {
        EndPlatform();
        std::filesystem::remove_all(dir_);
    }
    std::string LogText() const {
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

#include <unistd.h>
