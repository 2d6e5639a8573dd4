#include "profile/setting_rows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/language.h"
#include "input/bindings.h"
#include "platform/platform.h"
#include "profile/screen_mode.h"

namespace {

constexpr int PERCENT_MAX = 100;

constexpr SettingChoice kFormatChoices[] = {{"1", nullptr, 1}};
constexpr SettingChoice kScreenChoices[] = {{"window", "WINDOW", SCREEN_WINDOW},
                                            {"window2x", "WINDOW x2", SCREEN_WINDOW_X2},
                                            {"fullscreen", "FULL SCREEN", SCREEN_FULL}};
constexpr SettingChoice kScalingChoices[] = {{"sharp", "SHARP FIT", SCALE_SHARP_FIT},
                                             {"whole", "WHOLE MULTIPLES", SCALE_WHOLE},
                                             {"smooth", "SMOOTH", SCALE_SMOOTH}};
constexpr SettingChoice kSyncChoices[] = {{"pacing", "STEADY PACING", SYNC_PACING},
                                          {"vsync", "VSYNC (60 Hz)", SYNC_VSYNC}};
constexpr SettingChoice kOnOffChoices[] = {{"off", "OFF", 0}, {"on", "ON", 1}};
// Brightest first.
constexpr SettingChoice kBackgroundChoices[] = {
    {"100", "100 %", 100}, {"75", "75 %", 75}, {"50", "50 %", 50}};
constexpr SettingChoice kEffectChoices[] = {{"100", "100 %", 100}, {"60", "60 %", 60}};
constexpr SettingChoice kCounterChoices[] = {{"shown", "SHOWN", 1}, {"hidden", "HIDDEN", 0}};
constexpr SettingChoice kLanguageChoices[] = {{"japanese", "日本語", LANGUAGE_JAPANESE},
                                              {"english", "ENGLISH", LANGUAGE_ENGLISH}};

void ApplyMusicVolume(int& percent) {
    SetGroupVolume(SOUND_GROUP_MUSIC, percent);
}
void ApplyEffectVolume(int& percent) {
    SetGroupVolume(SOUND_GROUP_EFFECTS, percent);
}
void ApplyScaling(int& mode) {
    SetScaleMode(mode);
}
void ApplyFrameSync(int& sync) {
    SetFrameSync(sync);
}
void ApplyLanguage(int& value) {
    SetLanguage(value);
}

}  // namespace

constexpr SettingRow kSettingRows[SETTING_ROWS] = {
    {.key = "version",
     .kind = SettingKind::Format,
     .choices = kFormatChoices,
     .refusal = "a version this game does not know"},
    {.key = "music_volume",
     .label = "MUSIC VOLUME",
     .kind = SettingKind::Percent,
     .field = &PlayerSettings::music_volume,
     .default_value = 100,
     .step = VOLUME_STEP,
     .apply = ApplyMusicVolume,
     .refusal = "not 0-100 in steps of 10",
     .note = "Volumes in percent, 0-100 in steps of 10.",
     .opens_group = true},
    {.key = "effect_volume",
     .label = "EFFECT VOLUME",
     .kind = SettingKind::Percent,
     .field = &PlayerSettings::effect_volume,
     .default_value = 100,
     .step = VOLUME_STEP,
     .apply = ApplyEffectVolume,
     .refusal = "not 0-100 in steps of 10"},
    {.key = "screen",
     .label = "SCREEN",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::screen,
     .default_value = SCREEN_WINDOW,
     .choices = kScreenChoices,
     .in_force = FittingScreenMode,
     .apply = ApplyScreenSetting,
     .refusal = "not a screen mode",
     .note = "window (640 x 480), window2x (1280 x 960, where the desktop has room) or\n"
             "fullscreen. Alt+Enter or F11 switch.",
     .opens_group = true},
    {.key = "scaling",
     .label = "SCALING",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::scaling,
     .default_value = SCALE_SHARP_FIT,
     .choices = kScalingChoices,
     .apply = ApplyScaling,
     .refusal = "not a scaling",
     .note = "sharp (fill the screen, crisp pixels), whole (whole multiples only) or smooth."},
    {.key = "frame_sync",
     .label = "FRAME SYNC",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::frame_sync,
     .default_value = SYNC_PACING,
     .choices = kSyncChoices,
     .apply = ApplyFrameSync,
     .refusal = "not a frame sync",
     .note = "pacing (the game's steady 60 frames a second) or vsync (on a 60 Hz display)."},
    {.key = "pause_on_focus_loss",
     .label = "PAUSE ON FOCUS LOSS",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::focus_pause,
     .default_value = 1,
     .choices = kOnOffChoices,
     .refusal = "not on or off",
     .note = "on: a game in play pauses when the window loses the focus."},
    {.key = "ship_on_top",
     .label = "SHIP ON TOP",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::ship_on_top,
     .default_value = 0,
     .choices = kOnOffChoices,
     .refusal = "not on or off",
     .note = "Readability. on: the ship and its hitbox marker show over bullets and effects.",
     .opens_group = true},
    {.key = "background_brightness",
     .label = "SCENERY BRIGHTNESS",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::background_brightness,
     .default_value = 100,
     .choices = kBackgroundChoices,
     .refusal = "not 100, 75 or 50",
     .note = "Scenery and boss backdrop brightness in percent: 100, 75 or 50."},
    {.key = "effect_brightness",
     .label = "EFFECT BRIGHTNESS",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::effect_brightness,
     .default_value = 100,
     .choices = kEffectChoices,
     .refusal = "not 100 or 60",
     .note = "Explosions, the boss's aura and the bomb's glow in percent: 100 or 60."},
    {.key = "counters",
     .label = "COUNTERS",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::counters,
     .default_value = 1,
     .choices = kCounterChoices,
     .refusal = "not shown or hidden",
     .note = "The stage counter (top left) and the frame rate (bottom left): shown or hidden."},
    {.key = "language",
     .label = "LANGUAGE",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::language,
     .default_value = LANGUAGE_JAPANESE,
     .choices = kLanguageChoices,
     .apply = ApplyLanguage,
     .refusal = "not japanese or english",
     .note = "japanese or english: the dialogue and every word on the screens. Play is the same\n"
             "in both, replays too.",
     .opens_group = true},
    {.key = "boss_timer",
     .label = "BOSS TIMER",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::boss_timer,
     .default_value = 0,
     .choices = kOnOffChoices,
     .refusal = "not on or off",
     .note = "on: the boss's time left in its phase and the phase count (3/6) show in the fight.",
     .opens_group = true},
};

