/*
 * Holds the tables that describe each settings line and the functions that read, print and step a
 * value by its row. Text goes in through FindSettingRow and ReadSettingValue, which store into the
 * PlayerSettings member the row points to; SettingWord turns that member back into file text,
 * SettingValueText into screen text. StepSetting moves the member to a neighbouring value. None of
 * these functions calls a row's apply, so putting a changed value in force is left to the caller.
 * The tables are constant, and a compile-time check refuses rows left empty.
 */
#include "profile/setting_rows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/language.h"
#include "input/bindings.h"
#include "platform/platform.h"
#include "profile/screen_mode.h"

namespace {

// The top of the range for both ReadPercent and StepSetting, so the file and the OPTION screen
// accept the same span.
constexpr int PERCENT_MAX = 100;

// The format this game writes first; the older ones it still reads after it.
constexpr SettingChoice kFormatChoices[] = {{"2", nullptr, 2}, {"1", nullptr, 1}};
// The order matters twice: OPTION steps through it, and the first entry stands in for a stored
// value that matches none. Here that fallback is the plain window.
constexpr SettingChoice kScreenChoices[] = {
    {"window", "WINDOW", SCREEN_WINDOW, "ウィンドウ"},
    {"window2x", "WINDOW x2", SCREEN_WINDOW_X2, "ウィンドウ（2倍）"},
    {"fullscreen", "FULL SCREEN", SCREEN_FULL, "フルスクリーン"}};
constexpr SettingChoice kScalingChoices[] = {
    {"sharp", "SHARP FIT", SCALE_SHARP_FIT, "くっきり拡大"},
    {"whole", "WHOLE MULTIPLES", SCALE_WHOLE, "整数倍だけ"},
    {"smooth", "SMOOTH", SCALE_SMOOTH, "なめらか"}};
constexpr SettingChoice kSyncChoices[] = {{"pacing", "STEADY PACING", SYNC_PACING, "一定のペース"},
                                          {"vsync", "VSYNC", SYNC_VSYNC, "垂直同期"}};
// Shared by the pause_on_focus_loss, ship_on_top and boss_timer rows, so a change to a word here
// changes what all three accept in the file.
constexpr SettingChoice kOnOffChoices[] = {{"off", "OFF", 0, "オフ"}, {"on", "ON", 1, "オン"}};
constexpr SettingChoice kRepeatChoices[] = {{"off", "OFF", MENU_REPEAT_OFF, "オフ"},
                                            {"on", "ON", MENU_REPEAT_ON, "オン"},
                                            {"fast", "FAST", MENU_REPEAT_FAST, "速い"}};
// Of the stick's 32767 either way; 37 is 12000, the dead zone the game has always had.
constexpr SettingChoice kDeadZoneChoices[] = {{"10", "10 %", 3277},
                                              {"20", "20 %", 6554},
                                              {"37", "37 %", STICK_DEAD_ZONE_DEFAULT},
                                              {"50", "50 %", 16384},
                                              {"70", "70 %", 22938}};
// Brightest first.
constexpr SettingChoice kBackgroundChoices[] = {
    {"100", "100 %", 100}, {"75", "75 %", 75}, {"50", "50 %", 50}};
// With no Japanese label, an entry shows the same text in both languages.
constexpr SettingChoice kEffectChoices[] = {{"100", "100 %", 100}, {"60", "60 %", 60}};
// Shown comes first although its value is 1, so a stored value that is neither 0 nor 1 is written
// and displayed as shown.
constexpr SettingChoice kCounterChoices[] = {{"shown", "SHOWN", 1, "表示"},
                                             {"hidden", "HIDDEN", 0, "非表示"}};
// Each language is named in its own script and has no label_ja, so a player can find their own
// whichever is in force.
constexpr SettingChoice kLanguageChoices[] = {{"japanese", "日本語", LANGUAGE_JAPANESE},
                                              {"english", "ENGLISH", LANGUAGE_ENGLISH}};

// The reference parameter is there to fit SettingRow::apply, which lets a row correct the stored
// value as ApplyScreenSetting does. This wrapper assigns nothing to it.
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
// Takes the choice's value, not its word: picking "20" passes 6554, a distance on the stick's own
// scale.
void ApplyStickDeadZone(int& travel) {
    SetStickDeadZone(travel);
}

}  // namespace

