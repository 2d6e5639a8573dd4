/*
 * Draws the practice list over the title picture and turns the chosen line into a game start. The
 * cursor's line number doubles as the GameStart value: the fixed lines come first, the boss phases
 * follow, and shot copies the cursor to practice_start before asking for the NewGame scene. Bomb
 * asks for the title instead and is tested first, so it wins when both are pressed.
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

int practice_cursor;

namespace {

// The GameStart each line before the phases begins at, in the order shown;
// the phases follow, each by its name, so line k starts GameStart k.
constexpr const char* kPracticeLines[GAME_START_PHASE_FIRST] = {
    "Stage beginning",
    "Boss, first appearance",
    "Boss, second appearance",
};
// Keeps the cursor's range equal to the range of starts, since the cursor is passed on
// unconverted.
static_assert(PRACTICE_MENU_ITEMS == kGameStartCount);

constexpr double FRAMES_PER_SECOND = 60.0;

void DrawPhaseLine(int line, int phase) {
    char text[64];
    std::snprintf(text, sizeof text, "Phase %d: %s", phase + 1, boss_phase_name[phase]);
    DrawMenuLine(line, line == practice_cursor, text);
    const PhaseHistory& h = practice_history[phase];
    // Zero or less prints a dash for the time; 1530 frames print as 25.5 s.
    if (h.best_frames > 0) {
        std::snprintf(text, sizeof text, "%3d tries %3d clean  best %.1f s", h.attempts,
                      h.unhit_clears, h.best_frames / FRAMES_PER_SECOND);
    } else {
        std::snprintf(text, sizeof text, "%3d tries %3d clean  best -", h.attempts, h.unhit_clears);
    }
    DrawMenuLineNote(line, text);
}

}  // namespace

void OpenPracticeMenu() {
    practice_cursor = 0;
}

void PracticeMenu() {
    DrawImage(0, 0, PictureInLanguage(img_title), false);
    DrawMenuPanel("PRACTICE", "Full power from the start; the high score stays as it is.");
    MoveMenuCursor(&practice_cursor, PRACTICE_MENU_ITEMS, MenuLook::Lines);
    for (int k = 0; k < GAME_START_PHASE_FIRST; ++k) {
        DrawMenuLine(k, k == practice_cursor, kPracticeLines[k]);
    }
    for (int p = 0; p < PRACTICE_PHASE_COUNT; ++p) DrawPhaseLine(GAME_START_PHASE_FIRST + p, p);
    DrawChooseBackHint("start", "back");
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
