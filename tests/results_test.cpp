/*
 * Checks the results screen from outside, by its total and rank functions, the pixels it draws,
 * the sounds it asks for and its shared counters. SetUp gives every digit, label and rank picture
 * a flat colour of its own, so one pixel tells which picture was drawn there. Except for the table
 * of totals, the tests set the player's values, result_timer and result_open, step the screen
 * through Frame, then read the result back with Digits or ReadScreenPixel. All of this is global
 * state, so what one Frame leaves behind is where the next one starts.
 */
#include "ui/results.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "assets/catalogue.h"
#include "assets/font_list.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "player/player.h"
#include "player/run_result.h"
#include "profile/high_scores.h"
#include "test_world.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;

// The three colour families must stay apart from each other and from black: digits have red of at
// least 0x10, while labels and ranks have none and differ in green. Digit 3, for example, is
// 0x402030.
std::uint32_t DigitRgb(int d) {
    return 0x102030u + static_cast<std::uint32_t>(d) * 0x100000u;
}
std::uint32_t LabelRgb(int l) {
    return 0x00C000u + static_cast<std::uint32_t>(l) * 0x10u;
}
std::uint32_t RankRgb(int r) {
    return 0x0000A0u + static_cast<std::uint32_t>(r) * 0x0800u;
}

class ResultsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        func_state = STATE_CLEAR;
        player.score = 300000;
        player.lives = 2;
        player.spell_gauge = 55.7;
        player.graze = 120;
        // Timer 1 and height 0 are also the values the screen leaves behind when it returns to the
        // title, so by default the picture starts growing at once, without the wait of a first
        // screen.
        result_timer = 1;
        result_open = 0;
        // Digits takes black to mean that nothing was drawn, so the ground behind the lines has to
        // stay black.
        img_results_backdrop = -1;
        for (int d = 0; d < DIGIT_CELLS; ++d) img_digit_result[d] = SolidImage(6, 6, DigitRgb(d));
        for (int l = 0; l < RESULT_LABEL_CELLS; ++l)
            img_result_label[l] = SolidImage(6, 6, LabelRgb(l));
        for (int r = 0; r < RANK_CELLS; ++r) img_rank[r] = SolidImage(6, 6, RankRgb(r));
    }
    // One frame of the screen; `press` is a fresh press of the shot button.
    static void Frame(bool press = false) {
        // Cleared first, so a request seen after the call was made by this very frame.
        std::memset(se_request, 0, sizeof se_request);
        // Written anew on each call, so Frame(true) twice in a row is two fresh presses, not one
        // long hold.
        pad_hold[button_map.shot] = press ? 1 : 0;
        ClearBackBuffer();
        ResultScreen();
        ApplySceneRequest();  // as the loop does when the step ends
    }
    // The digits drawn on a line, units first; -1 where no digit is drawn.
    static std::vector<int> Digits(int y, int positions) {
        std::vector<int> out;
        for (int k = 0; k < positions; ++k) {
            // Places are 15 pixels apart going left from x = 384, so k = 3 reads the thousands at
            // x = 339.
            const std::uint32_t p = ReadScreenPixel(384 - 15 * k, y);
            int found = -1;
            for (int d = 0; d < 10; ++d) {
                if (p == DigitRgb(d)) found = d;
            }
            // Without this check a wrong picture would pass for an empty place, since both give
            // -1.
            if (found == -1) {
                EXPECT_EQ(p, kBlack) << "stray colour at digit " << k;
            }
            out.push_back(found);
        }
        return out;
    }
};

TEST_F(ResultsTest, TotalsAndRanks) {
    struct Case {
        const char* what;
        double gauge;
        int graze, score, lives;
        long long total;
        int rank;
    };
    // The first row is 2 * (300000 / 2 + 55 * 100 + 120 * 500) = 431000, with the gauge cut to 55.
    // Most later rows have one life and no gauge or graze, so the total is half the score and can
    // be put exactly on a rank boundary. Rank 0 is the best, 5 the lowest, and -1 means no rank.
    const Case cases[] = {
        {"worked example: rank B", 55.7, 120, 300000, 2, 431000, 2},
        {"no lives left: nothing", 100.0, 999, 99999999, 0, 0, -1},
        {"exactly 600000 is still A", 0.0, 0, 1200000, 1, 600000, 1},
        {"one more is S", 0.0, 0, 1200002, 1, 600001, 0},
        {"450000 is B", 0.0, 0, 900000, 1, 450000, 2},
        {"380000 is the fourth", 0.0, 0, 760000, 1, 380000, 3},
        {"300000 is the fifth", 0.0, 0, 600000, 1, 300000, 4},
        {"200000 is the last", 0.0, 0, 400000, 1, 200000, 5},
        {"a single point still ranks", 0.0, 0, 2, 1, 1, 5},
        {"odd score halves toward zero", 0.0, 0, 3, 1, 1, 5},
        {"score at its cap with five lives needs 64 bits", 0.0, 0, INT_MAX, 5, 5LL * (INT_MAX / 2),
         0},
    };
    for (const Case& c : cases) {
        player.spell_gauge = c.gauge;
        player.graze = c.graze;
        player.score = c.score;
        player.lives = c.lives;
        EXPECT_EQ(ResultTotal(), c.total) << c.what;
        EXPECT_EQ(ResultRank(ResultTotal()), c.rank) << c.what;
    }
}

