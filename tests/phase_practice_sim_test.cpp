// A boss phase practised alone, through quorvel-sim as a player starts it:
// --practice shows the boss in that phase within four seconds, in the state a
// full game has as the same phase begins (the built-in player's whole run is
// the full game); the practice ends with its phase, counts in the practice
// history and never in the scores, and replays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/game_start.h"
#include "core/game_state.h"
#include "headless_platform.h"
#include "replay/replay_file.h"
#include "run_program.h"
#include "trace_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFourSeconds = 4 * 60;
constexpr int kPauseBeforePattern = 175;  // passes from a phase's start to its pattern

class PhasePracticeSim : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quorvel-phase-practice-" + std::to_string(::getpid()) + "-" + TestFolderName());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A run with its trace read back; the run must end well.
    Trace Run(const std::string& args, const std::string& trace_name) {
        const ProgramResult r =
            RunProgram(SimCommand() + " --no-render " + args + " --trace " + Path(trace_name));
        EXPECT_EQ(r.exit_code, 0) << args << ": " << r.out;
        return ReadTraceFile((dir_ / trace_name).string());
    }
    std::string Path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

// The first pass at or after `from` with the boss on the field in `phase`, or -1.
int PhaseStart(const Trace& t, int phase, int from = 0) {
    for (int i = from; i < static_cast<int>(t.size()); ++i) {
        if (t[i].Int("boss.active") == 1 && t[i].Int("boss.phase") == phase) return i;
    }
    return -1;
}

// The first pass at or after `from` whose pattern runs, or -1.
int PatternStart(const Trace& t, int from) {
    for (int i = from; i < static_cast<int>(t.size()); ++i) {
        if (t[i].Int("boss.state") == 2) return i;
    }
    return -1;
}

TEST_F(PhasePracticeSim, EachPhaseBeginsWithinFourSecondsAsInAFullGame) {
    const Trace full = Run("--autoplay --seed 1", "full.jsonl");
    // The counter each phase's pattern reads, kept in the trace's carry rows.
    const char* counter[PRACTICE_PHASE_COUNT] = {"carry.spray_count", "carry.floor_count",
                                                 "carry.burst_count", "carry.rain_count",
                                                 "carry.fan_count",   "carry.laser_count"};
    for (int phase = 0; phase < PRACTICE_PHASE_COUNT; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase + 1));
        const int f = PhaseStart(full, phase);
        ASSERT_GE(f, 0) << "the full game never reached the phase";
        const Trace t = Run(
            "--practice " + std::to_string(phase + 1) + " --frames " + std::to_string(kFourSeconds),
            "practice.jsonl");
        const int p = PhaseStart(t, phase);
        ASSERT_GE(p, 0) << "the phase did not begin within " << kFourSeconds << " passes";
        EXPECT_EQ(t[p - 1].Int("func_state"), STATE_PLAY);
        EXPECT_NE(t[p - 1].Int("boss.phase"), phase) << "the phase began before the first pass";

        // The phase's first pass.
        for (const char* field : {"func_state", "stage_count", "boss.state", "boss.hp_max",
                                  "player.lives", "counts.boss_bullets", "counts.lasers"}) {
            EXPECT_EQ(t[p].Int(field), full[f].Int(field)) << field;
        }
        EXPECT_EQ(t[p].Int(counter[phase]), full[f].Int(counter[phase])) << counter[phase];
        EXPECT_EQ(t[p].ListHas("se", 32), full[f].ListHas("se", 32))
            << "the impact of the phase change: " << t[p].Text("se") << " against "
            << full[f].Text("se");
        EXPECT_EQ(t[p].Int("player.power"), 500) << "practice is at full power";
        // Where the boss stands is the same while no phase has moved it; the
        // third phase moves it at random.
        if (phase <= 2) {
            EXPECT_EQ(t[p].Text("boss.x"), full[f].Text("boss.x"));
            EXPECT_EQ(t[p].Text("boss.y"), full[f].Text("boss.y"));
        }

        // The pause before the pattern, and the pattern's hit points.
        const int fp = PatternStart(full, f);
        const int pp = PatternStart(t, p);
        ASSERT_GE(fp, 0);
        ASSERT_GE(pp, 0) << "the pattern did not start within the run";
        EXPECT_EQ(pp - p, fp - f);
        EXPECT_EQ(pp - p, kPauseBeforePattern);
        EXPECT_EQ(t[pp].Int("boss.hp_max"), full[fp].Int("boss.hp_max"));
        EXPECT_EQ(t[pp].Int("boss.hp"), t[pp].Int("boss.hp_max")) << "nobody shot at it";
        EXPECT_EQ(t[pp].Int("boss.phase"), phase);
    }
}

// The built-in player beats the first phase alone: the game ends at the
// results with the phase, the history counts one clean clear, the scores are
// not touched and the replay plays back.
TEST_F(PhasePracticeSim, APhasePracticeEndsWithItsPhaseAndCountsOnlyInTheHistory) {
    const Trace t =
        Run("--practice 1 --autoplay --data " + Path("data") + " --record " + Path("phase1.qrp"),
            "trace.jsonl");
    ASSERT_FALSE(t.empty());
    int clear = -1;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        EXPECT_LE(t[i].Int("boss.phase"), 0) << "pass " << i << " went past the practised phase";
        if (clear < 0 && t[i].Int("func_state") == STATE_CLEAR) clear = i;
    }
    ASSERT_GE(clear, 0) << "the practice never reached the results";
    EXPECT_EQ(t[clear].Int("hiscore"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "data" / "scores")) << Read("data/scores");

    const std::string history = Read("data/practice");
    ASSERT_EQ(history.rfind("quorvel practice 1\n", 0), 0u) << history;
    int phase = 0, attempts = 0, clean = 0, best = 0;
    const std::size_t at = history.find("\n1 ");
    ASSERT_NE(at, std::string::npos) << history;
    ASSERT_EQ(
        std::sscanf(history.c_str() + at + 1, "%d %d %d %d", &phase, &attempts, &clean, &best), 4)
        << history;
    EXPECT_EQ(attempts, 1) << history;
    EXPECT_GT(best, 0) << history;
    EXPECT_LE(best, 5940) << history;
    EXPECT_NE(history.find("\n2 0 0 0\n"), std::string::npos) << "other phases untouched";

    std::string error;
    Replay replay;
    const std::string bytes = Read("phase1.qrp");
    ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &replay, &error)) << error;
    EXPECT_TRUE(replay.header.practice);
    EXPECT_EQ(replay.header.start, GAME_START_PHASE_FIRST);
    const ProgramResult play =
        RunProgram(SimCommand() + " --no-render --replay " + Path("phase1.qrp"));
    EXPECT_EQ(play.exit_code, 0) << play.out;
    EXPECT_NE(play.out.find("replay: MATCH"), std::string::npos) << play.out;
}

}  // namespace
