// The sittings' file check (quorvel-sitting-fuzz --check-files): the files a
// short sitting leaves read back; a file left half written, one the game set
// aside as damaged, a cut replay, or a table that is not what the game writes
// are each named, and the check fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

std::string CheckPath() {
    return ProgramCommand(std::string(QUORVEL_BUILD_DIR) + "/quorvel-sitting-fuzz") +
           " --check-files ";
}

void Append(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// A game lost to the game-over screen and left for the title (the scores and
// two replays written), then OPTION's first row turned down (settings.ini).
class SittingFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new SimGameFolder("sitting-files");
        folder_->Write("keys.txt",
                       "1 1 Z\n3 200 AUTO\n830 830 DOWN\n832 832 DOWN\n840 840 Z\n880 880 DOWN\n"
                       "882 882 DOWN\n884 884 DOWN\n886 886 DOWN\n890 890 Z\n900 900 LEFT\n"
                       "910 910 X\n");
        const ProgramResult r = RunProgram(
            SimCommand() + " --no-render --frames 1000 --config " + folder_->Arg("config") +
            " --data " + folder_->Arg("data") + " --input " + folder_->Arg("keys.txt"));
        ASSERT_EQ(r.exit_code, 0) << r.out;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        work_ = folder_->Path() / "work";
        fs::remove_all(work_);
        fs::create_directories(work_);
        fs::copy(folder_->Path() / "config", work_ / "config", fs::copy_options::recursive);
        fs::copy(folder_->Path() / "data", work_ / "data", fs::copy_options::recursive);
    }
    ProgramResult Check() const {
        return RunProgram(CheckPath() + "'" + (work_ / "config").string() + "' '" +
                          (work_ / "data").string() + "'");
    }

    static SimGameFolder* folder_;
    fs::path work_;
};
SimGameFolder* SittingFiles::folder_ = nullptr;

TEST_F(SittingFiles, WhatTheGameWroteReads) {
    for (const char* file : {"config/settings.ini", "data/scores", "data/replays/last.qrp"}) {
        ASSERT_TRUE(fs::exists(work_ / file)) << file;
    }
    const ProgramResult r = Check();
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("files: 0 problems; 2 replays decoded"), std::string::npos) << r.out;
}

TEST_F(SittingFiles, EachDamageIsNamed) {
    const struct {
        const char* name;
        const char* named;  // the file the check must name
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"a temporary file left behind", "scores.tmp.4242.0",
         [](const fs::path& w) { Append(w / "data" / "scores.tmp.4242.0", "quorvel scores 2\n"); }},
        {"a file the game set aside", "practice.bad",
         [](const fs::path& w) { Append(w / "data" / "practice.bad", "junk\n"); }},
        {"a replay cut short", "last.qrp",
         [](const fs::path& w) {
             const fs::path replay = w / "data" / "replays" / "last.qrp";
             fs::resize_file(replay, fs::file_size(replay) / 2);
         }},
        {"a score table cut in a line", "scores",
         [](const fs::path& w) {
             const fs::path scores = w / "data" / "scores";
             fs::resize_file(scores, fs::file_size(scores) - 9);
         }},
        {"a settings line the game would not write", "settings.ini",
         [](const fs::path& w) { Append(w / "config" / "settings.ini", "volume = loud\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.damage(work_);
        const ProgramResult r = Check();
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("files: 1 problems"), std::string::npos) << r.out;
    }
}

}  // namespace
