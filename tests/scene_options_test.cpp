// A player's options and record through quorvel-sim: what the option screen
// changes is kept for the next start, a moved shot key fires, the record
// survives into the next run, and a run without --config or --data touches
// none of the player's own folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_platform.h"
#include "run_program.h"
#include "trace_reader.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SceneOptions : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quorvel-scene-" + std::to_string(::getpid()) + "-" + TestFolderName());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Script(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    // Single-pass taps of `key` from `from` to `to`, every `step` passes.
    static std::string Taps(int from, int to, int step, const char* key) {
        std::string s;
        for (int p = from; p <= to; p += step) {
            s += std::to_string(p) + " " + std::to_string(p) + " " + key + "\n";
        }
        return s;
    }
    // A run in this test's own game folder, so its Log.txt stays there too.
    Trace Run(const std::string& args) const {
        const ProgramResult r =
            RunProgram(SimCommand() + " --no-render --trace - --dir " + game_.Arg() + " " + args);
        EXPECT_EQ(r.exit_code, 0) << r.out;
        return ParseTrace(r.out);
    }
    static bool ShotsBetween(const Trace& trace, int from, int to) {
        for (const TraceRecord& t : trace) {
            const long long pass = t.Int("pass");
            if (pass >= from && pass <= to && t.Int("func_state") == 100 &&
                t.Int("counts.player_shots") > 0) {
                return true;
            }
        }
        return false;
    }
    fs::path dir_;
    SimGameFolder game_{"options-" + std::string(TestFolderName())};
};

// The player opens OPTION, turns the music to 30 %, moves shot to the space
// bar, picks full screen, leaves, and plays with space; the next start finds
// all three.
TEST_F(SceneOptions, ChangesAreKeptAndTheMovedShotKeyPlays) {
    const std::string config = (dir_ / "config").string();
    std::string first = Taps(10, 25, 5, "DOWN") + "30 30 Z\n" +  // OPTION
                        Taps(40, 70, 5, "LEFT") +                // music 100 % -> 30 %
                        Taps(80, 110, 5, "DOWN") + "115 115 Z\n120 120 SPACE\n" +  // shot -> SPACE
                        Taps(130, 145, 5, "UP") + Taps(150, 155, 5, "RIGHT") +     // full screen
                        "165 165 X\n" +                                            // back, saved
                        Taps(180, 396, 4, "SPACE") + "400 600 SPACE\n";
    const auto trace1 =
        Run("--frames 601 --config " + config + " --input " + Script("first.txt", first).string());
    const std::string ini = ReadText(dir_ / "config" / "settings.ini");
    EXPECT_NE(ini.find("music_volume = 30\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("key_shot = SPACE\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("screen = fullscreen\n"), std::string::npos) << ini;
    EXPECT_TRUE(ShotsBetween(trace1, 400, 600)) << "space fires";

    // Next start: Z no longer chooses on the title; space starts and fires.
    std::string second = "20 20 Z\n" + Taps(30, 246, 4, "SPACE") + "250 450 SPACE\n";
    const auto trace2 = Run("--frames 451 --config " + config + " --input " +
                            Script("second.txt", second).string());
    ASSERT_GT(trace2.size(), 26u);
    EXPECT_EQ(trace2[25].Int("func_state"), 1) << "Z is not shot any more";
    EXPECT_TRUE(ShotsBetween(trace2, 250, 450));
    EXPECT_EQ(ReadText(dir_ / "config" / "settings.ini"), ini) << "a plain start rewrites nothing";
}

// The autoplayer beats a kept record of 1000; the next run starts with its score.
TEST_F(SceneOptions, ABeatenRecordIsKeptIntoTheNextRun) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    std::ofstream(data / "scores") << "quorvel scores 1\n1000 - 0 2026-01-01\n";
    const auto run = Run("--autoplay --seed 1 --data " + data.string());
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run.front().Int("hiscore"), 1000);
    long long best = 0;
    for (const TraceRecord& t : run) best = std::max(best, t.Int("player.score"));
    ASSERT_GT(best, 1000);
    EXPECT_EQ(run.back().Int("hiscore"), best);
    const std::string scores = ReadText(data / "scores");
    EXPECT_NE(scores.find(std::to_string(best) + " "), std::string::npos) << scores;
    EXPECT_NE(scores.find("\n1000 - 0 2026-01-01\n"), std::string::npos) << scores;

    const auto next = Run("--frames 3 --data " + data.string());
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next.back().Int("hiscore"), best);
}

// Without --config and --data a run works in a temporary folder of its own;
// fontconfig reads the system's font cache, so it makes none in the home either.
TEST_F(SceneOptions, ARunWithoutFoldersLeavesThePlayersFilesAlone) {
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    const fs::path script = Script("f11.txt",
                                   "5 5 F11\n10 10 DOWN\n15 15 DOWN\n20 20 DOWN\n25 25 DOWN\n"
                                   "30 30 Z\n40 40 X\n");
    const std::string env = "HOME=" + home.string() + " XDG_CONFIG_HOME=" + (home / "c").string() +
                            " XDG_DATA_HOME=" + (home / "d").string() +
                            " XDG_STATE_HOME=" + (home / "s").string() +
                            " XDG_CACHE_HOME=" + (home / ".cache").string() + " ";
    const ProgramResult r = RunProgram(env + SimCommand() + " --no-render --frames 50 --dir " +
                                       game_.Arg() + " --input " + script.string());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(fs::is_empty(home)) << "nothing written under the player's folders";
}

}  // namespace
