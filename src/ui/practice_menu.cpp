/*
 * Runs the practice page a frame at a time: the cursor moves first, the lines are drawn from it,
 * and the buttons are read last, so a press starts the line shown highlighted. The choice leaves
 * through practice_start, written before the new game is requested. Bomb is tested ahead of shot
 * and returns, so pressing both in one frame goes back to the title and starts nothing.
 */
#include "ui/practice_menu.h"

#include <cstdio>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "boss/boss_patterns.h"
#include "core/game_start.h"
#include "core/scene.h"
#include "input/input.h"
#include "platform/platform.h"
#include "profile/practice_history.h"
#include "ui/list_menu.h"
#include "ui/screen_text.h"

int practice_cursor;

namespace {

// The GameStart each line before the phases begins at, in the order shown;
// the phases follow, each by its name, so line k starts GameStart k.
struct PracticeLine {
    const char* english;
    const char* japanese;
};
constexpr PracticeLine kPracticeLines[GAME_START_PHASE_FIRST] = {
    {"Stage beginning", "ステージの最初から"},
    {"Boss, first appearance", "ボス（1回目の登場）から"},
    {"Boss, second appearance", "ボス（2回目の登場）から"},
};
// The cursor is used as a GameStart with no conversion, so the header's plain 9 must equal the
// number of starts.
static_assert(PRACTICE_MENU_ITEMS == kGameStartCount);

// A double, so the division keeps its fraction: 90 frames show as 1.5, where whole numbers would
// give 1.
constexpr double FRAMES_PER_SECOND = 60.0;
constexpr int HISTORY_X = 320;  // the history beside each phase

void DrawPhaseLine(int line, int phase) {
    char text[96];
    std::snprintf(text, sizeof text, InLanguage("フェーズ%d：%s", "Phase %d: %s"), phase + 1,
                  InLanguage(boss_phase_name_ja[phase], boss_phase_name[phase]));
    DrawScreenLine(line, line == practice_cursor, text);
    const PhaseHistory& h = practice_history[phase];
    char best[32];
    // Without a best time above 0 frames a dash is shown, not "0.0 s".
    if (h.best_frames > 0) {
        std::snprintf(best, sizeof best, InLanguage("%.1f秒", "%.1f s"),
                      h.best_frames / FRAMES_PER_SECOND);
    } else {
        std::snprintf(best, sizeof best, "-");
    }
    std::snprintf(text, sizeof text,
                  InLanguage("挑戦%d ノーミス%d 最速%s", "%d tries  %d clean  best %s"), h.attempts,
                  h.unhit_clears, best);
    DrawScreenLineNote(line, HISTORY_X, text);
}

}  // namespace

void OpenPracticeMenu() {
    practice_cursor = 0;
}

void PracticeMenu() {
    DrawImage(0, 0, PictureInLanguage(img_title), false);
    DrawScreenPanel(InLanguage("練習", "PRACTICE"),
                    InLanguage("最初からフルパワー。ハイスコアは変わりません。",
                               "Full power from the start; the high score stays as it is."));
    MoveMenuCursor(&practice_cursor, PRACTICE_MENU_ITEMS, MenuLook::Lines);
    for (int k = 0; k < GAME_START_PHASE_FIRST; ++k) {
        DrawScreenLine(k, k == practice_cursor,
                       InLanguage(kPracticeLines[k].japanese, kPracticeLines[k].english));
    }
    for (int p = 0; p < PRACTICE_PHASE_COUNT; ++p) DrawPhaseLine(GAME_START_PHASE_FIRST + p, p);
    DrawScreenHint(InLanguage("始める", "start"), InLanguage("戻る", "back"), nullptr);
    if (MenuPressed(button_map.bomb)) {
        se_request[SE_CURSOR] = 1;
        RequestScene(Scene::Title);
        return;
    }
    if (!MenuPressed(button_map.shot)) return;
    se_request[SE_DECIDE] = 1;
    practice_start = practice_cursor;
    RequestScene(Scene::NewGame);
}
