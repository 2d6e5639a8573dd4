// The name for the score table: typed, stepped with the pad, deleted, at
// most 8 characters; the default kept on an immediate accept. Then the page
// a finished game is left through, and SCORES in REPLAY with its marks.
#include "ui/name_entry.h"

#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#include "assets/language.h"
#include "audio/sound.h"
#include "core/game_start.h"
#include "input/bindings.h"
#include "input/key_names.h"
#include "main/scenes.h"
#include "player_files_fixture.h"
#include "replay/replay.h"
#include "replay/replay_file.h"
#include "replay/replay_list.h"
#include "ui/score_name_page.h"
#include "ui/scores_page.h"

namespace {

// Key positions, as the keys' codes name them: on a French keyboard the key
// in the place of Q types A, and the one in the place of the semicolon M.
constexpr int KEY_Q = 0x10;
constexpr int KEY_Y = 0x15;
constexpr int KEY_A = 0x1E;
constexpr int KEY_L = 0x26;
constexpr int KEY_SEMICOLON = 0x27;
constexpr int KEY_BACKSPACE = 0x0E;

class NameEntryTest : public PlayerFilesTest {
protected:
    void SetUp() override {
        PlayerFilesTest::SetUp();
        StartTextInput();
    }
    void TearDown() override {
        StopTextInput();
        PlayerFilesTest::TearDown();
    }
    void Press(std::initializer_list<std::int32_t> bits, std::initializer_list<int> keys = {},
               const char* typed = "") {
        PressForOneFrame(bits, keys, typed);
    }
    // One frame of the entry alone; true when it accepted.
    bool Edit(std::initializer_list<std::int32_t> bits, std::initializer_list<int> keys = {},
              const char* typed = "") {
        Press(bits, keys, typed);
        return NameEntryInput();
    }
};

TEST_F(NameEntryTest, EditingByTextAndPad) {
    struct Step {
        std::vector<std::int32_t> bits;
        std::vector<int> keys;
        const char* typed;
    };
    struct Case {
        const char* what;
        const char* initial;
        std::vector<Step> steps;  // then accepted
        const char* name;
    };
    const std::int32_t up = button_map.up, down = button_map.down, left = button_map.left,
                       right = button_map.right, bomb = button_map.bomb;
    const Case cases[] = {
        {"accepted at once", "PLAYER", {}, "PLAYER"},
        {"the first character typed replaces the default",
         "PLAYER",
         {{{}, {}, "A"}, {{}, {}, "L"}, {{}, {}, "1"}, {{}, {}, "-"}, {{}, {}, " "}},
         "AL1- "},
        {"lower case turned upper, every symbol of the name, the rest left out",
         "PLAYER",
         {{{}, {}, "a.b!c?d*"}, {{}, {}, "[\xc3\xa9#e_"}},
         "A.B!C?D*"},
        {"the keys of the letters typed do not type: only the text counts",
         "PLAYER",
         {{{}, {KEY_Q, KEY_SEMICOLON, KEY_Y}, "amy"}, {{}, {KEY_A, KEY_L}, ""}},
         "AMY"},
        {"Z and X are letters", "PLAYER", {{{}, {KEY_Z}, "z"}, {{}, {KEY_X}, "x"}}, "ZX"},
        {"no more than eight", "X", {{{}, {}, "AAAAAAAA"}, {{}, {}, "LL"}}, "AAAAAAAA"},
        {"the pad's bomb button and Backspace delete before the cursor",
         "PLAYER",
         {{{}, {}, "AL1"}, {{bomb}, {}, ""}, {{}, {KEY_BACKSPACE}, ""}},
         "A"},
        {"deleting at the start takes the first character", "PLAYER", {{{bomb}, {}, ""}}, "LAYER"},
        {"the pad: past the end, a new letter; Up and Down step it",
         "PLAYER",
         {{{right}, {}, ""},
          {{right}, {}, ""},
          {{right}, {}, ""},
          {{right}, {}, ""},
          {{right}, {}, ""},
          {{right}, {}, ""},
          {{right}, {}, ""},  // no further than past the last
          {{up}, {}, ""},
          {{up}, {}, ""},
          {{down}, {}, ""},
          {{left}, {}, ""},
          {{down}, {}, ""}},
         "PLAYEQA"},
        {"Down wraps from the space to the last symbol",
         "A",
         {{{right}, {}, ""}, {{down}, {}, ""}, {{left}, {}, ""}, {{up}, {}, ""}},
         "B_"},
        {"typing over a character moves on",
         "PLAYER",
         {{{right}, {}, ""}, {{}, {}, "AL"}},
         "PALYER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginNameEntry(c.initial);
        for (const Step& step : c.steps) {
            Press({}, {}, step.typed);
            for (std::int32_t bit : step.bits) pad_hold[bit] = 1;
            for (int key : step.keys) key_hold[key] = 1;
            ASSERT_FALSE(NameEntryInput());
        }
        EXPECT_TRUE(Edit({button_map.shot}));
        EXPECT_STREQ(name_entry.text, c.name);
    }
}

// The keyboard's shot and bomb keys type their letters here (with the keys
// the game starts with, Z and X): the keys merged into the buttons neither
// accept nor delete. Enter and the pad's shot button accept.
TEST_F(NameEntryTest, OnlyEnterAndThePadAccept) {
    BeginNameEntry("PLAYER");
    EXPECT_FALSE(Edit({button_map.shot, button_map.bomb}, {KEY_Z, KEY_X}, "zx"));
    EXPECT_STREQ(name_entry.text, "ZX");
    EXPECT_TRUE(Edit({}, {KEY_ENTER}));
    EXPECT_STREQ(name_entry.text, "ZX");
    EXPECT_EQ(se_request[SE_DECIDE], 1);
    BeginNameEntry("PLAYER");
    EXPECT_TRUE(Edit({button_map.shot}));
}

// A name typed quickly: its last letters and Enter in one frame. Every
// letter typed counts before the Enter, so ALEX stays ALEX.
TEST_F(NameEntryTest, LettersTypedWithEnterInOneFrameCount) {
    BeginNameEntry("PLAYER");
    EXPECT_FALSE(Edit({}, {KEY_A, KEY_L}, "al"));
    EXPECT_TRUE(Edit({button_map.bomb}, {KEY_ENTER, KEY_X}, "ex"));
    EXPECT_STREQ(name_entry.text, "ALEX");
}

// Held, the directions and Backspace repeat: one step at once, then after
// kPageRepeat's delay at its rate.
TEST_F(NameEntryTest, HeldDirectionsAndBackspaceRepeat) {
    struct Case {
        const char* what;
        const char* initial;
        int rights;  // Right taps first, one frame each
        std::int32_t bit;
        int key;
        int frames;
        const char* name;
    };
    const std::int32_t up = button_map.up, down = button_map.down, left = button_map.left;
    const Case cases[] = {
        {"Up held 19 frames: one step", "A", 0, up, KEY_UP, 19, "B"},
        {"Up held 30 frames: at 1, 20, 25, 30", "A", 0, up, KEY_UP, 30, "E"},
        {"Down held 25 frames", "E", 0, down, KEY_DOWN, 25, "B"},
        {"Left held moves back", "PLAYER", 5, left, KEY_LEFT, 20, "PLAYER"},
        {"Backspace held 25 frames deletes three", "PLAYER", 6, -1, KEY_BACKSPACE, 25, "PLA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginNameEntry(c.initial);
        for (int i = 0; i < c.rights; ++i) {
            Press({button_map.right});
            ASSERT_FALSE(NameEntryInput());
        }
        for (int hold = 1; hold <= c.frames; ++hold) {
            Press({});
            if (c.bit >= 0) pad_hold[c.bit] = hold;
            key_hold[c.key] = hold;
            ASSERT_FALSE(NameEntryInput());
        }
        if (c.bit == left) {
            EXPECT_EQ(name_entry.cursor, 3) << "5, then 4 and 3";
        }
        EXPECT_TRUE(Edit({}, {KEY_ENTER}));
        EXPECT_STREQ(name_entry.text, c.name);
    }
}

// A direction moved to a letter types that letter here and steps nothing;
// the arrow key, which types nothing, still steps.
TEST_F(NameEntryTest, ADirectionOnALetterKeyTypes) {
    const int key_w = KeyCodeFromName("W");
    ASSERT_EQ(BindKey(BIND_UP, key_w), BIND_OK);
    BeginNameEntry("PLAYER");
    Press({button_map.up}, {key_w}, "w");
    ASSERT_FALSE(NameEntryInput());
    EXPECT_STREQ(name_entry.text, "W");
    Press({}, {KEY_UP});
    ASSERT_FALSE(NameEntryInput());
    EXPECT_STREQ(name_entry.text, "WA") << "the arrow makes a new letter past the end";
    RestoreDefaultBindings();
}

// Text counts only while the page takes it: what is typed before it opens,
// or after it closes, never reaches a name.
TEST_F(NameEntryTest, TextIsTakenOnlyWhileThePageIsOpen) {
    StopTextInput();
    SetScriptedText("abc");
    char typed[16];
    EXPECT_EQ(TakeTypedText(typed, sizeof typed), 0);
    StartTextInput();
    EXPECT_EQ(TakeTypedText(typed, sizeof typed), 0) << "what came before is not kept";
    SetScriptedText("amy");
    EXPECT_EQ(TakeTypedText(typed, sizeof typed), 3);
    EXPECT_STREQ(typed, "amy");
    EXPECT_EQ(TakeTypedText(typed, sizeof typed), 0) << "taken once";
    SetScriptedText("abcdef");
    EXPECT_EQ(TakeTypedText(typed, 4), 3);
    EXPECT_STREQ(typed, "abc");
}

class ScorePagesTest : public NameEntryTest {
protected:
    void SetUp() override {
        NameEntryTest::SetUp();
        title_page = Scene::Title;
    }
    void TearDown() override {
        title_page = Scene::Title;
        replay_scores_shown = false;
        NameEntryTest::TearDown();
    }
    // One title frame: the page's work and the change it asks for.
    void TitleFrame(std::initializer_list<std::int32_t> bits, std::initializer_list<int> keys = {},
                    const char* typed = "") {
        Press(bits, keys, typed);
        func_state = STATE_TITLE;
        OverlayDispatch();
    }
    void EndGame(long long score, bool cleared) {
        BeginScoredRun(true);
        player.score = score;
        EndScoredRun(cleared);
    }
};

TEST_F(ScorePagesTest, AFinishedGameIsLeftThroughTheNamePageOnlyWhenItAsks) {
    LoadHighScores();
    // Names not asked (quorvel-sim's runs): straight on, under the default name.
    EndGame(500, false);
    LeaveFinishedGame(Scene::NewGame);
    ApplySceneRequest();
    EXPECT_EQ(CurrentScene(), Scene::NewGame);

    score_names_asked = true;
    EndGame(800, false);
    func_state = STATE_GAME_OVER;
    LeaveFinishedGame(Scene::NewGame);
    ApplySceneRequest();
    // The game goes where a replay of it (never asked) goes; the page opens
    // once the pass has left the game.
    EXPECT_EQ(CurrentScene(), Scene::NewGame);
    OpenDueNamePage(true);
    ApplySceneRequest();
    ASSERT_EQ(CurrentScene(), Scene::ScoreName);
    EXPECT_EQ(func_state, STATE_TITLE);
    EXPECT_STREQ(name_entry.text, "PLAYER");
    TitleFrame({}, {KEY_A}, "a");
    TitleFrame({}, {KEY_L}, "l");
    EXPECT_EQ(CurrentScene(), Scene::ScoreName);
    TitleFrame({button_map.shot});
    EXPECT_EQ(CurrentScene(), Scene::NewGame) << "on to where the player was going";
    SetScriptedText("q");
    char typed[8];
    EXPECT_EQ(TakeTypedText(typed, sizeof typed), 0) << "the page left takes no more text";
    EXPECT_STREQ(high_scores[0].name, "AL");
    const std::string file = ReadText(ScoresPathOnDisk());
    EXPECT_NE(file.find("\n800 - 0 " + std::string(high_scores[0].date) + " AL\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("\nname AL\n"), std::string::npos) << file;

    // Named once: leaving again goes straight on.
    func_state = STATE_GAME_OVER;
    LeaveFinishedGame(Scene::Title);
    ApplySceneRequest();
    EXPECT_EQ(CurrentScene(), Scene::Title);
    // A game outside the table is not asked.
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) EndGame(1000 + i, false);
    EndGame(1, false);
    func_state = STATE_GAME_OVER;
    EXPECT_FALSE(RunAsksForName());
    LeaveFinishedGame(Scene::Title);
    ApplySceneRequest();
    EXPECT_EQ(CurrentScene(), Scene::Title);
}

// SCORES: Left or Right turns the REPLAY list to it and back; a result whose
// game has a saved replay is marked, one replay marking one result.
TEST_F(ScorePagesTest, ScoresPageListsTheTableAndMarksTheResultsWithAReplay) {
    LoadHighScores();
    EndGame(4000, true);
    NameRunEntry("ANN");
    EndGame(4000, true);  // the same result twice on one day
    EndGame(300, false);

    ReplayHeader h;
    h.date = static_cast<std::int64_t>(std::time(nullptr));
    h.score = 4000;
    h.cleared = true;
    // The rank cell of the kept result, -1 for '-' (a clear with too few points for E).
    h.rank = static_cast<std::int32_t>(std::string("SABCDE").find(high_scores[0].rank));
    h.passes = 1;
    const ReplayRun run{0, 1};
    const std::string bytes = EncodeReplay(h, &run, 1, nullptr, 0);
    WriteText(dir_ / "data" / "replays" / "last.qrp", bytes);
    h.score = 300;  // cleared, unlike the result of 300: not its game
    WriteText(dir_ / "data" / "replays" / "save01.qrp", EncodeReplay(h, &run, 1, nullptr, 0));

    RequestScene(Scene::ReplayList);
    ApplySceneRequest();
    ASSERT_EQ(CurrentScene(), Scene::ReplayList);
    EXPECT_TRUE(KeptScoreHasReplay(0));
    EXPECT_FALSE(KeptScoreHasReplay(1)) << "one replay marks one result";
    EXPECT_FALSE(KeptScoreHasReplay(2));

    TitleFrame({button_map.right});
    EXPECT_TRUE(replay_scores_shown);
    EXPECT_EQ(se_request[SE_CURSOR], 1);
    TitleFrame({button_map.shot});
    EXPECT_EQ(CurrentScene(), Scene::ReplayList) << "nothing to choose on SCORES";
    SetLanguage(LANGUAGE_ENGLISH);
    const ScoreLineCells first = ScoreLineOf(0, KeptScoreHasReplay(0));
    EXPECT_STREQ(first.place, "1");
    EXPECT_STREQ(first.name, "ANN");
    EXPECT_STREQ(first.score, "4000");
    EXPECT_EQ(first.rank[0], high_scores[0].rank);
    EXPECT_STREQ(first.clear, "cleared");
    EXPECT_STREQ(first.date, high_scores[0].date);
    EXPECT_STREQ(first.replay, "replay");
    const ScoreLineCells third = ScoreLineOf(2, KeptScoreHasReplay(2));
    EXPECT_STREQ(third.score, "300");
    EXPECT_STREQ(third.rank, "-");
    EXPECT_STREQ(third.clear, "not cleared");
    EXPECT_STREQ(third.replay, "");
    SetLanguage(LANGUAGE_JAPANESE);
    EXPECT_STREQ(ScoreLineOf(2, false).clear, "未クリア");
    TitleFrame({button_map.left});
    EXPECT_FALSE(replay_scores_shown);
    TitleFrame({button_map.right});
    TitleFrame({button_map.bomb});
    EXPECT_EQ(CurrentScene(), Scene::Title);
}

}  // namespace
