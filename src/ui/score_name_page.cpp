/*
 * Holds back a finished game's next scene until the player has named its table entry.
 * LeaveFinishedGame requests that scene at once and, if a name is wanted, remembers it and raises
 * a flag; OpenDueNamePage takes the flag at the end of the pass and may put the page in the
 * scene's place. ScoreNamePage then draws and reads input frame by frame until the name is done,
 * stores it and requests the remembered scene.
 */
#include "ui/score_name_page.h"

#include <cstdio>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "input/bindings.h"
#include "input/key_names.h"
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
    // Cleared before game_left is looked at, so a name dropped in this pass cannot open the page
    // after a later one.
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
    DrawMenuPanel(InLanguage("ハイスコア", "NEW SCORE"),
                  InLanguage("ベスト10に入りました。名前を入力してください",
                             "Your game is among the ten best. Type a name for it:"));
    // A negative index means there is no entry to show, and the result line is left out. Index 0
    // reads as place 1.
    const int at = RunEntryIndex();
    if (at >= 0) {
        const HighScore& e = high_scores[at];
        char line[96];
        std::snprintf(
            line, sizeof line,
            InLanguage("%d位   %lld   ランク %c   %s   %s", "No. %d   %lld   rank %c   %s   %s"),
            at + 1, e.score, e.rank,
            e.cleared ? InLanguage("クリア", "cleared") : InLanguage("クリアならず", "not cleared"),
            e.date);
        DrawMenuLine(0, false, line);
    }
    DrawNameEntry(NAME_X, NAME_Y);
    DrawMenuWarning(2, InLanguage("英字・数字・スペース・記号を8文字まで",
                                  "Up to 8 letters, digits, spaces and signs."));
    DrawMenuWarning(1, InLanguage("UP/DOWNで文字を選び、LEFT/RIGHTで位置を移す",
                                  "Or UP/DOWN to pick a letter, LEFT/RIGHT to move."));
    // The keyboard's shot and bomb keys type here: the hint names the keys
    // that edit, and the pad's buttons as they are bound now.
    char hint[128];
    // Either name may be null and then shows as "?", as %s must not get a null pointer.
    const char* pad_shot = PadBitName(BoundPadBit(BIND_SHOT));
    const char* pad_bomb = PadBitName(BoundPadBit(BIND_BOMB));
    std::snprintf(hint, sizeof hint,
                  InLanguage("ENTER・パッド%s：決定   BACKSPACE・パッド%s：消す",
                             "ENTER or pad %s: done   BACKSPACE or pad %s: delete"),
                  pad_shot ? pad_shot : "?", pad_bomb ? pad_bomb : "?");
    DrawMenuHint(hint);
    if (!NameEntryInput()) return;
    NameRunEntry(name_entry.text);
    RequestScene(g_after_naming);
}
