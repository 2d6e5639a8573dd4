// The kept scores: written at game over and at the clear, best ten, best
// first; the panel's record; a damaged file set aside and a new one started.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_start.h"
#include "core/game_state.h"
#include "player_files_fixture.h"
#include "replay/replay_file.h"
#include "ui/list_menu.h"

namespace {

class HighScores : public PlayerFilesTest {};

// Plays a run to its end as the frame loop tells it to the scores: a new
// game (one that counts unless begun in practice), the score, then the scene
// that ends it.
void EndRun(int score, std::int32_t end_state) {
    BeginScoredRun(practice_start == PRACTICE_NONE);
    func_state = STATE_PLAY;
    player.score = score;
    player.lives = 2;
    func_state = end_state;
    EndScoredRun(end_state == STATE_CLEAR);
}

std::vector<std::string> ScoreLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] != '#' && line.rfind("quorvel", 0) != 0 &&
            line.rfind("name ", 0) != 0) {
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

TEST_F(HighScores, BestTenAreKeptBestFirstAcrossStarts) {
    LoadHighScores();
    const int scores[12] = {500, 1200, 300, 9000, 40, 700, 700, 2500, 10, 8000, 600, 100};
    for (int s : scores) EndRun(s, STATE_GAME_OVER);
    const std::string text = ReadText(ScoresPathOnDisk());
    ASSERT_EQ(text.rfind("quorvel scores 2\n", 0), 0u) << text;
    const std::vector<std::string> lines = ScoreLines(text);
    ASSERT_EQ(lines.size(), 10u) << text;
    EXPECT_EQ(lines[0].substr(0, 7), "9000 - ");
    EXPECT_EQ(lines[9].substr(0, 5), "100 -");  // 40 and 10 fell out
    EXPECT_EQ(lines[0].find(" 0 "), 6u) << "a game over is not a clear";

    high_score_count = 0;
    player.score = 0;
    LoadHighScores();
    ASSERT_EQ(high_score_count, 10);
    EXPECT_EQ(high_scores[0].score, 9000);
    EXPECT_EQ(high_scores[4].score, 700);
    EXPECT_EQ(high_scores[5].score, 700);
    EXPECT_EQ(high_scores[6].score, 600);
    EXPECT_EQ(HighScoreShown(), 9000);
    player.score = 9001;
    EXPECT_EQ(HighScoreShown(), 9001) << "the score in play shows once it beats the record";
}

TEST_F(HighScores, TheClearKeepsRankAndPointsGainedUnderTheResults) {
    LoadHighScores();
    EndRun(1000, STATE_GAME_OVER);
    EXPECT_TRUE(NewRecordThisRun());
    EndRun(800, STATE_CLEAR);
    EXPECT_FALSE(NewRecordThisRun()) << "800 does not beat 1000";
    player.score = 1500;  // items picked up while the results show
    func_state = STATE_TITLE;
    ResultsLeft();
    EXPECT_TRUE(NewRecordThisRun());
    ASSERT_EQ(high_score_count, 2) << "the run keeps one entry";
    EXPECT_EQ(high_scores[0].score, 1500);
    EXPECT_EQ(high_scores[0].cleared, 1);
    EXPECT_NE(high_scores[0].rank, '-');
    EXPECT_EQ(high_scores[1].score, 1000);
    EXPECT_EQ(ScoreLines(ReadText(ScoresPathOnDisk()))[0].substr(0, 5), "1500 ");
}

// A game continued after a game over goes on as the same run (no new game
// begins): each end it reaches replaces its one row, which keeps the score
// the game ends with (a continue starts it again from 0), and the one name.
TEST_F(HighScores, AContinuedGameIsOneRowWithTheScoreItEndsWith) {
    // A game over, then what the game-over menu's CONTINUE leaves in play.
    auto continue_after = [](int score) {
        player.score = score;
        func_state = STATE_GAME_OVER;
        EndScoredRun(false);
        player.score = 0;
        func_state = STATE_PLAY;
    };
    const struct {
        const char* what;
        std::vector<int> game_overs;  // the score at each game over continued from
        int final_score;
        std::int32_t end;
        int rows;        // of this run in the table (besides the 600 of another game)
        long long kept;  // its score there
    } cases[] = {
        {"continued once, then cleared", {5000}, 3000, STATE_CLEAR, 1, 3000},
        {"continued twice, then over", {200, 9000}, 700, STATE_GAME_OVER, 1, 700},
        {"out of the ten at first, then in", {1}, 4000, STATE_CLEAR, 1, 4000},
        {"in at first, then no score at all", {5000}, 0, STATE_GAME_OVER, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(ScoresPathOnDisk());
        LoadHighScores();
        EndRun(600, STATE_GAME_OVER);
        // Nine more games of 2 fill the table, so a score of 1 stays out of it.
        for (int i = 0; i < 9; ++i) EndRun(2, STATE_GAME_OVER);
        score_names_asked = true;
        BeginScoredRun(true);
        func_state = STATE_PLAY;
        for (int score : c.game_overs) continue_after(score);
        player.score = c.final_score;
        func_state = c.end;
        EndScoredRun(c.end == STATE_CLEAR);
        if (c.rows == 1) {
            ASSERT_TRUE(RunAsksForName());
            NameRunEntry("CONT");
        }
        FlushUserFileWrites();
        const std::vector<std::string> lines = ScoreLines(ReadText(ScoresPathOnDisk()));
        int rows = 0;
        for (const std::string& line : lines) {
            const bool named = line.find(" CONT") != std::string::npos;
            rows += named;
            if (named) {
                EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(c.kept)) << line;
                EXPECT_EQ(line.find(" 1 ") != std::string::npos, c.end == STATE_CLEAR) << line;
            }
        }
        EXPECT_EQ(rows, c.rows);
        for (int score : c.game_overs) {
            for (const std::string& line : lines) {
                if (score == 2 || score == c.kept) continue;
                EXPECT_NE(line.rfind(std::to_string(score) + " ", 0), 0u)
                    << "the row of the game over at " << score << " is gone: " << line;
            }
        }
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(10)) << "one row a game";
        score_names_asked = false;
    }
}