// Rows are looked up by SettingId, as screen_mode.cpp does with SETTING_SCREEN, so the order here
// must match that enum exactly. A default_value should be one of the row's own choices, since any
// other is written as the first word. The refusal and note texts spell out the permitted values by
// hand and must be changed together with the choices or step.
constexpr SettingRow kSettingRows[SETTING_ROWS] = {
    {.key = "version",
     .kind = SettingKind::Format,
     .choices = kFormatChoices,
     .refusal = "a version this game does not know"},
    {.key = "music_volume",
     .label = "MUSIC VOLUME",
     .label_ja = "BGMの音量",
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
     .label_ja = "効果音の音量",
     .kind = SettingKind::Percent,
     .field = &PlayerSettings::effect_volume,
     .default_value = 100,
     .step = VOLUME_STEP,
     .apply = ApplyEffectVolume,
     .refusal = "not 0-100 in steps of 10"},
    {.key = "screen",
     .label = "SCREEN",
     .label_ja = "画面",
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
     .label_ja = "拡大のしかた",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::scaling,
     .default_value = SCALE_SHARP_FIT,
     .choices = kScalingChoices,
     .apply = ApplyScaling,
     .refusal = "not a scaling",
     .note = "sharp (fill the screen, crisp pixels), whole (whole multiples only) or smooth."},
    {.key = "frame_sync",
     .label = "FRAME SYNC",
     .label_ja = "フレーム同期",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::frame_sync,
     .default_value = SYNC_PACING,
     .choices = kSyncChoices,
     .apply = ApplyFrameSync,
     .refusal = "not a frame sync",
     .note = "pacing (the game's steady 60 frames a second) or vsync (in step with the\n"
             "display, still 60 a second).",
     .hint =
         "STEADY PACING: the game's own 60 a second. VSYNC: in step with the display, still 60.",
     .hint_ja =
         "一定のペース：ゲーム自身の毎秒60フレーム　垂直同期：画面に合わせて表示、毎秒60のまま"},
    {.key = "pause_on_focus_loss",
     .label = "PAUSE ON FOCUS LOSS",
     .label_ja = "非アクティブ時にポーズ",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::focus_pause,
     .default_value = 1,
     .choices = kOnOffChoices,
     .refusal = "not on or off",
     .note = "on: a game in play pauses when the window loses the focus.",
     .hint = "ON: a game in play pauses when another window takes the keyboard.",
     .hint_ja = "オン：ほかのウィンドウに切り替えると、プレイ中のゲームがポーズする"},
    {.key = "menu_repeat",
     .label = "MENU REPEAT",
     .label_ja = "メニューのキーリピート",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::menu_repeat,
     .default_value = MENU_REPEAT_OFF,
     .choices = kRepeatChoices,
     .refusal = "not off, on or fast",
     .note = "Menus outside a game: a held direction repeats. off, on (after 20 frames, every\n"
             "5) or fast (after 12 frames, every 3).",
     .hint = "A held direction repeats in the menus outside a game (not in pause).",
     .hint_ja = "押し続けた方向キーがくり返し効く（ゲームの外のメニューだけ）",
     .opens_group = true},
    {.key = "stick_dead_zone",
     .label = "STICK DEAD ZONE",
     .label_ja = "スティックの遊び",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::stick_dead_zone,
     .default_value = STICK_DEAD_ZONE_DEFAULT,
     .choices = kDeadZoneChoices,
     .apply = ApplyStickDeadZone,
     .refusal = "not 10, 20, 37, 50 or 70",
     .note =
         "Left stick: percent of its travel that still counts as centred. 10, 20, 37, 50 or 70.",
     .hint = "How far the left stick may lean and still count as centred.",
     .hint_ja = "左スティックをどこまで倒しても、まだ真ん中とみなすか"},
    {.key = "ship_on_top",
     .label = "SHIP ON TOP",
     .label_ja = "自機を手前に",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::ship_on_top,
     .default_value = 0,
     .choices = kOnOffChoices,
     .refusal = "not on or off",
     .note = "Readability. on: the ship and its hitbox marker show over bullets and effects.",
     .hint = "ON: the ship and its hitbox marker are drawn over bullets and effects.",
     .hint_ja = "オン：自機と当たり判定の印を、弾やエフェクトより手前に描く",
     .opens_group = true},
    {.key = "background_brightness",
     .label = "SCENERY BRIGHTNESS",
     .label_ja = "背景の明るさ",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::background_brightness,
     .default_value = 100,
     .choices = kBackgroundChoices,
     .refusal = "not 100, 75 or 50",
     .note = "Scenery and boss backdrop brightness in percent: 100, 75 or 50."},
    {.key = "effect_brightness",
     .label = "EFFECT BRIGHTNESS",
     .label_ja = "エフェクトの明るさ",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::effect_brightness,
     .default_value = 100,
     .choices = kEffectChoices,
     .refusal = "not 100 or 60",
     .note = "Explosions, the boss's aura and the bomb's glow in percent: 100 or 60."},
    {.key = "counters",
     .label = "COUNTERS",
     .label_ja = "カウンター",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::counters,
     .default_value = 1,
     .choices = kCounterChoices,
     .refusal = "not shown or hidden",
     .note = "The stage counter (top left) and the frame rate (bottom left): shown or hidden.",
     .hint = "The stage counter (top left) and the frame rate (bottom left).",
     .hint_ja = "左上のステージカウンターと左下のフレームレート"},
    {.key = "language",
     .label = "LANGUAGE",
     .label_ja = "言語",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::language,
     .default_value = LANGUAGE_JAPANESE,
     .choices = kLanguageChoices,
     .apply = ApplyLanguage,
     .refusal = "not japanese or english",
     .note = "japanese or english: the dialogue and every word on the screens. Play is the same\n"
             "in both, replays too.",
     .hint = "The dialogue and every word on the screens. Play is the same in both.",
     .hint_ja = "会話と画面の文字すべて。どちらの言語でもプレイは同じ",
     .opens_group = true},
    {.key = "boss_timer",
     .label = "BOSS TIMER",
     .label_ja = "ボスタイマー",
     .kind = SettingKind::Choice,
     .field = &PlayerSettings::boss_timer,
     .default_value = 0,
     .choices = kOnOffChoices,
     .refusal = "not on or off",
     .note = "on: the boss's time left in its phase and the phase count (3/6) show in the fight.",
     .hint = "The time left in the boss's phase and the phase count, under its life bar.",
     .hint_ja = "ボスのフェーズの残り時間とフェーズ数を、体力バーの下に表示",
     .opens_group = true},
};

