#include "ui/results.h"

#include "assets/catalogue.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/run_result.h"
#include "profile/high_scores.h"
#include "ui/list_menu.h"
#include "ui/score_name_page.h"
#include "ui/screen_text.h"

int result_timer;
int result_open = RESULT_OPEN_START;

namespace {

constexpr double LABEL_X = 160.0;
constexpr double DIGITS_UNITS_X = 384.0;  // units digit of every line
constexpr double DIGIT_STEP = 15.0;       // each further digit this far to the left
constexpr double RANK_X = 289.0;
constexpr double RANK_Y = 396.0;
constexpr int RANK_LABEL_AFTER = 330;  // the rank's label shows from the next frame
constexpr int RANK_AFTER = 400;
constexpr int RANK_SOUND_AT = 410;

// One revealed line: its label, the value's digits and when it shows.
struct ResultLine {
    int threshold;  // shown once result_timer is above this; its sound plays at it
    int label;      // img_result_label cell
    double label_y;
    double digits_y;
    int positions;      // most digits drawn
    bool units_always;  // a value of 0 still shows a single 0
};

enum ResultLineIndex { LINE_SCORE, LINE_LIVES, LINE_GAUGE, LINE_GRAZE, LINE_TOTAL, LINE_COUNT };

constexpr ResultLine kLines[LINE_COUNT] = {
    {120, 0, 46.0, 51.0, 9, false},     // score: 0 shows no digit at all
    {150, 1, 116.0, 116.0, 1, true},    // lives
    {180, 2, 186.0, 186.0, 3, true},    // gauge, whole percent
    {210, 3, 256.0, 256.0, 6, true},    // grazes
    {240, 4, 326.0, 326.0, 12, false},  // total: 0 shows no digit at all
};
constexpr int RANK_LABEL_CELL = 5;
constexpr double RANK_LABEL_Y = 406.0;
constexpr int NEW_RECORD_X = 270;  // under the score's digits
constexpr int NEW_RECORD_Y = 64;
// Under the score's label: which figure the score table keeps (SCORE; the
// TOTAL below only earns the rank). Testers took TOTAL for it.
// Left of NEW RECORD!, on the score's own row.
constexpr int KEPT_NOTE_X = 50;
constexpr int KEPT_NOTE_Y = 66;

// The sound each rank plays as it shows, best first.
constexpr int kRankSounds[RANK_CELLS] = {SE_RANK_S, SE_RANK_A, SE_RANK_B,
                                         SE_RESULT, SE_RESULT, SE_RESULT};

void DrawCentred(double x, double y, int image) {
    DrawImageRotated(x, y, 1.0, 0.0, image, true, false);
}

// Digits from the units leftwards. A negative value shows nothing, so no
// digit picture is ever looked up with a negative index.
void DrawDigits(long long value, const ResultLine& line) {
    if (value < 0) return;
    for (int k = 0; k < line.positions; ++k) {
        if (value == 0 && !(k == 0 && line.units_always)) break;
        const int digit = static_cast<int>(value % 10);
        DrawCentred(DIGITS_UNITS_X - DIGIT_STEP * k, line.digits_y, img_digit_result[digit]);
        value /= 10;
    }
}

long long LineValue(int index, long long total) {
    switch (index) {
        case LINE_SCORE:
            return player.score;
        case LINE_LIVES:
            return player.lives % 10;  // one position only
        case LINE_GAUGE:
            return static_cast<long long>(player.spell_gauge);
        case LINE_GRAZE:
            return player.graze;
        default:
            return total;
    }
}

void DrawLine(int index, long long total) {
    const ResultLine& line = kLines[index];
    DrawCentred(LABEL_X, line.label_y, PictureInLanguage(img_result_label[line.label]));
    DrawDigits(LineValue(index, total), line);
}

void DrawScoreNotes() {
    if (NewRecordThisRun()) {
        DrawMenuText(NEW_RECORD_X, NEW_RECORD_Y, MENU_TEXT_HIGHLIGHT, font_menu,
                     InLanguage("新記録！", "NEW RECORD!"));
    }
    // Practice and a watched replay keep nothing.
    if (!RunCanSetRecord()) return;
    DrawScreenText(KEPT_NOTE_X, KEPT_NOTE_Y, 0xe8d8a0,
                   InLanguage("スコア表に残るのはSCORE", "The score table keeps SCORE"));
}

}  // namespace

void ResultScreen() {
    if (result_open > 0) {
        DrawImageStretched(PLAYFIELD_X, PLAYFIELD_Y, PLAYFIELD_RIGHT, result_open + PLAYFIELD_Y,
                           img_results_backdrop, true);
    }
    if (result_open < RESULT_OPEN_FULL) result_open += RESULT_OPEN_STEP;

    const bool pressed = CheckStatePad(button_map.shot) == 1;
    // Hurrying waits until the picture is fully open.
    if (pressed && result_timer < RESULT_HURRY_TO && result_open > RESULT_OPEN_FULL - 1) {
        result_timer = RESULT_HURRY_TO;
    }
    if (pressed && result_timer > RESULT_LEAVE_AFTER) {
        // Every later results screen of the run starts from here, so it opens sooner.
        result_open = 0;
        LeaveFinishedGame(Scene::Title);
        result_timer = 1;
        return;
    }

    DrawScoreNotSavedNote();
    const long long total = ResultTotal();
    for (int i = 0; i < LINE_COUNT; ++i) {
        if (result_timer == kLines[i].threshold) {
            se_request[SE_RESULT] = 1;
            ++result_timer;
            return;
        }
        if (result_timer < kLines[i].threshold) break;
        DrawLine(i, total);
        if (i == LINE_SCORE) DrawScoreNotes();
    }
    if (result_timer > RANK_LABEL_AFTER) {
        DrawCentred(LABEL_X, RANK_LABEL_Y, PictureInLanguage(img_result_label[RANK_LABEL_CELL]));
    }
    const int rank = ResultRank(total);
    if (result_timer > RANK_AFTER && rank >= 0) {
        DrawCentred(RANK_X, RANK_Y, img_rank[rank]);
        if (result_timer == RANK_SOUND_AT) {
            se_request[kRankSounds[rank]] = 1;
            ++result_timer;
            return;
        }
    }
    if (result_timer < RESULT_TIMER_MAX) ++result_timer;
}
