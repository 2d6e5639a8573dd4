// Replays through quorvel-sim as a player or a CI job uses them: the built-in
// player's whole stage is recorded and checked back; one altered byte of its
// input is caught at the first checkpoint after the pass it changes; a
// practice game from the boss's second appearance is recorded and replayable;
// the later games of a sitting replay whatever came before them. The viewer:
// its speeds draw only the shown passes, pause and step, jumps land where
// plain playback stands, the end comes back to the REPLAY list; a replay's
// input ends with its game and never reaches the title's menus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_platform.h"
#include "platform/platform_control.h"
#include "replay/replay_file.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLeftBit = 0;  // logical button bits: field order of the button map
constexpr int kUpBit = 1;
constexpr int kRightBit = 2;
constexpr int kDownBit = 3;
constexpr int kShotBit = 4;
constexpr std::size_t kFirstRunAt = 2686;  // offset of the input section's first run

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Replay Decode(const std::string& bytes) {
    Replay r;
    std::string error;
    EXPECT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &r, &error)) << error;
    return r;
}

std::size_t VarintSize(std::uint32_t v) {
    std::size_t n = 1;
    for (; v >= 0x80; v >>= 7) ++n;
    return n;
}

std::vector<std::string> TraceLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The integer after "key": in a trace line, searching from `anchor` on.
long Field(const std::string& line, const std::string& key, const std::string& anchor = "") {
    const std::size_t from = anchor.empty() ? 0 : line.find("\"" + anchor + "\":");
    const std::size_t at = line.find("\"" + key + "\":", from);
    if (from == std::string::npos || at == std::string::npos) return -999999;
    return std::strtol(line.c_str() + at + key.size() + 3, nullptr, 10);
}

// The trace line without its pass number and timing: the game's state alone.
std::string StateOf(const std::string& line) {
    const std::size_t from = line.find(',');
    const std::size_t to = line.rfind(",\"work_us\"");
    return line.substr(from, to - from);
}

// The integer after "replay: " + `what` in the sim's output, or -1.
long Reported(const std::string& out, const std::string& what) {
    const std::size_t at = out.find("replay: " + what);
    if (at == std::string::npos) return -1;
    return std::strtol(out.c_str() + at + 8 + what.size(), nullptr, 10);
}

class ReplaySimTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quorvel-replay-" + std::to_string(::getpid()) + "-" + TestFolderName());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    ProgramResult Sim(const std::string& args) {
        return RunProgram(SimCommand() + " --no-render " + args);
    }
    std::string Path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }
    // The built-in player's first `passes` passes of seed 1, recorded.
    void RecordAutoplay(const std::string& file, int passes) {
        const ProgramResult rec = Sim("--autoplay --seed 1 --frames " + std::to_string(passes) +
                                      " --record " + Path(file));
        ASSERT_EQ(rec.exit_code, 0) << rec.out;
    }
    void WriteKeys(const std::string& keys) { std::ofstream(dir_ / "keys.txt") << keys; }

    fs::path dir_;
};