TEST_F(HighScores, PracticeGamesNeverSetTheRecord) {
    LoadHighScores();
    EndRun(1000, STATE_GAME_OVER);
    for (int start : {GAME_START_STAGE, GAME_START_BOSS_FIRST, GAME_START_BOSS_SECOND}) {
        SCOPED_TRACE(start);
        practice_start = start;
        EndRun(5000, STATE_CLEAR);
        EXPECT_FALSE(NewRecordThisRun());
        // The panel keeps the record in every scene of a practice game.
        for (std::int32_t scene : {STATE_PLAY, STATE_PAUSE, STATE_CLEAR, STATE_TITLE}) {
            func_state = scene;
            EXPECT_EQ(HighScoreShown(), 1000) << "scene " << scene;
        }
        EndRun(5000, STATE_GAME_OVER);
        EXPECT_FALSE(NewRecordThisRun());
    }
    practice_start = PRACTICE_NONE;
    ASSERT_EQ(high_score_count, 1);
    EXPECT_EQ(high_scores[0].score, 1000);
    EndRun(2000, STATE_GAME_OVER);
    EXPECT_TRUE(NewRecordThisRun()) << "a normal game after practice counts again";
    EXPECT_EQ(HighScoreShown(), 2000);
    // Back on the title after a practice game, its score is not the record.
    practice_start = GAME_START_BOSS_SECOND;
    BeginScoredRun(false);
    player.score = 9999;
    func_state = STATE_PLAY;
    EXPECT_EQ(HighScoreShown(), 2000);
    practice_start = PRACTICE_NONE;
    func_state = STATE_TITLE;
    EXPECT_EQ(HighScoreShown(), 2000) << "the title chose a normal game; the old score is not one";
}

