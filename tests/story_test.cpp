// The story script and the dialogue scene: what the loader keeps of a file,
// how a line is revealed, and the two ways of moving on.
#include "story/story.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "test_world.h"

namespace {

// Two-byte characters of code page 932.
const std::string kKaede = "\x95\x96";  // 楓
const std::string kA = "\x82\xa0";      // あ
const std::string kKan = "\x8a\xbf";    // 漢

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Row {
    int first;
    std::string speaker;
    int third;
    std::string text;
};

class StoryTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        func_state = STATE_STORY;
        std::memset(story, 0x55, sizeof story);  // old rows must not show through
        story_line = 0;
        story_pos = 0;
        font_small = -1;
    }
    // Rows up to the end mark.
    static std::vector<Row> Stored() {
        std::vector<Row> rows;
        for (int r = 0; r < STORY_ROWS && story[r].text[0] != '\0'; ++r) {
            rows.push_back(
                Row{story[r].first_value, story[r].speaker, story[r].third_value, story[r].text});
        }
        return rows;
    }
    // A script of n rows "speaker r" / text of `chars` two-byte characters.
    static void SetScript(int n, int chars = 2) {
        std::memset(story, 0, sizeof story);
        for (int r = 0; r < n; ++r) {
            std::snprintf(story[r].speaker, sizeof story[r].speaker, "S%d", r);
            std::snprintf(story[r].text, sizeof story[r].text, "%s", Repeat(kA, chars).c_str());
        }
    }
    static void Hold(int shot, int bomb) {
        pad_hold[button_map.shot] = shot;
        pad_hold[button_map.bomb] = bomb;
    }
};

TEST_F(StoryTest, LoaderKeepsWhatTheFormatAllows) {
    const std::string long_speaker = "A" + Repeat(kKaede, 30);  // 61 bytes
    const std::string even_speaker = Repeat(kKaede, 30);        // 60 bytes
    // A line of 300 bytes: ReadDataLine keeps 255, ending on a lead byte.
    const std::string long_line = "1,n,2," + Repeat(kKan, 147);
    struct Case {
        const char* what;
        std::string file;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        {"plain rows, CR LF",
         "1,Kaede,7,hello\r\n2,Nagisa,8,there\r\n",
         {{1, "Kaede", 7, "hello"}, {2, "Nagisa", 8, "there"}}},
        {"no line end on the last row", "1,a,2,b", {{1, "a", 2, "b"}}},
        {"comments anywhere",
         "/ columns: who, name, face, words\n1,a,2,b\n/ middle\n3,c,4,d\n",
         {{1, "a", 2, "b"}, {3, "c", 4, "d"}}},
        {"extra columns dropped", "1,a,2,b,5,6,7,8,9,10,11,12\n", {{1, "a", 2, "b"}}},
        {"integers read as atoi",
         "12abc,a,x9,b\n-3,c,+4,d\n",
         {{12, "a", 0, "b"}, {-3, "c", 4, "d"}}},
        {"Shift-JIS passes as bytes",
         "0," + kKaede + ",1," + kA + kKan + "\r\n",
         {{0, kKaede, 1, kA + kKan}}},
        {"speaker cut to 49 bytes",
         "0," + long_speaker + ",0,x\n",
         {{0, "A" + Repeat(kKaede, 24), 0, "x"}}},
        {"speaker cut before a split character",
         "0," + even_speaker + ",0,x\n",
         {{0, Repeat(kKaede, 24), 0, "x"}}},
        {"a line cut inside a character loses the half",
         long_line + "\n",
         {{1, "n", 2, Repeat(kKan, 124)}}},
        {"a row without text ends the script", "1,a,2,b\n3,c\n4,d,5,e\n", {{1, "a", 2, "b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("story(0).csv", c.file);
        std::memset(story, 0x55, sizeof story);
        LoadStory();
        const std::vector<Row> rows = Stored();
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].first, c.rows[r].first) << "row " << r;
            EXPECT_EQ(rows[r].speaker, c.rows[r].speaker) << "row " << r;
            EXPECT_EQ(rows[r].third, c.rows[r].third) << "row " << r;
            EXPECT_EQ(rows[r].text, c.rows[r].text) << "row " << r;
        }
    }
}

