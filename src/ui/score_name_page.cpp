#include "ui/score_name_page.h"

#include <cstdio>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "platform/platform.h"
#include "profile/high_scores.h"
#include "ui/list_menu.h"
#include "ui/name_entry.h"

namespace {

constexpr int NAME_X = 64;  // the name's boxes, under the result's line
constexpr int NAME_Y = 160;

Scene g_after_naming = Scene::Title;
bool g_name_due = false;  // the game left this pass waits for its name

}  // namespace

void LeaveFinishedGame(Scene next) {
    RequestScene(next);
    if (!RunAsksForName()) return;
    g_after_naming = next;
    g_name_due = true;
}

void OpenDueNamePage(bool game_left) {
    if (!g_name_due) return;
    g_name_due = false;
    if (game_left) RequestScene(Scene::ScoreName);
}

void OpenScoreNamePage() {
    BeginNameEntry(DefaultScoreName());
    StartTextInput();
}

void LeaveScoreNamePage() {
    StopTextInput();
}

void ScoreNamePage() {
    DrawImage(0, 0, PictureInLanguage(img_title), false);
    DrawMenuPanel("NEW SCORE", "Your game is among the ten best. Enter a name for it:");
    const int at = RunEntryIndex();
    if (at >= 0) {
        const HighScore& e = high_scores[at];
        char line[96];
        std::snprintf(line, sizeof line, "No. %d   %lld   rank %c   %s   %s", at + 1, e.score,
                      e.rank, e.cleared ? "cleared" : "not cleared", e.date);
        DrawMenuLine(0, false, line);
    }
    DrawNameEntry(NAME_X, NAME_Y);
    DrawMenuWarning(1, "Type, or Up/Down a letter and Left/Right to move.");
    // The keyboard's shot and bomb keys type here: the hint names the keys that edit.
    DrawMenuHint("Enter: done   Backspace: delete");
    if (!NameEntryInput()) return;
    NameRunEntry(name_entry.text);
    RequestScene(g_after_naming);
}
