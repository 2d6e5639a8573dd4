#include "replay/new_game_carry.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "boss/boss_patterns.h"
#include "core/game_state.h"
#include "fx/screen_effects.h"
#include "player/bomb.h"
#include "replay/replay_file.h"
#include "story/story.h"
#include "ui/list_menu.h"
#include "ui/menus.h"
#include "ui/results.h"

namespace {

// A carried counter's highest value leaves room for two of the longest
// replays on top, at the fastest the game moves it (`per_pass`), below the
// largest value the game's arithmetic on it can hold (`largest`): play from
// any stored value cannot overflow.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr double CounterMax(double largest, double per_pass) {
    return largest - 2.0 * per_pass * kReplayMaxPasses;
}
// The animation clock goes up by one a pass; the aura reads it 40 passes on
// (the game itself takes over a year of play to get there).
constexpr double kFrameCountMax = CounterMax(kIntMax, 1);
// Up to 13 spray bullets a pass; 0 again twice a volley: a sitting stays below 400.
constexpr double kSprayCountMax = CounterMax(kIntMax, 13);
// The floor's x is counter * 20; one floor bullet in ten passes: 200 days of that phase.
constexpr double kFloorCountMax = CounterMax(kIntMax / 20, 1);
// Up to 20 ring bullets a pass; the counter only turns angles, as a real.
constexpr double kBurstCountMax = CounterMax(kIntMax, 20);
// One stream bullet a pass at most; the counter only turns angles, as a real.
constexpr double kRainCountMax = CounterMax(kIntMax, 1);
// Beams per ring, laid out by 4 * count; 4 as the phase begins: a sitting stays below 20.
constexpr double kLaserCountMax = CounterMax(kIntMax / 4, 1);
// The bomb's square is a real: the largest reach plus a step rounds to itself.
constexpr double kRealMax = std::numeric_limits<double>::max();

// A flash ends once its count passes two slopes, a fade-out once it passes one.
constexpr double kFadeCountMax =
    (2 * FADE_FLASH_LENGTH > FADE_OUT_LENGTH ? 2 * FADE_FLASH_LENGTH : FADE_OUT_LENGTH) + 1;
// The step that ends a flash takes the veil one step below nothing: -8.5
// after the boss's phase-change flash. A fade-out's steps are smaller.
constexpr double kFadeAlphaLow = -255.0 / FADE_FLASH_LENGTH;
// The highlight nudge goes out three steps and comes back.
constexpr double kNudgeOffsetMax = 3 * NUDGE_STEP;
constexpr double kNudgeCountMax = 6;
// A fan volley of 75 may start from 15 when a full pool cut the last one short.
constexpr double kFanCountMax = 15 + 75;

constexpr CarryRule C = CarryRule::Carried;
constexpr CarryRule R = CarryRule::Reset;

}  // namespace

