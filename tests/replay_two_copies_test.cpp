// Two copies of the game (quorvel-sim) on one data folder, finishing at about
// the same moment: both keep their game with Left Ctrl on the results screen,
// or both practise a boss phase. Neither copy's kept replay, the better of
// the two games as best.qrp, nor either phase's history may be lost, in
// whichever order the two writes land.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "replay/replay_file.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int ScoreOf(const std::string& bytes) {
    Replay replay;
    std::string error;
    EXPECT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &replay, &error)) << error;
    return replay.header.score;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class TwoCopies : public ::testing::Test {
protected:
    void SetUp() override {
        for (const SimGameFolder* own : {&one_, &two_}) {
            for (const char* story : {"story(0).csv", "story(0).en.csv"}) {
                fs::create_symlink(fs::path(QUORVEL_BUILD_DIR) / story, own->Path() / story);
            }
        }
    }
    // A copy's command line: its own game folder (and so its own Log.txt),
    // the shared data folder, started `delay` seconds after the other.
    std::string Copy(const SimGameFolder& own, const std::string& delay,
                     const std::string& args) const {
        return "(sleep " + delay + "; SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + SimCommand() +
               " --no-render --dir " + own.Arg() + " --data " + shared_.Arg("data") + " " + args +
               " > " + own.Arg("out.txt") + " 2>&1)";
    }
    // Both copies at once; 0 when both ended well.
    int RunBoth(const std::string& first, const std::string& second) const {
        // RunProgram sets the environment of its first command: here, none.
        return RunProgram("true; " + first + " & a=$!; " + second +
                          "; b=$?; wait $a; exit $(( $? * 16 + b ))")
            .exit_code;
    }
    fs::path Data() const { return shared_.Path() / "data"; }

    SimGameFolder shared_{"two-copies-shared"};
    SimGameFolder one_{"two-copies-one"};
    SimGameFolder two_{"two-copies-two"};
};

// The built-in player clears the stage (the results from about pass 11780
// at both seeds); Left Ctrl keeps the game there, and the run ends on the
// results screen, which ends the game.
constexpr const char* kKeepOnResults = "0 11800 AUTO\n11850 11850 LCTRL\n";

TEST_F(TwoCopies, BothKeptReplaysSurviveAndBestIsTheBetterGame) {
    one_.Write("keys.txt", kKeepOnResults);
    two_.Write("keys.txt", kKeepOnResults);
    // A copy started later writes later: the start-up of the one is long
    // before the other's game ends, so each started on an empty folder.
    const struct Case {
        const char* name;
        const char* delay_one;
        const char* delay_two;
    } cases[] = {
        {"together", "0", "0"},
        {"seed 1 later", "0.6", "0"},
        {"seed 2 later", "0", "0.6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        const std::string args = " --frames 11900 --record ";
        ASSERT_EQ(RunBoth(Copy(one_, c.delay_one,
                               "--seed 1" + args + one_.Arg("game.qrp") + " --input " +
                                   one_.Arg("keys.txt")),
                          Copy(two_, c.delay_two,
                               "--seed 2" + args + two_.Arg("game.qrp") + " --input " +
                                   two_.Arg("keys.txt"))),
                  0)
            << Bytes(one_.Path() / "out.txt") << Bytes(two_.Path() / "out.txt");
        const std::string game_one = Bytes(one_.Path() / "game.qrp");
        const std::string game_two = Bytes(two_.Path() / "game.qrp");
        const int score_one = ScoreOf(game_one), score_two = ScoreOf(game_two);
        ASSERT_NE(score_one, score_two) << "the two games must differ to tell the best";

        // Each game as its copy recorded it, by its score, or -1 for a file
        // neither copy's game.
        const auto whose = [&](const std::string& name) {
            const std::string bytes = Bytes(Data() / "replays" / name);
            return bytes == game_one ? score_one : bytes == game_two ? score_two : -1;
        };
        const fs::path replays = Data() / "replays";
        EXPECT_EQ((std::set<int>{whose("save01.qrp"), whose("save02.qrp")}),
                  (std::set<int>{score_one, score_two}))
            << "a kept replay was lost";
        EXPECT_EQ(whose("best.qrp"), std::max(score_one, score_two))
            << "best.qrp holds the worse game";
        EXPECT_EQ(Names(replays), (std::set<std::string>{"best.qrp", "last.qrp", "save01.qrp",
                                                         "save02.qrp", "slots.lock"}));
        // Each copy's log names the slot its game went to: one each.
        const std::string logs =
            Bytes(one_.Path() / "Log.txt") + "\n" + Bytes(two_.Path() / "Log.txt");
        EXPECT_NE(logs.find("kept replay written to save01.qrp"), std::string::npos) << logs;
        EXPECT_NE(logs.find("kept replay written to save02.qrp"), std::string::npos) << logs;
        fs::remove(one_.Path() / "Log.txt");
        fs::remove(two_.Path() / "Log.txt");
    }
}

// Phases 3 and 4 practised at once by the built-in player, each a clean
// clear: the history holds both, and a second sitting of both adds to them.
TEST_F(TwoCopies, BothCopiesPracticeAttemptsAddUp) {
    for (int sitting = 1; sitting <= 2; ++sitting) {
        SCOPED_TRACE("sitting " + std::to_string(sitting));
        ASSERT_EQ(RunBoth(Copy(one_, "0", "--practice 3 --autoplay"),
                          Copy(two_, "0", "--practice 4 --autoplay")),
                  0)
            << Bytes(one_.Path() / "out.txt") << Bytes(two_.Path() / "out.txt");
        const std::string history = Bytes(Data() / "practice");
        std::istringstream lines(history);
        std::string line;
        int attempts[7] = {}, clean[7] = {}, best[7] = {};
        while (std::getline(lines, line)) {
            int phase = 0, a = 0, u = 0, b = 0;
            if (std::sscanf(line.c_str(), "%d %d %d %d", &phase, &a, &u, &b) == 4 && phase >= 1 &&
                phase <= 6) {
                attempts[phase] = a;
                clean[phase] = u;
                best[phase] = b;
            }
        }
        for (int phase = 1; phase <= 6; ++phase) {
            SCOPED_TRACE("phase " + std::to_string(phase) + "\n" + history);
            const bool practised = phase == 3 || phase == 4;
            EXPECT_EQ(attempts[phase], practised ? sitting : 0);
            EXPECT_EQ(clean[phase], practised ? sitting : 0);
            EXPECT_EQ(best[phase] > 0, practised);
        }
    }
}

}  // namespace