TEST_F(ReplaySimTest, AutoplayStageReplaysAndAnAlteredByteIsCaughtWhereItActs) {
    for (const char* seed : {"1", "2"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const std::string file = std::string("run") + seed + ".qrp";
        const ProgramResult rec =
            Sim(std::string("--autoplay --seed ") + seed + " --record " + Path(file));
        ASSERT_EQ(rec.exit_code, 0) << rec.out;
        const std::string bytes = ReadBytes(dir_ / file);
        const Replay replay = Decode(bytes);
        EXPECT_TRUE(replay.header.cleared);
        EXPECT_GE(replay.header.rank, 0);
        EXPECT_GT(replay.header.score, 0);
        ASSERT_GT(replay.checkpoints.size(), 50u);  // a whole stage: thousands of passes

        const ProgramResult play = Sim("--replay " + Path(file));
        EXPECT_EQ(play.exit_code, 0) << play.out;
        EXPECT_NE(play.out.find("replay: MATCH: all " + std::to_string(replay.checkpoints.size()) +
                                " checkpoints"),
                  std::string::npos)
            << play.out;
        if (std::string(seed) != "1") continue;

        // Find a run in the stage's first part where the ship holds still
        // sideways for a while, and hold left through it instead.
        std::size_t at = kFirstRunAt;
        std::uint32_t pass = 0;
        std::size_t altered_at = 0;
        std::uint32_t altered_pass = 0;
        for (const ReplayRun& run : replay.runs) {
            const bool sideways = (run.buttons >> kLeftBit & 1) || (run.buttons >> kRightBit & 1);
            if (pass >= 600 && !sideways && run.passes >= 8) {
                altered_at = at;
                altered_pass = pass;
                break;
            }
            at += 2 + VarintSize(run.passes);
            pass += run.passes;
        }
        ASSERT_NE(altered_at, 0u) << "no still run to alter";
        std::string altered = bytes;
        altered[altered_at] = static_cast<char>(altered[altered_at] | (1 << kLeftBit));
        std::ofstream(dir_ / "altered.qrp", std::ios::binary) << altered;

        int expected = 0;
        while (replay.checkpoints[expected].pass < altered_pass) ++expected;
        const ProgramResult bad = Sim("--replay " + Path("altered.qrp"));
        EXPECT_EQ(bad.exit_code, 1) << bad.out;
        EXPECT_NE(bad.out.find("replay: DESYNC at checkpoint " + std::to_string(expected) + " of " +
                               std::to_string(replay.checkpoints.size()) + " (pass " +
                               std::to_string(replay.checkpoints[expected].pass) + ")"),
                  std::string::npos)
            << "altered pass " << altered_pass << ": " << bad.out;
    }
}

// Replays recorded before play moved by the game's own maths (format version
// 4, by the C library's) keep following their games on the machine they were
// made on: 64-bit x86 with glibc. The version alone picks the maths: the same
// file claiming version 5 is played with the game's own, and parts ways.
TEST_F(ReplaySimTest, ReplaysRecordedWithTheLibraryMathsStillFollowTheirGames) {
#if !(defined(__x86_64__) && defined(__GLIBC__))
    GTEST_SKIP() << "these files were recorded with glibc's maths on 64-bit x86";
#endif
    const fs::path folder = fs::path(QUORVEL_SOURCE_DIR) / "tests/replays/before-own-maths";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        const Replay replay = Decode(ReadBytes(entry.path()));
        EXPECT_EQ(replay.header.version, 4);
        const ProgramResult play = Sim("--replay '" + entry.path().string() + "'");
        EXPECT_EQ(play.exit_code, 0) << play.out;
        EXPECT_NE(play.out.find("replay: MATCH: all " + std::to_string(replay.checkpoints.size()) +
                                " checkpoints"),
                  std::string::npos)
            << play.out;
        ++files;
    }
    ASSERT_GE(files, 3) << "the recorded files are missing from " << folder;

    std::string bytes = ReadBytes(folder / "autoplay-seed1.qrp");
    bytes[4] = 5;  // the format version, little-endian u16
    std::ofstream(dir_ / "claims-5.qrp", std::ios::binary) << bytes;
    const ProgramResult own = Sim("--replay " + Path("claims-5.qrp"));
    EXPECT_EQ(own.exit_code, 1) << own.out;
    EXPECT_NE(own.out.find("replay: DESYNC at checkpoint"), std::string::npos) << own.out;
}