TEST_F(ResultsTest, FirstScreenOfARunOpensEightyFramesLater) {
    result_timer = 0;
    result_open = RESULT_OPEN_START;
    int frames = 0;
    // The bound of 1000 ends the loop if the height never reaches full. The height grows by 10 a
    // frame, so 80 of the 125 frames pass before it is back at 0 and 45 more open the picture.
    while (result_open < RESULT_OPEN_FULL && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 125);
    // The picture is drawn once the height is above 0, from the 82nd frame.
    result_timer = 0;
    result_open = RESULT_OPEN_START;
    for (int i = 0; i < 81; ++i) Frame();
    EXPECT_EQ(result_open, 10);
}

TEST_F(ResultsTest, LinesAndRankRevealOneByOneWithTheirSounds) {
    std::vector<int> sound_timers;
    std::vector<int> rank_timers;
    for (int frame = 0; frame < 600; ++frame) {
        // Taken before the frame because ResultScreen moves the timer on; the lists below
        // therefore hold the timer value each sound was asked at.
        const int timer = result_timer;
        Frame();
        if (se_request[SE_RESULT]) sound_timers.push_back(timer);
        if (se_request[SE_RANK_B]) rank_timers.push_back(timer);
        EXPECT_FALSE(se_request[SE_RANK_S] || se_request[SE_RANK_A]);
        // One frame after the first sound the score is up, while the lives wait for the sound at
        // 150.
        if (timer == 121) {
            EXPECT_EQ(Digits(51, 9), (std::vector<int>{0, 0, 0, 0, 0, 3, -1, -1, -1}));
            EXPECT_EQ(ReadScreenPixel(160, 116), kBlack) << "lives not shown yet";
        }
    }
    EXPECT_EQ(sound_timers, (std::vector<int>{120, 150, 180, 210, 240}));
    EXPECT_EQ(rank_timers, (std::vector<int>{410}));
    EXPECT_EQ(result_timer, RESULT_TIMER_MAX);
    // Everything shows now.
    EXPECT_EQ(Digits(116, 1), (std::vector<int>{2}));
    EXPECT_EQ(Digits(186, 3), (std::vector<int>{5, 5, -1}));
    EXPECT_EQ(Digits(256, 6), (std::vector<int>{0, 2, 1, -1, -1, -1}));
    EXPECT_EQ(Digits(326, 12), (std::vector<int>{0, 0, 0, 1, 3, 4, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(ReadScreenPixel(160, 406), LabelRgb(5));
    EXPECT_EQ(ReadScreenPixel(289, 396), RankRgb(2));
    EXPECT_EQ(func_state, STATE_CLEAR);
}

// With the score shown, a line under its label says the score table keeps
// SCORE (testers took TOTAL for it), in either language; practice and a
// watched replay keep nothing, and say nothing.
TEST_F(ResultsTest, TheFigureTheScoreTableKeepsIsNamedWhenTheRunCounts) {
    for (auto [font, row] : {std::pair{&font_line_latin, kLatinLineFont},
                             std::pair{&font_line_japanese, kJapaneseLineFont}}) {
        *font = MakeFont(row.face, row.size, row.thickness, row.type);
        ASSERT_GT(*font, 0) << row.face;
    }
    // Lit pixels under the score's label, left of NEW RECORD!.
    auto note_pixels = [] {
        // The columns stop at 265, so neither the digits further right nor NEW RECORD! can be
        // counted as the note.
        int lit = 0;
        for (int y = 62; y < 90; ++y) {
            for (int x = 40; x < 266; ++x) lit += ReadScreenPixel(x, y) != kBlack;
        }
        return lit;
    };
    const struct {
        const char* what;
        bool counts;
        int in;
    } cases[] = {
        {"a game, in English", true, LANGUAGE_ENGLISH},
        {"a game, in Japanese", true, LANGUAGE_JAPANESE},
        {"practice", false, LANGUAGE_ENGLISH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLanguage(c.in);
        BeginScoredRun(c.counts);
        // Only the timer goes back; from the second case on the picture is still open from the
        // case before.
        result_timer = 1;
        while (result_timer <= 118) Frame();
        // The last frame ran at timer 118, just before the score's sound at 120.
        EXPECT_EQ(note_pixels(), 0) << "not before the score shows";
        while (result_timer <= 130) Frame();
        if (c.counts) {
            EXPECT_GT(note_pixels(), 100);
        } else {
            EXPECT_EQ(note_pixels(), 0);
        }
    }
    // The last case left English and a run that does not count, and this fixture's own SetUp
    // resets neither.
    SetLanguage(LANGUAGE_JAPANESE);
    BeginScoredRun(true);
}

TEST_F(ResultsTest, ZeroValuesAndNoLivesLeft) {
    player.score = 0;
    player.spell_gauge = 0.0;
    player.graze = 0;
    player.lives = 0;
    result_timer = 420;
    result_open = RESULT_OPEN_FULL;
    for (int i = 0; i < 5; ++i) Frame();  // timer now past 410
    EXPECT_EQ(Digits(51, 9), std::vector<int>(9, -1)) << "a score of 0 shows no digit";
    EXPECT_EQ(Digits(116, 1), (std::vector<int>{0}));
    EXPECT_EQ(Digits(186, 3), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(Digits(256, 6), (std::vector<int>{0, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Digits(326, 12), std::vector<int>(12, -1));
    EXPECT_EQ(ReadScreenPixel(289, 396), kBlack) << "no rank letter for a total of 0";
    // Timer 410 is where a ranked total asks for its rank sound, so this frame would show a sound
    // wrongly asked for a total of 0.
    result_timer = 410;
    Frame();
    for (int s : {SE_RESULT, SE_RANK_S, SE_RANK_A, SE_RANK_B}) EXPECT_EQ(se_request[s], 0);
    EXPECT_EQ(result_timer, 411);
}

TEST_F(ResultsTest, HugeTotalShowsTwelveDigitsAndNegativeValuesShowNone) {
    player.score = INT_MAX;
    player.lives = 5;
    player.graze = 0;
    player.spell_gauge = 0.0;
    result_timer = 499;
    result_open = RESULT_OPEN_FULL;
    Frame();
    // 5 * 1073741823 = 5368709115
    EXPECT_EQ(Digits(326, 12), (std::vector<int>{5, 1, 1, 9, 0, 7, 8, 6, 3, 5, -1, -1}));
    // INT_MAX is 2147483647, ten digits; the line has nine places, so the leading 2 is not drawn.
    EXPECT_EQ(Digits(51, 9), (std::vector<int>{7, 4, 6, 3, 8, 4, 7, 4, 1})) << "nine places";
    EXPECT_EQ(ReadScreenPixel(289, 396), RankRgb(0));
    // One life gives -5000 / 2 - 3 * 500 = -4000, so score, graze and total are all negative at
    // once.
    player.score = -5000;
    player.lives = 1;
    player.graze = -3;
    Frame();
    EXPECT_EQ(Digits(51, 9), std::vector<int>(9, -1));
    EXPECT_EQ(Digits(256, 6), std::vector<int>(6, -1));
    EXPECT_EQ(Digits(326, 12), std::vector<int>(12, -1)) << "total -4000";
    player.lives = -1;
    Frame();
    EXPECT_EQ(Digits(116, 1), (std::vector<int>{-1}));
}

TEST_F(ResultsTest, HurryWaitsForTheOpenPictureThenSkipsTheSounds) {
    // The height is 440 after 44 frames, one step short of full, so this press comes on the last
    // frame that must ignore it.
    for (int frame = 1; frame <= 44; ++frame) Frame(frame == 44);
    EXPECT_EQ(result_open, 440);
    EXPECT_EQ(result_timer, 45) << "a press before the picture is open is ignored";
    Frame(true);  // the picture is fully open on this frame
    EXPECT_EQ(result_open, RESULT_OPEN_FULL);
    // The press moves the timer to RESULT_HURRY_TO and the usual step of one follows in the same
    // frame. Sounds belong to single timer values, so the jump passes over them.
    EXPECT_EQ(result_timer, RESULT_HURRY_TO + 1);
    EXPECT_EQ(se_request[SE_RESULT], 0);
    // Index 3 is the thousands digit of 431000.
    EXPECT_EQ(Digits(326, 12)[3], 1) << "every line shows at once";
    EXPECT_EQ(ReadScreenPixel(289, 396), RankRgb(2));
    bool any_sound = false;
    // The last pass runs with the timer equal to RESULT_LEAVE_AFTER, which proves that a fresh
    // press on that value still does not leave.
    while (result_timer <= RESULT_LEAVE_AFTER) {
        Frame(true);  // a press after hurrying waits until past 480
        EXPECT_EQ(func_state, STATE_CLEAR);
        any_sound = any_sound || se_request[SE_RESULT] || se_request[SE_RANK_B];
    }
    EXPECT_FALSE(any_sound);
    Frame(false);
    EXPECT_EQ(func_state, STATE_CLEAR) << "held, not pressed";
    Frame(true);
    // Leaving also resets the counters, so the next visit does not begin with a finished screen.
    EXPECT_EQ(func_state, STATE_TITLE);
    EXPECT_EQ(result_timer, 1);
    EXPECT_EQ(result_open, 0);
}

}  // namespace
