// Every line of settings.ini as one row: its key and words in the file, its
// label and values on the OPTION screen, its default, where PlayerSettings
// keeps it and what puts it in force. The file's reader and writer, the
// OPTION screen and the README's settings table (held to it by a test) all
// read these rows; the moved buttons' lines follow in kButtonSettingRows.
#pragma once

#include <span>

#include "profile/settings.h"

enum class SettingKind {
    Format,   // the file's format: its one word is written, and only it is read
    Percent,  // a whole number from 0 to 100 in steps of `step`; OPTION stops at the ends
    Choice,   // one of `choices`; OPTION wraps round them
};

// One value of a Format or Choice row.
struct SettingChoice {
    const char* word;                // in settings.ini
    const char* label;               // on the OPTION screen
    int value;                       // in PlayerSettings
    const char* label_ja = nullptr;  // the label in Japanese; nullptr: the same in both
};

struct SettingRow {
    const char* key = nullptr;                 // in settings.ini
    const char* label = nullptr;               // on the OPTION screen; nullptr: not there
    const char* label_ja = nullptr;            // the label in Japanese
    SettingKind kind = SettingKind::Choice;    // how it is read, written and stepped
    int PlayerSettings::*field = nullptr;      // nullptr for the format row
    int default_value = 0;                     // a new player's
    int step = 0;                              // Percent: the step between values
    std::span<const SettingChoice> choices{};  // in the order OPTION steps through them
    int (*in_force)(int value) = nullptr;      // the value that takes effect (the screen
                                               // mode that fits); nullptr: the value itself
    void (*apply)(int& value) = nullptr;       // puts the value in force, and may set it to
                                               // what could be had; nullptr: read where used
    const char* refusal = nullptr;             // why a value is skipped, in its log line
    const char* note = nullptr;                // comment lines above the line, '\n' between
    const char* hint = nullptr;                // OPTION's line about the row under the cursor
    const char* hint_ja = nullptr;             // and in Japanese
    bool opens_group = false;                  // a blank line above it and its note
};

enum SettingId {
    SETTING_VERSION = 0,
    SETTING_MUSIC_VOLUME,
    SETTING_EFFECT_VOLUME,
    SETTING_SCREEN,
    SETTING_SCALING,
    SETTING_FRAME_SYNC,
    SETTING_FOCUS_PAUSE,
    SETTING_MENU_REPEAT,
    SETTING_STICK_DEAD_ZONE,
    SETTING_SHIP_ON_TOP,
    SETTING_BACKGROUND,
    SETTING_EFFECTS,
    SETTING_COUNTERS,
    SETTING_LANGUAGE,
    SETTING_BOSS_TIMER,
    SETTING_ROWS,
};

// In the order of the file.
extern const SettingRow kSettingRows[SETTING_ROWS];

// A moved button's line, after the settings: "key_shot = Z", "pad_shot = A".
struct ButtonSettingRow {
    const char* key;   // in settings.ini, read in any case
    int action;        // BindAction
    bool pad;          // false: the keyboard key, true: the pad button
    const char* note;  // as SettingRow's
    bool opens_group;  // as SettingRow's
};
constexpr int BUTTON_SETTING_ROWS = 12;
extern const ButtonSettingRow kButtonSettingRows[BUTTON_SETTING_ROWS];

// The row of a key as the file writes it (exactly, case and all); nullptr when none.
const SettingRow* FindSettingRow(const char* key);
// Reads `text` as the row's value into `s`; false (and `s` unchanged) when it cannot.
bool ReadSettingValue(const SettingRow& row, const char* text, PlayerSettings& s);
// The word of `value` in a Format or Choice row; the first word for a value
// not in the row.
const char* ChoiceWord(const SettingRow& row, int value);
// The value as the file writes it, the row's first word for a value not in
// it; a Percent row's number is printed into `out`.
const char* SettingWord(const SettingRow& row, const PlayerSettings& s, char* out, int size);
// The row's label on the OPTION screen, in the language in force.
const char* SettingLabel(const SettingRow& row);
// The value in force as OPTION shows it, in the language in force: "90 %", "WINDOW x2".
void SettingValueText(const SettingRow& row, const PlayerSettings& s, char* out, int size);
// One OPTION step in direction `dir` (+1 or -1): a Percent row stops at its
// ends, a Choice row wraps from the value in force, past any value not in
// force as itself. False when nothing changed.
bool StepSetting(const SettingRow& row, PlayerSettings& s, int dir);
