// The status panel right of the playfield: high score and score, lives, power, bomb
// gauge, points and grazes. Every digit place is drawn, leading zeros too.
#include "assets/catalogue.h"
#include "platform/platform.h"
#include "player/player.h"
#include "profile/high_scores.h"
#include "render/render_layers.h"

namespace {

// The small digits are the single-precision 0.9 the panel was laid out with.
constexpr double SMALL_DIGIT = static_cast<double>(0.9f);
constexpr unsigned PANEL_TEXT = 0;  // black

// Units digit first, leftwards.
constexpr int SCORE_X[9] = {625, 610, 595, 580, 565, 550, 535, 520, 505};
constexpr int HISCORE_Y = 35;  // the best score kept, or the score in play once it is higher
constexpr int SCORE_Y = 65;
constexpr int COUNTER_X[6] = {578, 564, 550, 536, 522, 508};
constexpr int POINT_Y = 185;
constexpr int GRAZE_Y = 216;
constexpr int LIFE_X = 499;
constexpr int LIFE_STEP = 17;
constexpr int LIFE_Y = 86;

// Digit `place` (0 units, 1 tens, ...) of a counter. A negative counter shows
// its digits without the sign rather than reading outside the digit cells.
int DigitOf(long long value, int place) {
    if (value < 0) value = -value;
    for (int i = 0; i < place; ++i) value /= 10;
    return static_cast<int>(value % 10);
}

void Digit(int x, int y, double scale, long long value, int place) {
    DrawImageRotated(x, y, scale, 0.0, img_digit_hud[DigitOf(value, place)], true);
}

void Counter(const int* xs, int places, int y, long long value) {
    for (int place = 0; place < places; ++place) Digit(xs[place], y, 1.0, value, place);
}

}  // namespace

void DrawStatusPanel() {
    Counter(SCORE_X, 9, HISCORE_Y, HighScoreShown());
    Counter(SCORE_X, 9, SCORE_Y, player.score);

    // Icons past the right edge of the window would never show.
    for (int i = 0; i < player.lives && LIFE_X + LIFE_STEP * i < kScreenW; ++i) {
        DrawImage(LIFE_X + LIFE_STEP * i, LIFE_Y, img_life, true);
    }

    // Power in hundredths: "3.00".
    const long long p = player.power;
    Digit(547, 126, SMALL_DIGIT, p, 0);
    Digit(536, 126, SMALL_DIGIT, p, 1);
    Digit(513, 125, 1.0, p, 2);
    PutText(522, 120, ".", PANEL_TEXT);

    // Gauge in tenths of a percent: "010.0 %".
    const long long g = static_cast<long long>(player.spell_gauge * 10.0);
    Digit(557, 156, SMALL_DIGIT, g, 0);
    Digit(536, 155, 1.0, g, 1);
    Digit(522, 155, 1.0, g, 2);
    Digit(508, 155, 1.0, g, 3);
    PutText(545, 148, ". %", PANEL_TEXT);

    Counter(COUNTER_X, 6, POINT_Y, player.point);
    Counter(COUNTER_X, 6, GRAZE_Y, player.graze);
}