TEST_F(HighScores, ADamagedFileIsSetAsideAndANewOneStarted) {
    const std::string good = "100 S 1 2026-01-02\n";
    const std::vector<std::string> damaged = {
        "",
        "garbage\n",
        "quorvel scores 3\n" + good,
        "quorvel scores 0\n" + good,
        "quorvel scores 1x\n" + good,
        "quorvel scores 1\n100 S 1 2026-01-02 EXTRA\n",  // no names before version 2
        "quorvel scores 2\n100 S 1 2026-01-02 NINECHARS\n",
        "quorvel scores 2\n100 S 1 2026-01-02 lower\n",
        "quorvel scores 2\n100 S 1 2026-01-02 \n",  // a space and no name
        "quorvel scores 2\n100 S 1 2026-01-02 AL \n",
        "quorvel scores 2\n100 S 1 2026-01-02  AL\n",
        "quorvel scores 2\n100 S 1 2026-01-02 A\tB\n",
        "quorvel scores 2\n100 S 1 2026-01-02 A\x7f\n",
        "quorvel scores 2\n100 S 1 2026-01-02 \xc3\xa9\n",
        "quorvel scores 2\nname AL\nname BO\n",
        "quorvel scores 2\nname \n",
        "quorvel scores 2\nname al\n",
        "quorvel scores 1\nname AL\n",
        "quorvel scores 1\n-5 S 1 2026-01-02\n",
        "quorvel scores 1\n100 Q 1 2026-01-02\n",
        "quorvel scores 1\n100 S 2 2026-01-02\n",
        "quorvel scores 1\n100 S 1 2026-1-2\n",
        "quorvel scores 1\n10 S 1 2026-01-02\n20 S 1 2026-01-02\n",  // not best first
        "quorvel scores 1\n" + std::string("100 S 1 2026-01-02\n")
                                   .append(good)
                                   .append(good)
                                   .append(good)
                                   .append(good)
                                   .append(good)
                                   .append(good)
                                   .append(good)
                                   .append(good)
                                   .append(good)
                                   .append(good),
        std::string("quorvel scores 1\n100 S 1 2026-01-02\0\n", 37),
        "quorvel scores 1\n99999999999999999999 S 1 2026-01-02\n",
        // More than the game's score can reach, or the nine places of HISCORE show.
        "quorvel scores 1\n9223372036854775807 S 1 2026-01-02\n",
        "quorvel scores 1\n1000000000 S 1 2026-01-02\n",
        "quorvel scores 4294967297\n" + good,  // a version past 32 bits, not version 1
        std::string(8000, '9'),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 60));
        std::filesystem::remove_all(dir_ / "data");
        const std::size_t log_before = LogText().size();
        WriteText(ScoresPathOnDisk(), text);
        LoadHighScores();
        EXPECT_EQ(high_score_count, 0);
        EXPECT_FALSE(std::filesystem::exists(ScoresPathOnDisk()));
        EXPECT_TRUE(std::filesystem::exists(ScoresPathOnDisk().string() + ".bad"));
        // The first time in a start is logged; the same line again is not.
        if (log_before == 0) {
            EXPECT_NE(LogText().find("scores"), std::string::npos);
        }
        EndRun(300, STATE_GAME_OVER);
        EXPECT_EQ(ScoreLines(ReadText(ScoresPathOnDisk())).size(), 1u) << "a new file is started";
    }
    // The highest score the game makes reads.
    std::filesystem::remove_all(dir_ / "data");
    WriteText(ScoresPathOnDisk(), "quorvel scores 2\n999999999 S 1 2026-01-02 AL\n");
    LoadHighScores();
    ASSERT_EQ(high_score_count, 1);
    EXPECT_EQ(high_scores[0].score, 999999999);
}

