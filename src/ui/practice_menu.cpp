#include "ui/practice_menu.h"

#include "assets/catalogue.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "core/game_start.h"
#include "core/scene.h"
#include "input/input.h"
#include "platform/platform.h"
#include "ui/list_menu.h"

int practice_cursor;

namespace {

// The GameStart each line begins at, in the order shown.
constexpr const char* kPracticeLines[PRACTICE_MENU_ITEMS] = {
    "Stage beginning",
    "Boss, first appearance",
    "Boss, second appearance",
};

}  // namespace

void OpenPracticeMenu() {
    practice_cursor = 0;
}

void PracticeMenu() {
    DrawImage(0, 0, PictureInLanguage(img_title), false);
    DrawMenuPanel("PRACTICE", "Full power from the start; the high score stays as it is.");
    MoveMenuCursor(&practice_cursor, PRACTICE_MENU_ITEMS, MenuLook::Lines);
    for (int k = 0; k < PRACTICE_MENU_ITEMS; ++k) {
        DrawMenuLine(k, k == practice_cursor, kPracticeLines[k]);
    }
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