TEST_F(StoryTest, ShortRowsTakeEmptyColumns) {
    WriteFile("story(0).csv", "1,Kaede,2,first\n9,Nagisa\n");
    LoadStory();
    EXPECT_STREQ(story[1].speaker, "Nagisa");
    EXPECT_EQ(story[1].first_value, 9);
    EXPECT_EQ(story[1].third_value, 0);
    EXPECT_STREQ(story[1].text, "") << "nothing carried over from the row before";
}

TEST_F(StoryTest, SixtyRowsKeepFortyNineThenTheEndMark) {
    std::string file;
    for (int i = 0; i < 60; ++i) file += std::to_string(i) + ",n,0,t" + std::to_string(i) + "\r\n";
    WriteFile("story(0).csv", file);
    LoadStory();
    EXPECT_STREQ(story[48].text, "t48");
    EXPECT_EQ(story[48].first_value, 48);
    EXPECT_STREQ(story[49].text, "") << "the 50th row is the end mark";
}

TEST_F(StoryTest, MissingOrEmptyFileEndsTheSceneOnItsFirstFrame) {
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty file" : "no file");
        std::filesystem::remove(File("story(0).csv"));
        if (exists) WriteFile("story(0).csv", "");
        std::memset(story, 0x55, sizeof story);
        LoadStory();
        EXPECT_EQ(story[0].text[0], '\0');
        func_state = STATE_STORY;
        UpdateDialogue();
        ApplySceneRequest();  // as the loop does when the step ends
        EXPECT_EQ(func_state, STATE_PLAY);
        EXPECT_EQ(story_line, 0);
        EXPECT_EQ(story_pos, 0);
    }
}