// Files of both versions read and written again: a version 1 file's results
// have no names, and the file is written back as version 2 with them unnamed.
TEST_F(HighScores, BothVersionsReadAndAreWrittenBackAsVersionTwo) {
    struct Case {
        const char* text;
        int count;
        const char* first_name;
        const char* default_name;
        const char* written;  // the file written back, after the header and the note
    };
    const Case cases[] = {
        {"quorvel scores 1\n# old\n900 A 1 2026-01-02\r\n50 - 0 2026-01-03\n", 2, "", "PLAYER",
         "900 A 1 2026-01-02\n50 - 0 2026-01-03\n"},
        {"quorvel scores 2\nname ZED\n900 A 1 2026-01-02 ZED\n50 - 0 2026-01-03 A.B-C!?*\n", 2,
         "ZED", "ZED", "name ZED\n900 A 1 2026-01-02 ZED\n50 - 0 2026-01-03 A.B-C!?*\n"},
        {"quorvel scores 2\n900 A 1 2026-01-02 MR X\n50 - 0 2026-01-03\n", 2, "MR X", "PLAYER",
         "900 A 1 2026-01-02 MR X\n50 - 0 2026-01-03\n"},
        {"quorvel scores 2\nname Q_1\n", 0, "", "Q_1", "name Q_1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(ScoresPathOnDisk(), c.text);
        LoadHighScores();
        ASSERT_EQ(high_score_count, c.count);
        if (c.count > 0) {
            EXPECT_STREQ(high_scores[0].name, c.first_name);
        }
        EXPECT_STREQ(DefaultScoreName(), c.default_name);
        const std::string written = FormatHighScores();
        const std::size_t body = written.find('\n', written.find('#'));
        ASSERT_EQ(written.rfind("quorvel scores 2\n#", 0), 0u) << written;
        EXPECT_EQ(written.substr(body + 1), c.written);
        // What is written reads back the same.
        high_score_count = 0;
        ASSERT_TRUE(ParseHighScores(written));
        EXPECT_EQ(FormatHighScores(), written);
    }
}

// A run that enters the table is written at once under the default name; the
// name given later replaces it, in the table, the file and as the default.
TEST_F(HighScores, TheNameGivenReplacesTheDefaultAndBecomesTheNextDefault) {
    LoadHighScores();
    EndRun(700, STATE_GAME_OVER);
    EXPECT_FALSE(RunAsksForName()) << "names are asked only when the game asks them";
    EXPECT_STREQ(high_scores[0].name, "PLAYER");

    score_names_asked = true;
    EndRun(900, STATE_GAME_OVER);
    ASSERT_TRUE(RunAsksForName());
    EXPECT_EQ(RunEntryIndex(), 0);
    EXPECT_EQ(ScoreLines(ReadText(ScoresPathOnDisk()))[0],
              "900 - 0 " + std::string(high_scores[0].date) + " PLAYER");
    NameRunEntry("  ANN ");
    EXPECT_FALSE(RunAsksForName());
    EXPECT_STREQ(high_scores[0].name, "ANN");
    EXPECT_STREQ(high_scores[1].name, "PLAYER") << "only the run's own entry is named";
    EXPECT_STREQ(DefaultScoreName(), "ANN");

    EndRun(10, STATE_GAME_OVER);
    EXPECT_STREQ(high_scores[2].name, "ANN") << "the next entry starts with the last name";
    NameRunEntry("   ");
    EXPECT_STREQ(high_scores[2].name, "ANN") << "a blank name keeps the default";

    // A clear is named before the results' points are added when it is left.
    EndRun(800, STATE_CLEAR);
    NameRunEntry("BO");
    player.score = 1000;
    func_state = STATE_TITLE;
    ResultsLeft();
    EXPECT_EQ(high_scores[0].score, 1000);
    EXPECT_STREQ(high_scores[0].name, "BO");

    // A practice game never enters the table, so it never asks.
    practice_start = GAME_START_BOSS_FIRST;
    EndRun(5000, STATE_CLEAR);
    EXPECT_FALSE(RunAsksForName());
    practice_start = PRACTICE_NONE;
    score_names_asked = false;

    high_score_count = 0;
    LoadHighScores();
    ASSERT_EQ(high_score_count, 4);
    EXPECT_STREQ(high_scores[0].name, "BO");
    EXPECT_STREQ(high_scores[1].name, "ANN");
    EXPECT_STREQ(high_scores[2].name, "PLAYER");
    EXPECT_STREQ(DefaultScoreName(), "BO");
}

TEST_F(HighScores, AnEmptyTableAndItsHeaderAreAGoodFile) {
    WriteText(ScoresPathOnDisk(), "quorvel scores 1\n# score rank cleared date, best first\n");
    LoadHighScores();
    EXPECT_EQ(high_score_count, 0);
    EXPECT_TRUE(std::filesystem::exists(ScoresPathOnDisk()));
    EXPECT_EQ(LogText().find("scores"), std::string::npos);
}

// Each write merges with the file as it is then: what another copy of the
// game wrote since this one read it stays, a result in both is kept once, a
// file that is not a scores file is set aside, and the best ten are kept.
TEST_F(HighScores, EachWriteMergesWithTheFileAsItIsThen) {
    struct Case {
        const char* what;
        std::string theirs;                 // the file as another copy left it ("": none)
        std::vector<std::string> expected;  // score and name of each line written
        bool set_aside;
    };
    std::vector<std::string> ten;
    std::string their_ten = "quorvel scores 2\n";
    for (int i = 9; i >= 1; --i) {
        their_ten += std::to_string(6000 + i) + " - 0 2020-01-01 T\n";
        ten.push_back(std::to_string(6000 + i) + " T");
    }
    ten.push_back("5000 PLAYER");
    their_ten += "4999 - 0 2020-01-01 T\n";
    const Case cases[] = {
        {"another copy's results, and ours already in the file",
         "quorvel scores 2\nname OTHER\n900 - 0 2020-01-01 OTHER\n700 - 0 TODAY PLAYER\n",
         {"5000 PLAYER", "900 OTHER", "700 PLAYER"},
         false},
        {"a version 1 file",
         "quorvel scores 1\n800 A 1 2020-01-01\n",
         {"5000 PLAYER", "800 ", "700 PLAYER"},
         false},
        {"a byte order mark and CR LF",
         "\xEF\xBB\xBFquorvel scores 2\r\n800 A 1 2020-01-01 BOM\r\n",
         {"5000 PLAYER", "800 BOM", "700 PLAYER"},
         false},
        {"the best ten of both", their_ten, ten, false},
        {"no file any more", "", {"5000 PLAYER", "700 PLAYER"}, false},
        {"a file that is not a scores file",
         "quorvel scores 9\nwhatever\n",
         {"5000 PLAYER", "700 PLAYER"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_ / "data");
        LoadHighScores();
        EndRun(700, STATE_GAME_OVER);
        const std::string today = high_scores[0].date;
        ReadText(ScoresPathOnDisk());  // written
        std::filesystem::remove(ScoresPathOnDisk());
        if (!c.theirs.empty()) {
            std::string theirs = c.theirs;
            const std::size_t at = theirs.find("TODAY");
            if (at != std::string::npos) theirs.replace(at, 5, today);
            WriteText(ScoresPathOnDisk(), theirs);
        }
        const std::size_t log_before = LogText().size();
        EndRun(5000, STATE_GAME_OVER);
        std::vector<std::string> written;
        for (const std::string& line : ScoreLines(ReadText(ScoresPathOnDisk()))) {
            std::istringstream fields(line);
            std::string score, rank, cleared, date, name;
            fields >> score >> rank >> cleared >> date;
            std::getline(fields, name);  // " NAME", or nothing for an unnamed result
            written.push_back(score + (name.empty() ? " " : name));
        }
        EXPECT_EQ(written, c.expected);
        EXPECT_EQ(std::filesystem::exists(ScoresPathOnDisk().string() + ".bad"), c.set_aside);
        if (c.set_aside) {
            EXPECT_NE(LogText().substr(log_before).find("kept as"), std::string::npos) << LogText();
        }
        // The table in memory takes the other copy's results in when asked.
        RefreshHighScores();
        EXPECT_EQ(high_score_count, static_cast<int>(c.expected.size()));
    }
}

// A result this copy replaces (named, or with the results screen's points)
// is replaced in the file too, not kept beside its new version; two equal
// results of this copy's own are both kept.
TEST_F(HighScores, AReplacedResultDoesNotComeBackFromTheFile) {
    LoadHighScores();
    score_names_asked = true;
    EndRun(800, STATE_CLEAR);
    ReadText(ScoresPathOnDisk());
    NameRunEntry("BO");
    ReadText(ScoresPathOnDisk());
    player.score = 1500;
    func_state = STATE_TITLE;
    ResultsLeft();
    EndRun(300, STATE_GAME_OVER);
    NameRunEntry("BO");
    EndRun(300, STATE_GAME_OVER);
    NameRunEntry("BO");
    const std::vector<std::string> lines = ScoreLines(ReadText(ScoresPathOnDisk()));
    ASSERT_EQ(lines.size(), 3u) << ReadText(ScoresPathOnDisk());
    EXPECT_EQ(lines[0].substr(0, 5), "1500 ");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), " BO");
    EXPECT_EQ(lines[1], lines[2]) << "the same result twice, both this copy's";
    EXPECT_EQ(lines[1].substr(0, 4), "300 ");
}

