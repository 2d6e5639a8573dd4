// The REPLAY list and its SCORES page as drawn: every line, the longest
// there can be, ends inside the panel in both languages; and a kept replay
// takes a name typed on the list, which its file keeps.
#include "replay/replay_list.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "assets/catalogue.h"
#include "assets/font_list.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "core/scene.h"
#include "input/key_codes.h"
#include "main/scenes.h"
#include "player_files_fixture.h"
#include "replay/replay.h"
#include "replay/replay_file.h"
#include "ui/scores_page.h"
#include "ui/screen_text.h"

namespace {

namespace fs = std::filesystem;

constexpr int KEY_BACKSPACE = 0x0E;

class ReplayListTest : public PlayerFilesTest {
protected:
    void SetUp() override {
        PlayerFilesTest::SetUp();
        title_page = Scene::Title;
        img_title = 0;  // nothing under the panel: every lit pixel is a word
        color_black = MakeColor(0, 0, 0);
        for (auto [font, row] : {std::pair{&font_line_latin, kLatinLineFont},
                                 std::pair{&font_line_japanese, kJapaneseLineFont}}) {
            *font = MakeFont(row.face, row.size, row.thickness, row.type);
            ASSERT_GT(*font, 0) << row.face;
        }
    }
    void TearDown() override {
        title_page = Scene::Title;
        replay_scores_shown = false;
        PlayerFilesTest::TearDown();
    }
    fs::path Slot(int slot) const { return dir_ / "data" / "replays" / ReplaySlotName(slot); }
    void WriteSlot(int slot, const ReplayHeader& h) const {
        const ReplayRun run{0, h.passes};
        WriteText(Slot(slot), EncodeReplay(h, &run, 1, nullptr, 0));
    }
    ReplayHeader ReadSlot(int slot) const {
        const std::string bytes = ReadText(Slot(slot));
        Replay r;
        std::string error;
        EXPECT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &r, &error)) << error;
        return r.header;
    }
    // One title frame with these pad bits and keys pressed, and this typed.
    void Frame(std::initializer_list<std::int32_t> bits, std::initializer_list<int> keys = {},
               const char* typed = "") {
        PressForOneFrame(bits, keys, typed);
        func_state = STATE_TITLE;
        ClearBackBuffer();
        OverlayDispatch();
    }
    // REPLAY chosen on the title: the list is made as it opens.
    void OpenList() {
        RequestScene(Scene::Title);
        ApplySceneRequest();
        RequestScene(Scene::ReplayList);
        ApplySceneRequest();
        ASSERT_EQ(CurrentScene(), Scene::ReplayList);
    }
    // The rightmost lit column of rows [y1, y2), or -1.
    static int RightmostInk(int y1, int y2) {
        int right = -1;
        for (int y = y1; y < y2; ++y) {
            for (int x = right + 1; x < kScreenW; ++x) {
                if ((ReadScreenPixel(x, y) & 0xFFFFFFu) != 0) right = x;
            }
        }
        return right;
    }
};

// The widest line of every kind: a name of eight Ws (the widest letter of
// both faces), the latest date of the century, the largest score a file may
// hold, and each start a replay may have; one slot damaged.
TEST_F(ReplayListTest, TheLongestLinesEndInsideThePanelInBothLanguages) {
    for (int slot = 0; slot < REPLAY_SLOTS - 1; ++slot) {
        ReplayHeader h;
        h.start = static_cast<std::uint8_t>(slot % kGameStartCount);
        h.practice = slot != 0;  // the first a whole game, the others practice of each start
        h.cleared = slot % 2 == 0;
        h.rank = h.cleared ? 0 : -1;
        h.score = INT32_MAX;
        h.date = 4102444740;  // 2099-12-31, late in the day
        h.passes = 10;
        std::snprintf(h.name, sizeof h.name, "%s", "WWWWWWWW");
        WriteSlot(slot, h);
    }
    WriteText(Slot(REPLAY_SLOTS - 1), "QRPL not a replay");
    const int lines_top = SCREEN_FIRST_LINE_Y - SCREEN_LINE_HEIGHT;  // the column headings
    const int lines_bottom = SCREEN_FIRST_LINE_Y + SCREEN_LINE_HEIGHT * REPLAY_SLOTS;
    for (const int in : {LANGUAGE_ENGLISH, LANGUAGE_JAPANESE}) {
        SCOPED_TRACE(in == LANGUAGE_ENGLISH ? "English" : "Japanese");
        SetLanguage(in);
        OpenList();
        ASSERT_STREQ(ReplayLineName(2), "WWWWWWWW");
        Frame({});
        const int lines_right = RightmostInk(lines_top, lines_bottom);
        EXPECT_LT(lines_right, SCREEN_PANEL_RIGHT);
        EXPECT_GT(lines_right, 520) << "the last column is drawn";
        EXPECT_LT(RightmostInk(0, kScreenH), SCREEN_PANEL_RIGHT) << "the heading, hint and notes";

        // The longest message: a replay made with other data files.
        Frame({button_map.shot});
        EXPECT_EQ(CurrentScene(), Scene::ReplayList) << "asks first";
        Frame({});
        EXPECT_LT(RightmostInk(0, kScreenH), SCREEN_PANEL_RIGHT) << "the two lines of the message";
        EXPECT_GT(RightmostInk(lines_bottom, kScreenH), 300) << "the message is drawn";

        // SCORES: ten results of the widest, each with a replay.
        high_score_count = HIGH_SCORE_COUNT;
        for (HighScore& e : high_scores) {
            e = HighScore{999999999, '-', 0, "2099-12-31", "WWWWWWWW"};
        }
        const bool has_replay[HIGH_SCORE_COUNT] = {true, true, true, true, true,
                                                   true, true, true, true, true};
        ClearBackBuffer();
        DrawScoresPage(has_replay);
        const int scores_right = RightmostInk(lines_top, lines_bottom);
        EXPECT_LT(scores_right, SCREEN_PANEL_RIGHT);
        EXPECT_GT(scores_right, 540) << "the replay mark is drawn";
        EXPECT_LT(RightmostInk(0, kScreenH), SCREEN_PANEL_RIGHT);
        high_score_count = 0;
    }
}