TEST_F(ReplaySimTest, FilesThatCannotBePlayedAreRefusedWithTheirReason) {
    std::ofstream(dir_ / "short.qrp", std::ios::binary) << "QRPL\x01";
    std::ofstream(dir_ / "text.qrp", std::ios::binary) << "just some notes\n";
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"short.qrp", "truncated replay: the file ends inside the format version"},
        {"text.qrp", "not a Quorvel replay"},
        {"missing.qrp", "cannot read"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = Sim("--replay " + Path(c.args));
        EXPECT_EQ(r.exit_code, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
    const ProgramResult both = Sim("--autoplay --replay " + Path("short.qrp"));
    EXPECT_EQ(both.exit_code, 2);
    EXPECT_NE(both.out.find("no --autoplay with it"), std::string::npos) << both.out;
}

// Title item 1 opens the practice list; its third line starts at the boss's
// second appearance with full power.
TEST_F(ReplaySimTest, PracticeFromTheSecondAppearanceReachesPhaseTwoAndReplays) {
    constexpr int kChosenAt = 20;
    std::ofstream(dir_ / "keys.txt") << "4 4 DOWN\n"  // title cursor to PRACTICE
                                        "8 8 Z\n"     // open the list
                                        "12 12 DOWN\n14 14 DOWN\n"
                                        "20 20 Z\n"   // boss, second appearance
                                        "60 400 Z\n"  // shoot at it
                                        "401 401 ESC\n"
                                        "440 440 DOWN\n442 442 DOWN\n450 450 Z\n";  // title
    const ProgramResult rec =
        Sim("--seed 5 --frames 500 --input " + Path("keys.txt") + " --trace " +
            Path("trace.jsonl") + " --record " + Path("practice.qrp"));
    ASSERT_EQ(rec.exit_code, 0) << rec.out;

    const std::vector<std::string> trace = TraceLines(dir_ / "trace.jsonl");
    ASSERT_GT(trace.size(), 400u);
    int first_play = -1, phase_two = -1;
    for (int pass = kChosenAt; pass < static_cast<int>(trace.size()); ++pass) {
        const std::string& line = trace[pass];
        if (first_play < 0 && Field(line, "func_state") == 100) {
            first_play = pass;
            EXPECT_EQ(Field(line, "stage_count"), 3000) << line;
            EXPECT_EQ(Field(line, "power", "player"), 500) << line;
            EXPECT_EQ(Field(line, "lives", "player"), 3) << line;
        }
        if (Field(line, "phase", "boss") == 2 && Field(line, "state", "boss") == 2) {
            phase_two = pass;
            break;
        }
    }
    ASSERT_GE(first_play, 0);
    ASSERT_GE(phase_two, 0) << "the second appearance's first phase never began";
    EXPECT_LE(phase_two - first_play, 4 * 60) << "more than four seconds to phase 2";

    const Replay replay = Decode(ReadBytes(dir_ / "practice.qrp"));
    EXPECT_TRUE(replay.header.practice);
    EXPECT_EQ(replay.header.start, GAME_START_BOSS_SECOND);
    const ProgramResult play = Sim("--replay " + Path("practice.qrp"));
    EXPECT_EQ(play.exit_code, 0) << play.out;
    EXPECT_NE(play.out.find("replay: MATCH"), std::string::npos) << play.out;
}

// A later game inherits what the earlier ones left behind: the boss's pattern
// counters, a veil still running, the results screen's timers, a replay
// stopped halfway through the dialogue. Each sitting's last game (the one
// --record keeps) must play back in a fresh process. AUTO hands passes to the
// built-in player.
TEST_F(ReplaySimTest, TheLaterGameOfASittingReplays) {
    // Practice from the boss's second appearance, played past its first phase
    // change and left during the next phase's flash.
    const std::string practice =
        "4 4 DOWN\n8 8 Z\n12 12 DOWN\n14 14 DOWN\n20 20 Z\n21 1300 AUTO\n"
        "1301 1301 ESC\n1340 1340 DOWN\n1342 1342 DOWN\n1350 1350 Z\n";
    struct Case {
        const char* name;
        std::string keys;
        int frames;  // the run ends a little after the later game's boss reaches its third phase
    } cases[] = {
        {"practice, then a game into the boss's second appearance",
         practice + "1370 1370 Z\n1380 30000 AUTO\n", 7400},
        {"a cleared game, then another into the boss's second appearance", "0 30000 AUTO\n", 18250},
        // A short game left from the pause menu; REPLAY shows it and Escape
        // stops it in its dialogue, back to the list; X to the title, and a
        // new game reads its dialogue.
        {"a replay stopped in its dialogue, then a game",
         "5 5 Z\n15 200 AUTO\n300 300 ESC\n340 340 DOWN\n342 342 DOWN\n350 350 Z\n"
         "370 370 DOWN\n372 372 DOWN\n380 380 Z\n390 390 Z\n440 440 ESC\n450 450 X\n"
         "470 470 Z\n480 900 AUTO\n",
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_ / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(dir_ / "keys.txt") << c.keys;
        const ProgramResult rec =
            Sim("--frames " + std::to_string(c.frames) + " --input " + Path("keys.txt") +
                " --data " + Path("data") + " --record " + Path("later.qrp"));
        ASSERT_EQ(rec.exit_code, 0) << rec.out;
        const Replay replay = Decode(ReadBytes(dir_ / "later.qrp"));
        EXPECT_FALSE(replay.header.practice);
        const ProgramResult play = Sim("--replay " + Path("later.qrp"));
        EXPECT_EQ(play.exit_code, 0) << play.out;
        EXPECT_NE(play.out.find("replay: MATCH"), std::string::npos) << play.out;
    }
}

// A game that enters the score table and is left from the game-over menu
// asks its name on a page of its own; the game itself ends exactly as its
// replay (which asks nothing) ends, whichever way it was left, and the game
// after the page replays too.
TEST_F(ReplaySimTest, AGameLeftThroughTheNamePageReplays) {
    // Standing still: game over, continue, game over again at pass 1580.
    const std::string to_second_game_over = "5 5 Z\n25 70 X\n760 760 Z\n";
    struct Case {
        const char* name;
        std::string menu;    // the second game-over menu's choice
        std::string typing;  // on the name page
        const char* kept;    // the name the result is kept under
    } cases[] = {
        {"retry", "1590 1590 DOWN\n1600 1600 Z\n", "", " PLAYER\n"},
        // The shot and bomb keys held on the page neither accept nor delete.
        {"title", "1590 1590 DOWN\n1592 1592 DOWN\n1600 1600 Z\n1640 1640 Z\n",
         "1610 1610 TEXT Alex\n1612 1612 Z X\n", " ALEX\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_ / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        // The name page opens on the pass after the choice; Enter takes
        // "PLAYER" and the next game (retried or started) runs a while.
        WriteKeys(to_second_game_over + c.menu + c.typing + "1620 1620 ENTER\n");
        const ProgramResult rec = Sim("--ask-names --frames 1900 --input " + Path("keys.txt") +
                                      " --data " + Path("data") + " --trace " + Path("t.jsonl"));
        ASSERT_EQ(rec.exit_code, 0) << rec.out;
        // The page was shown: the title's state between the two games, the
        // name entered.
        const std::vector<std::string> trace = TraceLines(dir_ / "t.jsonl");
        ASSERT_GT(trace.size(), 1700u);
        EXPECT_EQ(Field(trace[1610], "func_state"), 1) << trace[1610];
        EXPECT_NE(ReadBytes(data / "scores").find(c.kept), std::string::npos)
            << ReadBytes(data / "scores");
        for (const char* slot : {"best.qrp", "last.qrp"}) {
            ASSERT_TRUE(fs::exists(data / "replays" / slot)) << slot;
            const ProgramResult play = Sim("--replay " + Path("data/replays/" + std::string(slot)));
            EXPECT_EQ(play.exit_code, 0) << slot << ": " << play.out;
            EXPECT_NE(play.out.find("replay: MATCH"), std::string::npos)
                << slot << ": " << play.out;
        }
        EXPECT_EQ(Decode(ReadBytes(data / "replays" / "best.qrp")).header.passes, 1595u);
    }
}

// Watched from the list: 8x draws one pass in eight and still plays every
// pass; 1/2x plays a pass every second frame and draws every frame.
TEST_F(ReplaySimTest, ViewerSpeedsPlayAndDrawTheirPasses) {
    RecordAutoplay("short.qrp", 1500);
    struct Case {
        const char* name;
        const char* keys;
        int drawn_most;     // drawn passes of the 700, at most
        int drawn_least;    // and at least
        int played_of_200;  // game passes over loop passes 400-599 (after the dialogue)
    } cases[] = {
        {"normal speed", "", 700, 700, 200},
        // 10 to 14: 2x, 4x, 8x; from then one pass in eight is drawn (a few
        // more where the ship may be lost for good, whose picture is kept).
        {"eight times", "10 10 RIGHT\n12 12 RIGHT\n14 14 RIGHT\n", 700 / 8 + 14 + 10, 10 + 685 / 8,
         200},
        {"half", "10 10 LEFT\n", 700, 700, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteKeys(c.keys);
        const ProgramResult run =
            RunProgram(SimCommand() + " --frames 700 --replay " + Path("short.qrp") + " --input " +
                       Path("keys.txt") + " --trace " + Path("trace.jsonl"));
        const long drawn = Reported(run.out, "");
        EXPECT_LE(drawn, c.drawn_most) << run.out;
        EXPECT_GE(drawn, c.drawn_least) << run.out;
        const std::vector<std::string> trace = TraceLines(dir_ / "trace.jsonl");
        ASSERT_EQ(trace.size(), 700u);
        EXPECT_EQ(Field(trace[599], "frame_count") - Field(trace[399], "frame_count"),
                  c.played_of_200);
    }
}

// X pauses: no pass is played but the three asked for with Z; X goes on.
TEST_F(ReplaySimTest, ViewerPausesAndStepsOnePassAtATime) {
    RecordAutoplay("short.qrp", 1500);
    WriteKeys("300 300 X\n320 320 Z\n330 330 Z\n331 331 Z\n340 340 Z\n360 360 X\n");
    const ProgramResult run = Sim("--frames 400 --replay " + Path("short.qrp") + " --input " +
                                  Path("keys.txt") + " --trace " + Path("trace.jsonl"));
    const std::vector<std::string> trace = TraceLines(dir_ / "trace.jsonl");
    ASSERT_EQ(trace.size(), 400u) << run.out;
    // 331 is the second pass Z is down: held, not pressed again.
    EXPECT_EQ(Field(trace[359], "frame_count") - Field(trace[299], "frame_count"), 3);
    EXPECT_EQ(StateOf(trace[325]), StateOf(trace[320]));
    EXPECT_NE(StateOf(trace[330]), StateOf(trace[320]));
    EXPECT_EQ(Field(trace[399], "frame_count") - Field(trace[359], "frame_count"), 40);
}

// Down at loop pass 1000 plays the replay again from its start up to ten
// seconds back, without pictures; up later plays ten seconds on. From the
// restart on, every pass stands exactly where plain playback stood 999 loop
// passes earlier, and every checkpoint of the file still matches.
TEST_F(ReplaySimTest, ViewerJumpsLandWherePlainPlaybackStands) {
    const ProgramResult rec = Sim("--autoplay --seed 1 --record " + Path("stage.qrp"));
    ASSERT_EQ(rec.exit_code, 0) << rec.out;
    const ProgramResult plain =
        Sim("--replay " + Path("stage.qrp") + " --trace " + Path("plain.jsonl"));
    ASSERT_EQ(plain.exit_code, 0) << plain.out;
    WriteKeys("1000 1000 DOWN\n2500 2500 UP\n5000 5000 UP\n");
    const ProgramResult jumped = Sim("--replay " + Path("stage.qrp") + " --input " +
                                     Path("keys.txt") + " --trace " + Path("jumped.jsonl"));
    EXPECT_EQ(jumped.exit_code, 0) << jumped.out;
    EXPECT_NE(jumped.out.find("replay: MATCH"), std::string::npos) << jumped.out;

    const std::vector<std::string> p = TraceLines(dir_ / "plain.jsonl");
    const std::vector<std::string> j = TraceLines(dir_ / "jumped.jsonl");
    ASSERT_EQ(j.size(), p.size() + 999);
    for (std::size_t pass = 0; pass < 1000; ++pass) {
        ASSERT_EQ(StateOf(j[pass]), StateOf(p[pass])) << "before the jump, pass " << pass;
    }
    for (std::size_t pass = 1000; pass < j.size(); ++pass) {
        ASSERT_EQ(StateOf(j[pass]), StateOf(p[pass - 999])) << "pass " << pass;
    }
}

// A replay that ends before its game does (here: recorded up to the end of
// the run) comes back to the REPLAY list on its own line: Z there watches
// it again. Escape stops it, back to the list on its line too (whether the
// viewer is paused or not): Z watches it once more from its start.
TEST_F(ReplaySimTest, AReplayEndsOrIsStoppedBackOnItsLineOfTheList) {
    RecordAutoplay("short.qrp", 600);
    fs::create_directories(dir_ / "data" / "replays");
    fs::copy_file(dir_ / "short.qrp", dir_ / "data" / "replays" / "save01.qrp");
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "stopped while paused" : "stopped while playing");
        WriteKeys(std::string("4 4 DOWN\n6 6 DOWN\n10 10 Z\n14 14 DOWN\n16 16 DOWN\n20 20 Z\n"
                              "700 700 Z\n") +
                  (paused ? "750 750 X\n" : "") + "760 760 ESC\n770 770 Z\n");
        const ProgramResult run = Sim("--frames 860 --data " + Path("data") + " --input " +
                                      Path("keys.txt") + " --trace " + Path("trace.jsonl"));
        ASSERT_EQ(run.exit_code, 0) << run.out;
        const std::vector<std::string> trace = TraceLines(dir_ / "trace.jsonl");
        ASSERT_EQ(trace.size(), 860u);
        EXPECT_EQ(Field(trace[20], "func_state"), 99);   // save01 chosen
        EXPECT_GE(Field(trace[400], "func_state"), 99);  // watched
        EXPECT_EQ(Field(trace[650], "func_state"), 1);   // ended: the list
        EXPECT_EQ(Field(trace[700], "func_state"), 99);  // Z on save01 again
        EXPECT_GE(Field(trace[745], "func_state"), 99);
        EXPECT_EQ(Field(trace[765], "func_state"), 1) << "stopped";
        // Z after the stop plays save01 from its start again: the game of
        // the list's line, not a new game of the title's START.
        EXPECT_EQ(Field(trace[770], "func_state"), 99);
        for (int k = 1; k <= 40; ++k) {
            ASSERT_EQ(StateOf(trace[770 + k]), StateOf(trace[700 + k])) << "pass " << 770 + k;
        }
    }
}

// Pixels of exactly 0xRRGGBB in a PNG screenshot, inside [x1, x2) x [y1, y2).
int PixelsOf(const fs::path& png, std::uint32_t rgb, int x1, int y1, int x2, int y2) {
    std::vector<std::uint32_t> picture(640 * 480);
    if (LoadPicturePng(png.string().c_str(), 640, 480, picture.data()) != 0) return -1;
    int n = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) n += picture[y * 640 + x] == rgb;
    }
    return n;
}