// A script that cannot give its lines is named in the log with the reason;
// an English script that lacks rows of the Japanese says how many. The game
// goes on as before (no dialogue, or the Japanese line in place).
TEST_F(StoryTest, AScriptThatCannotGiveItsLinesIsNamedWithTheReason) {
    const std::string three = "1,S,0,one\n1,S,0,two\n1,S,0,three\n";
    const struct {
        const char* what;
        std::optional<std::string> japanese;  // nullopt: no file
        const char* english;                  // nullptr: no file
        std::string line;                     // expected in the log, "" for nothing new
    } cases[] = {
        {"no Japanese", std::nullopt, "1,S,0,x\n", "story(0).csv: missing; no dialogue\n"},
        {"empty Japanese", "", "1,S,0,x\n", "story(0).csv: empty; no dialogue\n"},
        {"a picture for a script", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "1,S,0,x\n",
         "story(0).csv: not text (byte 0x1A at offset 6); read as it is\n"},
        {"no English", three, nullptr,
         "story(0).en.csv: missing; the dialogue shows in Japanese\n"},
        {"short English", three, "1,S,0,one\n",
         "story(0).en.csv: 2 rows short of the Japanese (story(0).csv, 3 rows); those lines show "
         "in Japanese\n"},
        {"whole English", three, "1,S,0,one\n1,S,0,two\n1,S,0,three\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(File(STORY_FILE));
        std::filesystem::remove(File(STORY_FILE_ENGLISH));
        if (c.japanese) WriteFile(STORY_FILE, *c.japanese);
        if (c.english) WriteFile(STORY_FILE_ENGLISH, c.english);
        const std::string before = LogText();
        LoadStory();
        const std::string added = LogText().substr(before.size());
        EXPECT_EQ(added, c.line);
    }
}

TEST_F(StoryTest, RevealsTwoBytesAFrameAndShotMovesOnOnlyWhenComplete) {
    SetScript(3, 3);  // 6 bytes a line
    struct Step {
        int shot_hold;
        int line_after;
        int pos_after;
    };
    const Step steps[] = {
        {1, 0, 2},             // pressed on the first frame: the line is not out yet
        {0, 0, 4}, {1, 0, 6},  // a fresh press still too early: byte 4 was not the end
        {2, 0, 6},             // held, not pressed: nothing
        {0, 0, 6}, {1, 1, 2},  // complete: the next row, which shows the old line's first character
        {0, 1, 4},             // ... and goes on from the new line's third byte
        {0, 1, 6},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Hold(steps[i].shot_hold, 0);
        UpdateDialogue();
        ApplySceneRequest();  // as the loop does when the step ends
        EXPECT_EQ(story_line, steps[i].line_after);
        EXPECT_EQ(story_pos, steps[i].pos_after);
        EXPECT_EQ(func_state, STATE_STORY);
    }
}

TEST_F(StoryTest, HeldBombSkipsOnCountsFourNineFourteen) {
    SetScript(20, 100);  // long lines: none is ever complete
    std::vector<int> skipped_at;
    for (int h = 1; h <= 20; ++h) {
        const int before = story_line;
        Hold(0, h);
        UpdateDialogue();
        ApplySceneRequest();  // as the loop does when the step ends
        if (story_line != before) skipped_at.push_back(h);
    }
    EXPECT_EQ(skipped_at, (std::vector<int>{4, 9, 14, 19}));
    EXPECT_EQ(func_state, STATE_STORY);
}

TEST_F(StoryTest, ScriptRunsOutIntoPlay) {
    SetScript(2, 1);
    Hold(0, 4);
    UpdateDialogue();     // skips row 0
    ApplySceneRequest();  // as the loop does when the step ends
    Hold(0, 9);
    UpdateDialogue();     // skips row 1, still draws this frame
    ApplySceneRequest();  // as the loop does when the step ends
    EXPECT_EQ(story_line, 2);
    EXPECT_EQ(func_state, STATE_STORY);
    Hold(0, 10);
    UpdateDialogue();
    ApplySceneRequest();  // as the loop does when the step ends
    EXPECT_EQ(func_state, STATE_PLAY);
    EXPECT_EQ(story_line, 0);
    EXPECT_EQ(story_pos, 0);
}

TEST_F(StoryTest, BothButtonsOnTheLastFullTableRowStillEnd) {
    SetScript(STORY_ROWS_LOADED, 1);
    story_line = STORY_ROWS_LOADED - 1;
    story_pos = 2;  // complete
    Hold(1, 4);
    UpdateDialogue();
    ApplySceneRequest();                           // as the loop does when the step ends
    EXPECT_EQ(story_line, STORY_ROWS_LOADED + 1);  // past the table
    Hold(0, 0);
    UpdateDialogue();
    ApplySceneRequest();  // as the loop does when the step ends
    EXPECT_EQ(func_state, STATE_PLAY);
    EXPECT_EQ(story_line, 0);
}

TEST_F(StoryTest, BadButtonIndexLogsAndDoesNothing) {
    SetScript(3, 1);
    story_pos = 2;
    button_map.shot = 99;
    button_map.bomb = -1;
    UpdateDialogue();
    ApplySceneRequest();  // as the loop does when the step ends
    EXPECT_EQ(story_line, 0);
    const std::string log = LogText();
    const std::string line = "CheckStatePadに渡した値が不正です\n";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "said once a start";
}

TEST_F(StoryTest, BoxDarkensTheFieldAndLightensTheBottom) {
    SetScript(1, 2);
    ClearBackBuffer();
    DrawRect(32, 16, 416, 464, MakeColor(200, 200, 200), true);
    color_white = MakeColor(255, 255, 255);
    color_black = MakeColor(0, 0, 0);
    UpdateDialogue();
    ApplySceneRequest();  // as the loop does when the step ends
    const std::uint32_t field = ReadScreenPixel(200, 100);
    const std::uint32_t box = ReadScreenPixel(400, 460);
    EXPECT_LT(field & 0xFF, 200u) << "darkened";
    EXPECT_GT(box & 0xFF, field & 0xFF) << "the box is lighter";
    EXPECT_EQ(ReadScreenPixel(20, 100), 0u) << "only the playfield";
}

// The English script shows in place of the Japanese, row for row, while the
// Japanese lines alone decide when a line is out and when the scene ends: a
// press lands on the same frame in either language. A row the translation
// lacks shows in Japanese.
TEST_F(StoryTest, EnglishShowsInPlaceAndTheJapaneseKeepsTheTime) {
    WriteFile("story(0).csv", "0," + kKaede + ",0," + Repeat(kA, 3) + "\n1,n,0," + Repeat(kKan, 5) +
                                  "\n0," + kKaede + ",0," + Repeat(kA, 2) + "\n");
    WriteFile("story(0).en.csv",
              "/ two rows of three\n0,Kaede,0,A much longer line in English\n"
              "1,Nagisa,0,Hi\n");
    LoadStory();
    ASSERT_STREQ(story_english[1].speaker, "Nagisa");
    ASSERT_EQ(story_english[2].text[0], '\0') << "the translation is a row short";
    font_small = MakeFont("HGPｺﾞｼｯｸE", 15, 2, FONT_ANTIALIAS_EDGE);
    ASSERT_GT(font_small, 0);
    color_white = MakeColor(255, 255, 255);
    color_black = MakeColor(0, 0, 0);

    struct Pass {
        int line, pos, state;
        std::vector<std::uint32_t> box;  // the dialogue box as drawn
    };
    auto run = [&](int in_language) {
        SetLanguage(in_language);
        story_line = 0;
        story_pos = 0;
        func_state = STATE_STORY;
        std::vector<Pass> passes;
        for (int frame = 0; frame < 40 && func_state == STATE_STORY; ++frame) {
            Hold(frame % 3 == 2 ? 1 : 0, 0);  // a press every third frame
            ClearBackBuffer();
            UpdateDialogue();
            ApplySceneRequest();  // as the loop does when the step ends
            Pass pass{story_line, story_pos, func_state, {}};
            for (int y = 410; y < 464; ++y) {
                for (int x = 32; x < 416; ++x) pass.box.push_back(ReadScreenPixel(x, y));
            }
            passes.push_back(pass);
        }
        return passes;
    };
    const std::vector<Pass> japanese = run(LANGUAGE_JAPANESE);
    const std::vector<Pass> english = run(LANGUAGE_ENGLISH);
    SetLanguage(LANGUAGE_JAPANESE);
    ASSERT_EQ(english.size(), japanese.size());
    ASSERT_EQ(japanese.back().state, STATE_PLAY) << "the script ran out within the frames";
    int differed = 0, alike = 0;
    for (std::size_t i = 0; i < japanese.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(english[i].line, japanese[i].line);
        EXPECT_EQ(english[i].pos, japanese[i].pos);
        EXPECT_EQ(english[i].state, japanese[i].state);
        if (japanese[i].state != STATE_STORY) continue;
        // On the frame a line changes the old line's text still shows.
        const int shown_row = i > 0 ? japanese[i - 1].line : 0;
        const bool same = english[i].box == japanese[i].box;
        if (shown_row == 2 && japanese[i].line == 2) {
            EXPECT_TRUE(same) << "the missing English row shows in Japanese";
            ++alike;
        } else if (shown_row < 2 && japanese[i].line < 2) {
            EXPECT_FALSE(same) << "the English row shows";
            ++differed;
        }
    }
    EXPECT_GT(differed, 0);
    EXPECT_GT(alike, 0);
}

// The script we ship, as the asset generator writes it beside the program.
class StoryScript : public GeneratedAssetsPlatform {
protected:
    std::vector<std::string> NeededFiles() const override {
        return {"story(0).csv", "story(0).en.csv"};
    }
};

TEST_F(StoryScript, ShippedScriptIsAShortExchangeOfKaedeAndNagisa) {
    LoadStory();
    int rows = 0;
    while (rows < STORY_ROWS && story[rows].text[0] != '\0') ++rows;
    EXPECT_GE(rows, 6);
    EXPECT_LE(rows, 12);
    for (int r = 0; r < rows; ++r) {
        SCOPED_TRACE(r);
        const std::string speaker = story[r].speaker;
        EXPECT_TRUE(speaker == "\x95\x96" || speaker == "\x8f\x8d") << "楓 or 渚 in CP932";
        const std::size_t length = std::strlen(story[r].text);
        EXPECT_LT(length, 100u);
        // Every character two bytes wide, so the reveal never shows half of one.
        for (std::size_t i = 0; i < length; i += 2) {
            const unsigned char c = static_cast<unsigned char>(story[r].text[i]);
            EXPECT_TRUE((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) << "byte " << i;
        }
    }
}

// The translation we ship has a row for every Japanese row, spoken by the
// same character, so both play the same conversation; its lines fit the box.
TEST_F(StoryScript, ShippedEnglishMatchesTheJapaneseRowForRow) {
    LoadStory();
    int rows = 0;
    while (rows < STORY_ROWS && story[rows].text[0] != '\0') ++rows;
    ASSERT_GE(rows, 6);
    EXPECT_EQ(story_english[rows].text[0], '\0') << "no English row past the Japanese script";
    for (int r = 0; r < rows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(story_english[r].first_value, story[r].first_value) << "the same speaker";
        EXPECT_EQ(story_english[r].third_value, story[r].third_value) << "the same expression";
        EXPECT_STREQ(story_english[r].speaker, story[r].first_value == 0 ? "Kaede" : "Nagisa");
        const std::string text = story_english[r].text;
        EXPECT_GT(text.size(), 0u);
        EXPECT_LE(text.size(), 46u) << "one line of the box: " << text;
        for (char c : text) EXPECT_TRUE(c >= ' ' && c <= '~') << text;
    }
}

}  // namespace