// Initialised by position: key, action, pad, note, opens_group. An action may appear twice, once
// for the keyboard and once for the pad; the four directions have keyboard rows only. The first
// row of each half carries the note and the blank line for its group.
constexpr ButtonSettingRow kButtonSettingRows[BUTTON_SETTING_ROWS] = {
    {"key_shot", BIND_SHOT, false,
     "Keys by name: Z, X, SPACE, LSHIFT, ESCAPE, A ... Z, 0 ... 9, F1 ... F10, ...", true},
    {"key_bomb", BIND_BOMB, false, nullptr, false},
    {"key_slow", BIND_SLOW, false, nullptr, false},
    {"key_pause", BIND_PAUSE, false, nullptr, false},
    {"key_up", BIND_UP, false, nullptr, false},
    {"key_down", BIND_DOWN, false, nullptr, false},
    {"key_left", BIND_LEFT, false, nullptr, false},
    {"key_right", BIND_RIGHT, false, nullptr, false},
    {"pad_shot", BIND_SHOT, true, "Pad buttons: A, B, X, Y, LB, RB, START, BACK, LSTICK, RSTICK.",
     true},
    {"pad_bomb", BIND_BOMB, true, nullptr, false},
    {"pad_slow", BIND_SLOW, true, nullptr, false},
    {"pad_pause", BIND_PAUSE, true, nullptr, false},
};