// A watched replay that stops following its file says so: the viewer's
// label turns red while it plays on, and the REPLAY list it comes back to
// names the pass. A replay that follows its file shows neither.
TEST_F(ReplaySimTest, AReplayOutOfStepSaysSoInTheViewerAndOnTheList) {
    RecordAutoplay("good.qrp", 600);
    std::string bytes = ReadBytes(dir_ / "good.qrp");
    // The shot button of every run from the fourth on is turned around.
    const Replay replay = Decode(bytes);
    std::size_t at = kFirstRunAt;
    for (std::size_t i = 0; i < replay.runs.size(); ++i) {
        if (i >= 3) bytes[at] = static_cast<char>(bytes[at] ^ (1 << kShotBit));
        at += 2 + VarintSize(replay.runs[i].passes);
    }
    std::ofstream(dir_ / "bad.qrp", std::ios::binary) << bytes;
    WriteKeys("4 4 DOWN\n6 6 DOWN\n10 10 Z\n14 14 DOWN\n16 16 DOWN\n20 20 Z\n");
    constexpr std::uint32_t kLabelRed = 0xff6060;
    constexpr std::uint32_t kWarning = 0xff7864;
    for (const char* file : {"good.qrp", "bad.qrp"}) {
        SCOPED_TRACE(file);
        const bool bad = std::string(file) == "bad.qrp";
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data" / "replays");
        fs::copy_file(dir_ / file, dir_ / "data" / "replays" / "save01.qrp");
        const ProgramResult run = RunProgram(
            SimCommand() + " --frames 700 --data " + Path("data") + " --input " + Path("keys.txt") +
            " --shot 580:" + Path("watched.png") + " --shot 690:" + Path("list.png"));
        ASSERT_EQ(run.exit_code, 0) << run.out;
        const int red = PixelsOf(dir_ / "watched.png", kLabelRed, 392, 404, 640, 440);
        const int warning = PixelsOf(dir_ / "list.png", kWarning, 0, 0, 640, 480);
        if (bad) {
            EXPECT_GT(red, 20);
            EXPECT_GT(warning, 20);
        } else {
            EXPECT_EQ(red, 0);
            EXPECT_EQ(warning, 0);
        }
    }
}