// Shift on a kept replay's line opens the name's entry under the list;
// Enter writes the name into the file (version 6), which the list shows
// from then on; Escape leaves the name as it was; an emptied name takes it
// away. last and best, which later games replace, take none.
TEST_F(ReplayListTest, AKeptReplayTakesANameTypedOnTheList) {
    ReplayHeader h;
    h.score = 1234;
    h.passes = 10;
    h.date = 1800000000;
    WriteSlot(REPLAY_SLOT_LAST, h);
    WriteSlot(REPLAY_SLOT_KEPT_FIRST, h);
    const std::string last_before = ReadText(Slot(REPLAY_SLOT_LAST));
    SetLanguage(LANGUAGE_ENGLISH);
    OpenList();
    EXPECT_STREQ(ReplayLineName(REPLAY_SLOT_KEPT_FIRST), "save01");

    Frame({button_map.slow});  // on last
    EXPECT_FALSE(ReplayNamingOpen()) << "last takes no name";
    EXPECT_EQ(ReadText(Slot(REPLAY_SLOT_LAST)), last_before);

    Frame({button_map.down});
    Frame({button_map.down});
    ASSERT_EQ(replay_cursor, REPLAY_SLOT_KEPT_FIRST);
    Frame({button_map.slow});
    ASSERT_TRUE(ReplayNamingOpen());
    Frame({}, {}, "my run");
    Frame({button_map.shot});  // the pad's shot button accepts
    EXPECT_FALSE(ReplayNamingOpen());
    EXPECT_EQ(CurrentScene(), Scene::ReplayList) << "accepting does not watch it";
    EXPECT_STREQ(ReplayLineName(REPLAY_SLOT_KEPT_FIRST), "MY RUN");
    ReplayHeader read = ReadSlot(REPLAY_SLOT_KEPT_FIRST);
    EXPECT_EQ(read.version, kReplayVersion);
    EXPECT_STREQ(read.name, "MY RUN");
    EXPECT_EQ(read.score, 1234) << "the rest of the file as it was";

    // Kept across runs: the list made again reads it from the file.
    OpenList();
    EXPECT_STREQ(ReplayLineName(REPLAY_SLOT_KEPT_FIRST), "MY RUN");
    EXPECT_EQ(replay_cursor, 0);

    Frame({button_map.down});
    Frame({button_map.down});
    Frame({button_map.slow});
    Frame({}, {}, "zz");
    Frame({}, {KEY_ESCAPE});
    EXPECT_FALSE(ReplayNamingOpen());
    EXPECT_STREQ(ReadSlot(REPLAY_SLOT_KEPT_FIRST).name, "MY RUN") << "Escape keeps the old name";

    Frame({button_map.slow});
    for (int i = 0; i < SCORE_NAME_MAX; ++i) Frame({}, {KEY_BACKSPACE});
    Frame({button_map.shot});
    EXPECT_STREQ(ReadSlot(REPLAY_SLOT_KEPT_FIRST).name, "");
    EXPECT_STREQ(ReplayLineName(REPLAY_SLOT_KEPT_FIRST), "save01");
}

}  // namespace