// Carried rows are stored in a replay file in this order: add new rows at the
// end, and a new row means a new file version.
const CarryRow kCarryRows[CARRY_ROWS] = {
    {"frame_count", "the frame clock", C, &frame_count, nullptr, 0, kFrameCountMax, 0},
    {"fade_active", "the veil state", C, &fade.active, nullptr, 0, 1, 0},
    {"fade_count", "the veil frame", C, &fade.count, nullptr, 0, kFadeCountMax, 0},
    {"fade_kind", "the veil kind", C, &fade.kind, nullptr, FADE_FLASH, FADE_OUT, 0},
    {"fade_length", "the veil length", C, &fade.length, nullptr, 0, FADE_OUT_LENGTH, 0},
    {"fade_alpha", "the veil strength", C, nullptr, &fade.alpha, kFadeAlphaLow, 255, 0},
    {"result_timer", "the results timer", C, &result_timer, nullptr, 0, RESULT_TIMER_MAX, 0},
    {"result_open", "the results opening", C, &result_open, nullptr, RESULT_OPEN_START,
     RESULT_OPEN_FULL, RESULT_OPEN_START},
    {"pause_slide", "the pause slide", C, &pause_slide, nullptr, -1, PAUSE_SLIDE_START,
     PAUSE_SLIDE_START},
    {"pause_cursor", "the pause cursor", C, &pause_cursor, nullptr, 0, 2, 0},
    {"over_timer", "the game-over timer", C, &over_timer, nullptr, 0, GAME_OVER_TIMER_MAX, 0},
    {"over_cursor", "the game-over cursor", C, &over_cursor, nullptr, 0, 2, 0},
    {"nudge_offset", "the menu nudge", C, &nudge_offset, nullptr, 0, kNudgeOffsetMax, 0},
    {"nudge_count", "the menu nudge step", C, &nudge_count, nullptr, 0, kNudgeCountMax, 0},
    {"nudge_done", "the menu nudge state", C, &nudge_done, nullptr, 0, 1, 0},
    {"spray_count", "the boss's spray counter", C, &spray_count, nullptr, 0, kSprayCountMax, 0},
    {"floor_count", "the boss's floor counter", C, &floor_count, nullptr, 0, kFloorCountMax, 0},
    {"burst_count", "the boss's burst counter", C, &burst_count, nullptr, 0, kBurstCountMax, 0},
    {"rain_count", "the boss's rain counter", C, &rain_count, nullptr, 0, kRainCountMax, 0},
    {"fan_count", "the boss's fan counter", C, &fan_count, nullptr, 0, kFanCountMax, 0},
    {"laser_count", "the boss's beam counter", C, &laser_count, nullptr, 0, kLaserCountMax, 0},
    {"bomb_reach", "the bomb's reach", C, nullptr, &bomb_reach, 0, kRealMax, 0},
    // Only a window closed during the dialogue, or a replay stopped there,
    // could leave these away from 0: every game opens its dialogue at the top.
    {"story_line", "the dialogue row", R, &story_line, nullptr, 0, STORY_ROWS, 0},
    {"story_pos", "the dialogue reveal", R, &story_pos, nullptr, 0, STORY_TEXT_SIZE - 1, 0},
};

CarryValues StartUpCarry() {
    CarryValues v;
    for (int i = 0; i < CARRY_ROWS; ++i) v.value[i] = kCarryRows[i].start;
    return v;
}

CarryValues CaptureCarry() {
    CarryValues v;
    for (int i = 0; i < CARRY_ROWS; ++i) {
        const CarryRow& row = kCarryRows[i];
        v.value[i] = row.whole ? static_cast<double>(*row.whole) : *row.real;
    }
    return v;
}

void RestoreCarry(const CarryValues& values) {
    for (int i = 0; i < CARRY_ROWS; ++i) {
        const CarryRow& row = kCarryRows[i];
        if (row.whole) {
            *row.whole = static_cast<std::int32_t>(values.value[i]);
        } else {
            *row.real = values.value[i];
        }
    }
}

void ResetCarryRows() {
    for (const CarryRow& row : kCarryRows) {
        if (row.rule != CarryRule::Reset) continue;
        if (row.whole) {
            *row.whole = static_cast<std::int32_t>(row.start);
        } else {
            *row.real = row.start;
        }
    }
}

bool CarryValueValid(int row, double value) {
    if (row < 0 || row >= CARRY_ROWS || !std::isfinite(value)) return false;
    const CarryRow& r = kCarryRows[row];
    if (value < r.low || value > r.high) return false;
    return r.real || value == std::trunc(value);
}

int CarryValuesInconsistent(const CarryValues& values) {
    const auto value = [&values](const char* name) {
        return static_cast<int>(values.value[CarryRowIndex(name)]);
    };
    if (value("fade_active") == 0) return -1;
    // A running veil has its kind's slope, and has not yet run past it:
    // a flash goes up and down one slope each, a fade-out down one.
    const int kind = value("fade_kind");
    const int slope = kind == FADE_FLASH ? FADE_FLASH_LENGTH : FADE_OUT_LENGTH;
    if (value("fade_length") != slope) return CarryRowIndex("fade_length");
    if (value("fade_count") > (kind == FADE_FLASH ? 2 * slope : slope)) {
        return CarryRowIndex("fade_count");
    }
    return -1;
}

int CarryRowIndex(const char* name) {
    for (int i = 0; i < CARRY_ROWS; ++i) {
        if (std::strcmp(kCarryRows[i].name, name) == 0) return i;
    }
    return -1;
}