constexpr ButtonSettingRow kButtonSettingRows[BUTTON_SETTING_ROWS] = {
    {"key_shot", BIND_SHOT, false,
     "Keys by name: Z, X, SPACE, LSHIFT, ESCAPE, A ... Z, 0 ... 9, F1 ... F10, ...", true},
    {"key_bomb", BIND_BOMB, false, nullptr, false},
    {"key_slow", BIND_SLOW, false, nullptr, false},
    {"key_pause", BIND_PAUSE, false, nullptr, false},
    {"pad_shot", BIND_SHOT, true, "Pad buttons: A, B, X, Y, LB, RB, START, BACK, LSTICK, RSTICK.",
     true},
    {"pad_bomb", BIND_BOMB, true, nullptr, false},
    {"pad_slow", BIND_SLOW, true, nullptr, false},
    {"pad_pause", BIND_PAUSE, true, nullptr, false},
};

namespace {

// Every row filled in: an initialiser left out would be a row with no key.
constexpr bool EveryRowHasAKey() {
    for (const SettingRow& row : kSettingRows) {
        if (!row.key || (row.kind != SettingKind::Format && !row.field)) return false;
    }
    for (const ButtonSettingRow& row : kButtonSettingRows) {
        if (!row.key) return false;
    }
    return true;
}
static_assert(EveryRowHasAKey());

// Where `value` stands in the row's choices; -1 when it is not there.
int ChoiceAt(const SettingRow& row, int value) {
    for (std::size_t at = 0; at < row.choices.size(); ++at) {
        if (row.choices[at].value == value) return static_cast<int>(at);
    }
    return -1;
}

int InForce(const SettingRow& row, int value) {
    return row.in_force ? row.in_force(value) : value;
}

// Kept: any whole number strtol reads, so "050", "+20" and "-0" count too.
bool ReadPercent(const char* text, int step, int* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > PERCENT_MAX || v % step != 0) return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

const SettingRow* FindSettingRow(const char* key) {
    for (const SettingRow& row : kSettingRows) {
        if (std::strcmp(row.key, key) == 0) return &row;
    }
    return nullptr;
}

bool ReadSettingValue(const SettingRow& row, const char* text, PlayerSettings& s) {
    if (row.kind == SettingKind::Percent) return ReadPercent(text, row.step, &(s.*row.field));
    for (const SettingChoice& choice : row.choices) {
        if (std::strcmp(choice.word, text) != 0) continue;
        if (row.field) s.*row.field = choice.value;
        return true;
    }
    return false;
}

const char* ChoiceWord(const SettingRow& row, int value) {
    const int at = ChoiceAt(row, value);
    return row.choices[at < 0 ? 0 : at].word;
}

const char* SettingWord(const SettingRow& row, const PlayerSettings& s, char* out, int size) {
    if (row.kind == SettingKind::Format) return row.choices[0].word;
    if (row.kind == SettingKind::Choice) return ChoiceWord(row, s.*row.field);
    std::snprintf(out, size, "%d", s.*row.field);
    return out;
}

void SettingValueText(const SettingRow& row, const PlayerSettings& s, char* out, int size) {
    if (row.kind == SettingKind::Percent) {
        std::snprintf(out, size, "%d %%", s.*row.field);
        return;
    }
    const int at = ChoiceAt(row, InForce(row, s.*row.field));
    const char* label = row.choices[at < 0 ? 0 : at].label;
    std::snprintf(out, size, "%s", label ? label : "");
}

bool StepSetting(const SettingRow& row, PlayerSettings& s, int dir) {
    if (row.kind == SettingKind::Format) return false;
    int& value = s.*row.field;
    if (row.kind == SettingKind::Percent) {
        const int next = value + dir * row.step;
        if (next < 0 || next > PERCENT_MAX) return false;
        value = next;
        return true;
    }
    const int count = static_cast<int>(row.choices.size());
    int at = ChoiceAt(row, InForce(row, value));
    if (at < 0) at = 0;
    do at = ((at + dir) % count + count) % count;
    while (InForce(row, row.choices[at].value) != row.choices[at].value);
    value = row.choices[at].value;
    return true;
}