namespace {

// Every row filled in: an initialiser left out would be a row with no key.
constexpr bool EveryRowHasAKey() {
    // Adding a SettingId without its row makes the array longer than its list, and the last row is
    // then all defaults with a null key. That is what this loop catches; two rows in swapped order
    // would still pass.
    for (const SettingRow& row : kSettingRows) {
        // Only the format row may lack a field. The other kinds are read and written through
        // s.*row.field, which must not be done with a null member pointer.
        if (!row.key || (row.kind != SettingKind::Format && !row.field)) return false;
    }
    // The same for the buttons: a BUTTON_SETTING_ROWS larger than the list leaves null keys at the
    // end.
    for (const ButtonSettingRow& row : kButtonSettingRows) {
        if (!row.key) return false;
    }
    return true;
}
// Evaluated while compiling, which is why both tables are constexpr. FindSettingRow relies on it
// when it hands each key to strcmp.
static_assert(EveryRowHasAKey());

// Where `value` stands in the row's choices; -1 when it is not there.
int ChoiceAt(const SettingRow& row, int value) {
    // The first match wins, so values within one row must differ: stepping could not get past a
    // second entry with the same value.
    for (std::size_t at = 0; at < row.choices.size(); ++at) {
        if (row.choices[at].value == value) return static_cast<int>(at);
    }
    // Callers turn -1 into position 0, the row's first choice.
    return -1;
}

int InForce(const SettingRow& row, int value) {
    return row.in_force ? row.in_force(value) : value;
}

// Kept: any whole number strtol reads, so "050", "+20" and "-0" count too.
bool ReadPercent(const char* text, int step, int* value) {
    char* end = nullptr;
    // Base 10 is given outright so that a leading zero does not mean octal: "050" is fifty.
    const long v = std::strtol(text, &end, 10);
    // Refuses text with no digits, anything after the number ("50 %"), and values off the step:
    // with a step of 10, 95 leaves 5. A number too large for long comes back as LONG_MAX and fails
    // the upper limit. A Percent row must set a step, because the default 0 would be a division by
    // zero here. The value is stored only after every test has passed.
    if (end == text || *end != '\0' || v < 0 || v > PERCENT_MAX || v % step != 0) return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

const char* SettingLabel(const SettingRow& row) {
    // The format row has neither label, so its result is nullptr.
    return row.label_ja ? InLanguage(row.label_ja, row.label) : row.label;
}

const SettingRow* FindSettingRow(const char* key) {
    for (const SettingRow& row : kSettingRows) {
        // An exact comparison, so "Screen" does not find "screen".
        if (std::strcmp(row.key, key) == 0) return &row;
    }
    return nullptr;
}

bool ReadSettingValue(const SettingRow& row, const char* text, PlayerSettings& s) {
    // The member's address is passed straight in; ReadPercent leaves it alone on failure, which
    // keeps `s` unchanged.
    if (row.kind == SettingKind::Percent) return ReadPercent(text, row.step, &(s.*row.field));
    for (const SettingChoice& choice : row.choices) {
        if (std::strcmp(choice.word, text) != 0) continue;
        // The format row has no field: a known version such as "1" gives true and nothing is
        // stored.
        if (row.field) s.*row.field = choice.value;
        return true;
    }
    return false;
}

const char* ChoiceWord(const SettingRow& row, int value) {
    const int at = ChoiceAt(row, value);
    // Needs a row with at least one choice, so it is not for Percent rows, whose choices are
    // empty.
    return row.choices[at < 0 ? 0 : at].word;
}

const char* SettingWord(const SettingRow& row, const PlayerSettings& s, char* out, int size) {
    // The newest format is written whatever version was read, because "2" stands first in
    // kFormatChoices.
    if (row.kind == SettingKind::Format) return row.choices[0].word;
    // Uses the stored value, not the one in force, so a window2x that does not fit the desktop
    // today is still in the file for a larger one.
    if (row.kind == SettingKind::Choice) return ChoiceWord(row, s.*row.field);
    // Only this path fills `out`. The others return a word from the table and leave the buffer
    // untouched, so callers must use the returned pointer.
    std::snprintf(out, size, "%d", s.*row.field);
    return out;
}

// Unlike SettingWord, the text always goes into `out`. The row must have a field, which rules out
// the format row.
void SettingValueText(const SettingRow& row, const PlayerSettings& s, char* out, int size) {
    if (row.kind == SettingKind::Percent) {
        std::snprintf(out, size, "%d %%", s.*row.field);
        return;
    }
    // Shows what the player really has: with window2x stored and no room for it, the label is that
    // of the mode that fits.
    const int at = ChoiceAt(row, InForce(row, s.*row.field));
    const SettingChoice& choice = row.choices[at < 0 ? 0 : at];
    const char* label = choice.label_ja ? InLanguage(choice.label_ja, choice.label) : choice.label;
    // A choice without a label prints as empty text, as %s must not be given a null pointer.
    std::snprintf(out, size, "%s", label ? label : "");
}

bool StepSetting(const SettingRow& row, PlayerSettings& s, int dir) {
    if (row.kind == SettingKind::Format) return false;
    int& value = s.*row.field;
    if (row.kind == SettingKind::Percent) {
        const int next = value + dir * row.step;
        // A step past an end is refused, not clamped: from 100, a step of +10 makes 110 and the
        // value stays at 100.
        if (next < 0 || next > PERCENT_MAX) return false;
        value = next;
        return true;
    }
    // Signed on purpose: the wrap below goes through -1, which an unsigned count would spoil.
    const int count = static_cast<int>(row.choices.size());
    // Starts from the value in force, the one on screen, so the first press moves on from what the
    // player sees.
    int at = ChoiceAt(row, InForce(row, value));
    if (at < 0) at = 0;
    // Adding count before the second remainder wraps backwards: with three choices, 0 - 1 gives
    // -1, then 2. Choices that would be replaced by another are passed over, so where WINDOW x2
    // does not fit, a step on from WINDOW goes to FULL SCREEN. The loop ends only if some choice
    // is in force as itself, which holds for every row without in_force.
    do at = ((at + dir) % count + count) % count;
    while (InForce(row, row.choices[at].value) != row.choices[at].value);
    value = row.choices[at].value;
    return true;
}