// A shared file whose input goes on after its game has left for the title
// (through the pause menu) would drive the title's menus: to OPTION, where a
// row is changed and kept, or to QUIT. Playback ends with the game instead:
// nothing of the rest is played, no settings file is written, the program
// does not quit.
TEST_F(ReplaySimTest, AReplayEndsWithItsGameAndNeverReachesTheTitleMenus) {
    WriteKeys("5 5 Z\n10 500 AUTO\n520 520 ESC\n560 560 DOWN\n562 562 DOWN\n570 570 Z\n");
    const ProgramResult rec =
        Sim("--seed 3 --frames 600 --input " + Path("keys.txt") + " --record " + Path("game.qrp"));
    ASSERT_EQ(rec.exit_code, 0) << rec.out;
    const Replay game = Decode(ReadBytes(dir_ / "game.qrp"));
    ASSERT_EQ(game.runs.back().buttons & (1 << kShotBit), 1 << kShotBit)
        << "the recording ends on the press that leaves for the title";

    const std::uint16_t down = 1 << kDownBit, up = 1 << kUpBit, shot = 1 << kShotBit;
    const std::uint16_t right = 1 << kRightBit;
    struct Case {
        const char* name;
        std::vector<ReplayRun> after;  // runs after the game's own
    } cases[] = {
        {"OPTION, a row changed, then left",
         {{0, 20},
          {down, 1},
          {0, 3},
          {down, 1},
          {0, 3},
          {down, 1},
          {0, 3},
          {down, 1},
          {0, 10},
          {shot, 1},
          {0, 30},
          {down, 1},
          {0, 5},
          {right, 1},
          {0, 5},
          {1 << 5, 1},
          {0, 30}}},
        {"QUIT", {{0, 20}, {up, 1}, {0, 10}, {shot, 1}, {0, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayHeader header = game.header;
        std::vector<ReplayRun> runs = game.runs;
        for (const ReplayRun& run : c.after) {
            runs.push_back(run);
            header.passes += run.passes;
        }
        std::ofstream(dir_ / "crafted.qrp", std::ios::binary) << EncodeReplay(
            header, runs.data(), runs.size(), game.checkpoints.data(), game.checkpoints.size());
        fs::remove_all(dir_ / "config");
        fs::create_directories(dir_ / "config");
        const ProgramResult play = Sim("--replay " + Path("crafted.qrp") + " --config " +
                                       Path("config") + " --trace " + Path("trace.jsonl"));
        EXPECT_EQ(play.exit_code, 1) << play.out;
        EXPECT_NE(play.out.find("replay: CUT"), std::string::npos) << play.out;
        const std::vector<std::string> trace = TraceLines(dir_ / "trace.jsonl");
        ASSERT_FALSE(trace.empty());
        // Start-up, the armed pass, then exactly the game's own passes.
        EXPECT_EQ(trace.size(), game.header.passes + 1);
        EXPECT_EQ(Field(trace.back(), "func_state"), 1);
        for (const std::string& line : trace) ASSERT_NE(Field(line, "func_state"), 111) << line;
        EXPECT_FALSE(fs::exists(dir_ / "config" / "settings.ini"));
    }
}

// At 8x the pass a pause begins on is drawn whatever its turn, so the
// picture the pause screen keeps shows the field, not a black square.
TEST_F(ReplaySimTest, AtEightTimesThePausedFieldIsThePictureOfItsPass) {
    WriteKeys("5 5 Z\n10 500 AUTO\n520 520 ESC\n560 560 DOWN\n562 562 DOWN\n570 570 Z\n");
    const ProgramResult rec =
        Sim("--seed 3 --frames 600 --input " + Path("keys.txt") + " --record " + Path("game.qrp"));
    ASSERT_EQ(rec.exit_code, 0) << rec.out;
    WriteKeys("2 2 RIGHT\n4 4 RIGHT\n6 6 RIGHT\n");
    std::string shots;
    for (int pass = 500; pass < 560; ++pass) {
        shots +=
            " --shot " + std::to_string(pass) + ":" + Path("p" + std::to_string(pass) + ".png");
    }
    const ProgramResult play =
        RunProgram(SimCommand() + " --replay " + Path("game.qrp") + " --input " + Path("keys.txt") +
                   " --trace " + Path("trace.jsonl") + shots);
    ASSERT_EQ(play.exit_code, 0) << play.out;
    const std::vector<std::string> trace = TraceLines(dir_ / "trace.jsonl");
    int paused = 0;
    std::vector<std::uint32_t> rgb(640 * 480);
    for (int pass = 500; pass < 560 && pass < static_cast<int>(trace.size()); ++pass) {
        if (Field(trace[pass], "func_state") != 101) continue;
        ++paused;
        const std::string file = (dir_ / ("p" + std::to_string(pass) + ".png")).string();
        ASSERT_EQ(LoadPicturePng(file.c_str(), 640, 480, rgb.data()), 0) << file;
        // The field's top, above the pause words: under the veil, never all black.
        int lit = 0;
        for (int y = 30; y < 100; ++y) {
            for (int x = 40; x < 400; ++x) lit += (rgb[y * 640 + x] & 0xFFFFFF) != 0;
        }
        EXPECT_GT(lit, 1000) << "pass " << pass;
    }
    EXPECT_GT(paused, 8);
}

}  // namespace
