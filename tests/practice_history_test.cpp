// The history of the boss phases practised alone: what an attempt adds as
// the frame loop ends it, the file written and read back across starts, and
// a damaged file set aside (renamed and logged) with a fresh history begun.
#include "profile/practice_history.h"

#include <string>
#include <vector>

#include "player_files_fixture.h"

namespace {

class PracticeHistory : public PlayerFilesTest {
protected:
    std::filesystem::path HistoryPathOnDisk() const { return dir_ / "data" / "practice"; }
    void TearDown() override {
        BeginPracticeAttempt(-1);
        PlayerFilesTest::TearDown();
    }
};

// One attempt as the frame loop tells it: begun, a pass with the ship as
// `state`, then ended.
void Attempt(int phase, int state, bool cleared, int frames) {
    BeginPracticeAttempt(phase);
    player.state = state;
    WatchPracticeAttempt();
    player.state = PLAYER_ALIVE;
    EndPracticeAttempt(cleared, frames);
}

TEST_F(PracticeHistory, AttemptsAreCountedAndKeptAcrossStarts) {
    LoadPracticeHistory();
    struct Step {
        int phase;
        int state;  // the ship on the one watched pass
        bool cleared;
        int frames;
    } steps[] = {
        {0, PLAYER_ALIVE, true, 2400},  // a clean clear
        {0, PLAYER_HIT, true, 1900},    // a faster clear, but struck: best, not clean
        {0, PLAYER_ALIVE, true, 2100},  // clean, not the best
        {0, PLAYER_ALIVE, false, 0},    // game over or left
        {5, PLAYER_HIT, false, 0},      // struck and never cleared
        {5, PLAYER_ALIVE, true, 5940},  // outlasted to the last pattern frame
    };
    for (const Step& s : steps) Attempt(s.phase, s.state, s.cleared, s.frames);
    // An attempt left open ends, as left, when the next game begins.
    BeginPracticeAttempt(3);
    BeginPracticeAttempt(-1);
    // A game that is not a phase practice adds nothing.
    EndPracticeAttempt(true, 100);

    const std::string text = ReadText(HistoryPathOnDisk());
    ASSERT_EQ(text.rfind("quorvel practice 1\n", 0), 0u) << text;
    std::memset(practice_history, 0, sizeof practice_history);
    LoadPracticeHistory();
    const struct {
        int attempts, unhit_clears, best_frames;
    } expected[PRACTICE_PHASE_COUNT] = {{4, 2, 1900}, {0, 0, 0}, {0, 0, 0},
                                        {1, 0, 0},    {0, 0, 0}, {2, 1, 5940}};
    for (int p = 0; p < PRACTICE_PHASE_COUNT; ++p) {
        SCOPED_TRACE("phase " + std::to_string(p + 1) + "\n" + text);
        EXPECT_EQ(practice_history[p].attempts, expected[p].attempts);
        EXPECT_EQ(practice_history[p].unhit_clears, expected[p].unhit_clears);
        EXPECT_EQ(practice_history[p].best_frames, expected[p].best_frames);
    }
    EXPECT_EQ(LogText().find("practice"), std::string::npos) << LogText();
}

TEST_F(PracticeHistory, ADamagedFileIsSetAsideLoggedAndAFreshHistoryBegins) {
    ASSERT_TRUE(ParsePracticeHistory("quorvel practice 1\n1 999999999 999999999 5940\n"))
        << "the highest counts and the pattern's length read";
    EXPECT_EQ(practice_history[0].attempts, 999999999);
    const std::string good = "quorvel practice 1\n# a note\n1 5 2 1800\r\n6 1 0 0\n";
    ASSERT_TRUE(ParsePracticeHistory(good));
    EXPECT_EQ(practice_history[0].attempts, 5);
    EXPECT_EQ(practice_history[5].attempts, 1);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a newer version", "quorvel practice 2\n1 5 2 1800\n"},
        {"no header", "1 5 2 1800\n"},
        {"a phase past the sixth", "quorvel practice 1\n7 1 0 0\n"},
        {"a phase twice", "quorvel practice 1\n2 1 0 0\n2 3 1 900\n"},
        {"more clean clears than attempts", "quorvel practice 1\n1 2 3 900\n"},
        {"a best past the pattern's length", "quorvel practice 1\n1 2 1 5941\n"},
        {"a negative count", "quorvel practice 1\n1 -2 0 0\n"},
        {"words after the best", "quorvel practice 1\n1 2 1 900 x\n"},
        {"a cut line", "quorvel practice 1\n1 2\n"},
        {"a zero byte", std::string("quorvel practice 1\n1 2 1 9\0", 28)},
        // Numbers past 32 bits are damage, never wrapped (4294967297 is 2^32 + 1).
        {"an attempt count past 32 bits", "quorvel practice 1\n1 4294967297 0 0\n"},
        {"a clean clear count past 32 bits", "quorvel practice 1\n1 2 4294967297 0\n"},
        {"a best past 32 bits", "quorvel practice 1\n1 2 1 4294968196\n"},
        {"a phase past 32 bits", "quorvel practice 1\n4294967297 2 1 0\n"},
        {"a version past 32 bits", "quorvel practice 4294967297\n1 2 1 0\n"},
        {"a count past the field's range", "quorvel practice 1\n1 1000000000 0 0\n"},
        {"a sign before a count", "quorvel practice 1\n1 +2 0 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParsePracticeHistory(c.text));
        EXPECT_EQ(practice_history[0].attempts, 5) << "a refused text leaves the history";
    }

    // At start-up: the file is renamed, the log says so, the history is empty
    // and the next attempt starts a new file.
    WriteText(HistoryPathOnDisk(), "quorvel practice 1\n1 2 3 900\n");
    LoadPracticeHistory();
    EXPECT_EQ(practice_history[0].attempts, 0);
    EXPECT_FALSE(std::filesystem::exists(HistoryPathOnDisk()));
    EXPECT_EQ(ReadText(dir_ / "data" / "practice.bad"), "quorvel practice 1\n1 2 3 900\n");
    EXPECT_NE(LogText().find("the practice history is damaged"), std::string::npos) << LogText();
    Attempt(2, PLAYER_ALIVE, true, 1234);
    EXPECT_NE(ReadText(HistoryPathOnDisk()).find("\n3 1 1 1234\n"), std::string::npos);

    // A folder where the file should be cannot be read: set aside as well.
    std::filesystem::remove(HistoryPathOnDisk());
    std::filesystem::create_directories(HistoryPathOnDisk());
    LoadPracticeHistory();
    EXPECT_NE(LogText().find("the practice history could not be read"), std::string::npos)
        << LogText();
}

// Another copy of the game rewrites the file between this copy's attempts:
// each rewrite adds only what this copy counted since its last one to the
// file as it finds it, and the best is the fewer frames of the two.
TEST_F(PracticeHistory, AnotherCopysHistoryIsMergedAndNothingCountsTwice) {
    constexpr const char* kHeader = "quorvel practice 1\n";
    struct Step {
        const char* theirs;  // another copy's file written now, or null: an attempt
        int phase = 0, state = PLAYER_ALIVE;
        bool cleared = false;
        int frames = 0;
    };
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* lines;  // the phases' lines of the file at the end
    } cases[] = {
        {"their other phase and ours",
         {{"4 2 1 1600\n"}, {nullptr, 2, PLAYER_ALIVE, true, 1000}},
         "1 0 0 0\n2 0 0 0\n3 1 1 1000\n4 2 1 1600\n5 0 0 0\n6 0 0 0\n"},
        {"one phase, their best faster",
         {{"3 4 2 800\n"}, {nullptr, 2, PLAYER_ALIVE, true, 1000}},
         "3 5 3 800\n"},
        {"one phase, our best faster, struck",
         {{"3 4 2 1200\n"}, {nullptr, 2, PLAYER_HIT, true, 1000}},
         "3 5 2 1000\n"},
        {"their writes between ours",
         {{nullptr, 2, PLAYER_ALIVE, true, 1000},
          {"3 7 3 900\n"},  // their six attempts on top of our one
          {nullptr, 2, PLAYER_ALIVE, false, 0},
          {"3 9 4 900\n"},
          {nullptr, 2, PLAYER_ALIVE, true, 950}},
         "3 10 5 900\n"},
        {"their file removed",
         {{nullptr, 2, PLAYER_ALIVE, true, 1000}, {""}, {nullptr, 2, PLAYER_ALIVE, true, 1100}},
         "3 1 1 1000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(HistoryPathOnDisk());
        LoadPracticeHistory();
        for (const Step& s : c.steps) {
            if (!s.theirs) {
                Attempt(s.phase, s.state, s.cleared, s.frames);
            } else if (s.theirs[0] == '\0') {
                ReadText(HistoryPathOnDisk());  // what is queued lands first
                std::filesystem::remove(HistoryPathOnDisk());
            } else {
                ReadText(HistoryPathOnDisk());
                WriteText(HistoryPathOnDisk(), std::string(kHeader) + s.theirs);
            }
        }
        const std::string text = ReadText(HistoryPathOnDisk());
        EXPECT_NE(text.find(c.lines), std::string::npos) << text;
    }
    // A damaged file found when the history is rewritten is set aside and
    // this copy's own history takes its place.
    std::filesystem::remove(HistoryPathOnDisk());
    LoadPracticeHistory();
    Attempt(0, PLAYER_ALIVE, true, 2000);
    ReadText(HistoryPathOnDisk());
    WriteText(HistoryPathOnDisk(), "not a history\n");
    Attempt(0, PLAYER_ALIVE, true, 2100);
    EXPECT_EQ(ReadText(dir_ / "data" / "practice.bad"), "not a history\n");
    EXPECT_NE(ReadText(HistoryPathOnDisk()).find("\n1 2 2 2000\n"), std::string::npos);
    EXPECT_NE(LogText().find("practice: damaged when it was to be merged"), std::string::npos)
        << LogText();
}

}  // namespace
