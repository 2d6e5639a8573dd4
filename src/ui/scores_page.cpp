/*
 * Turns the kept results into text cells and draws them as a table in the shared list panel.
 * DrawScoresPage draws the headings, then has ScoreLineOf make the cells of each entry and hands
 * them to DrawScreenCells with their column positions. has_replay is indexed like high_scores, so
 * its flags must be in the same order.
 */
#include "ui/scores_page.h"

#include <cstdio>

#include "assets/language.h"
#include "input/bindings.h"
#include "ui/list_menu.h"
#include "ui/screen_text.h"

namespace {

// Window x of the columns: the place and the score right-aligned on theirs.
// The widest line (place 10, a name of eight Ws, the largest score, "not
// cleared", the mark) ends inside the panel in both languages.
constexpr int PLACE_RIGHT = SCREEN_TEXT_X + 20;
// Place 10 in English takes 66 to 84 at nine pixels a digit, which leaves 12 pixels before the
// name.
constexpr int NAME_X = 96;
constexpr int SCORE_RIGHT = 310;
constexpr int RANK_X = 322;
constexpr int CLEAR_X = 336;
constexpr int DATE_X = 434;
constexpr int REPLAY_X = 526;

}  // namespace

ScoreLineCells ScoreLineOf(int index, bool has_replay) {
    const HighScore& e = high_scores[index];
    // Zeroed, so that the rank letter set below is followed by its terminating zero.
    ScoreLineCells c{};
    std::snprintf(c.place, sizeof c.place, "%d", index + 1);
    std::snprintf(c.name, sizeof c.name, "%s", e.name[0] != '\0' ? e.name : "-");
    std::snprintf(c.score, sizeof c.score, "%lld", e.score);
    c.rank[0] = e.rank;
    c.clear = e.cleared ? InLanguage("クリア", "cleared") : InLanguage("未クリア", "not cleared");
    std::snprintf(c.date, sizeof c.date, "%s", e.date);
    c.replay = has_replay ? InLanguage("リプレイ", "replay") : "";
    return c;
}

void DrawScoresPage(const bool has_replay[HIGH_SCORE_COUNT]) {
    DrawScreenPanel(InLanguage("得点表", "SCORES"), "");
    const int y = SCREEN_FIRST_LINE_Y - SCREEN_LINE_HEIGHT;
    DrawScreenText(NAME_X, y, SCREEN_TEXT_NOTE, InLanguage("名前", "NAME"));
    // DrawScreenText takes a left end, so the heading is set back from the column's right edge, to
    // x 260 in English and 278 in Japanese.
    DrawScreenText(SCORE_RIGHT - (InEnglish() ? 50 : 32), y, SCREEN_TEXT_NOTE,
                   InLanguage("得点", "SCORE"));
    DrawScreenText(RANK_X - 4, y, SCREEN_TEXT_NOTE, InLanguage("評価", "RANK"));
    DrawScreenText(DATE_X, y, SCREEN_TEXT_NOTE, InLanguage("日付", "DATE"));
    for (int i = 0; i < high_score_count; ++i) {
        // The cells below point into c, so it has to live until DrawScreenCells returns.
        const ScoreLineCells c = ScoreLineOf(i, has_replay[i]);
        const ScreenCell cells[] = {{PLACE_RIGHT, true, c.place}, {NAME_X, false, c.name},
                                    {SCORE_RIGHT, true, c.score}, {RANK_X, false, c.rank},
                                    {CLEAR_X, false, c.clear},    {DATE_X, false, c.date},
                                    {REPLAY_X, false, c.replay}};
        DrawScreenCells(i, false, cells, sizeof cells / sizeof cells[0]);
    }
    if (high_score_count == 0) {
        DrawScreenLine(0, false,
                       InLanguage("まだ記録はありません。", "No game has been kept yet."));
    }
    DrawScreenNote(InLanguage("「リプレイ」：その回のリプレイが REPLAY に保存されています。",
                              "\"replay\": the game is saved in REPLAY."));
    char more[64];
    std::snprintf(more, sizeof more, InLanguage("%s/%s: リプレイ一覧", "%s/%s: the replays"),
                  BoundKeyName(BIND_LEFT), BoundKeyName(BIND_RIGHT));
    DrawScreenHint(nullptr, InLanguage("戻る", "back"), more);
}