// The lock beside the file cannot be taken (a folder has its name): the
// write is tried again, logged and given up like any other, and the log
// names the lock, not the scores, as what failed.
TEST_F(HighScores, AMergedWriteThatCannotLockIsTriedAgainAndGivenUp) {
    LoadHighScores();
    std::filesystem::create_directories(dir_ / "data" / "scores.lock" / "blocker");
    EndRun(700, STATE_GAME_OVER);
    const std::string log = LogText();
    const std::string why = "(its lock " + ScoresPathOnDisk().string() + ".lock: Is a directory)";
    // Each try fails the same way: the log says so once, then gives up.
    EXPECT_EQ(CountOf(log, "could not be written " + why + "; trying again"), 1) << log;
    EXPECT_EQ(CountOf(log, "NOT SAVED after 4 tries " + why), 1) << log;
    EXPECT_FALSE(std::filesystem::exists(ScoresPathOnDisk()));
}

}  // namespace

namespace {

// Pixels of the foot of the field that are not black.
int LitPixelsAtTheFoot() {
    int lit = 0;
    for (int y = PLAYFIELD_BOTTOM - 44; y < PLAYFIELD_BOTTOM; ++y) {
        for (int x = PLAYFIELD_X; x < PLAYFIELD_RIGHT; ++x) lit += ReadScreenPixel(x, y) != 0;
    }
    return lit;
}

// A result whose write is given up (here the lock cannot be had; a full disk
// or a folder gone ends the same way) is said on the screen the game ends on,
// not only in the log, until a later write of the table lands.
TEST_F(HighScores, AResultNotSavedIsSaidOnTheScreenUntilAWriteLands) {
    LoadHighScores();
    EXPECT_FALSE(ScoresNotSaved()) << "nothing written yet, nothing lost";
    std::filesystem::create_directories(dir_ / "data" / "scores.lock" / "blocker");
    EndRun(700, STATE_GAME_OVER);
    FlushUserFileWrites();
    EXPECT_TRUE(ScoresNotSaved());
    LoadMenuFonts();
    ClearBackBuffer();
    DrawScoreNotSavedNote();
    EXPECT_GT(LitPixelsAtTheFoot(), 50) << "the note is drawn";

    std::filesystem::remove_all(dir_ / "data" / "scores.lock");
    EndRun(800, STATE_GAME_OVER);
    FlushUserFileWrites();
    EXPECT_FALSE(ScoresNotSaved()) << "the table is on disk again";
    ClearBackBuffer();
    DrawScoreNotSavedNote();
    EXPECT_EQ(LitPixelsAtTheFoot(), 0);
    EXPECT_NE(ReadText(ScoresPathOnDisk()).find("800"), std::string::npos);
}

}  // namespace
