#include "ui/options_menu.h"

#include <cstdio>

#include "audio/sound.h"
#include "core/scene.h"
#include "input/bindings.h"
#include "input/input.h"
#include "input/key_names.h"
#include "platform/platform.h"
#include "profile/setting_rows.h"
#include "profile/settings.h"
#include "ui/list_menu.h"

int options_cursor;
int options_waiting = -1;
int options_cue;

namespace {

constexpr int OPTION_HEADING_CELL = 4;  // the word "OPTION"
constexpr int ROW_X = 92;
constexpr int VALUE_X = 330;
constexpr int PAD_X = 460;  // the pad button of a button row
constexpr int ROW_Y0 = 82;
constexpr int ROW_DY = 22;                    // fifteen rows fit above the notes
constexpr int LISTED_ROWS = OPTION_DEFAULTS;  // the settings' and buttons' rows, which scroll
constexpr int SHOWN_ROWS = 13;                // of them on the screen at a time
constexpr int CUE_Y = 416;
constexpr int HELP_Y = 446;
constexpr int BAR_X = 470;  // the volume bar's ten steps
constexpr int BAR_STEP = 12;
constexpr int PAD_BUTTON_FIRST = 4;
constexpr int PAD_BUTTON_LAST = 13;
constexpr int BLINK_FRAMES = 20;

// The rows that show a setting of the table, and which one.
constexpr struct {
    int row;      // OptionRow
    int setting;  // SettingId
} kSettingOnRow[] = {
    {OPTION_MUSIC_VOLUME, SETTING_MUSIC_VOLUME},
    {OPTION_EFFECT_VOLUME, SETTING_EFFECT_VOLUME},
    {OPTION_SCREEN, SETTING_SCREEN},
    {OPTION_SCALING, SETTING_SCALING},
    {OPTION_FRAME_SYNC, SETTING_FRAME_SYNC},
    {OPTION_FOCUS_PAUSE, SETTING_FOCUS_PAUSE},
    {OPTION_SHIP_ON_TOP, SETTING_SHIP_ON_TOP},
    {OPTION_BACKGROUND, SETTING_BACKGROUND},
    {OPTION_EFFECTS, SETTING_EFFECTS},
    {OPTION_COUNTERS, SETTING_COUNTERS},
    {OPTION_LANGUAGE, SETTING_LANGUAGE},
};

// The setting a row shows; nullptr for a button row or a command.
const SettingRow* SettingOn(int row) {
    for (const auto& on : kSettingOnRow) {
        if (on.row == row) return &kSettingRows[on.setting];
    }
    return nullptr;
}

bool IsButtonRow(int row) {
    return row >= OPTION_SHOT && row <= OPTION_PAUSE;
}

const char* RowLabel(int row) {
    if (const SettingRow* setting = SettingOn(row)) return setting->label;
    if (IsButtonRow(row)) return BindActionName(row - OPTION_SHOT);
    return row == OPTION_DEFAULTS ? "RESTORE DEFAULTS" : "BACK";
}

char g_cue[96];
int g_blink;  // frames since the screen opened, for the waiting row's blink
int g_first;  // the first listed row on the screen

// The list scrolls only as far as it must to show the cursor's row.
void FollowCursor() {
    if (options_cursor >= LISTED_ROWS) return;
    if (options_cursor < g_first) g_first = options_cursor;
    if (options_cursor >= g_first + SHOWN_ROWS) g_first = options_cursor - SHOWN_ROWS + 1;
}

// The line a row is drawn on, counted from the top; a listed row scrolled
// away is off the screen (below 0 or from SHOWN_ROWS on).
int LineOf(int row) {
    return row < LISTED_ROWS ? row - g_first : SHOWN_ROWS + row - LISTED_ROWS;
}

// One step of a row's value in direction `dir` (+1 or -1), as its setting
// steps: volumes stop at their ends, the lists wrap.
void ChangeValue(int row, int dir) {
    const SettingRow* setting = SettingOn(row);
    if (!setting || !StepSetting(*setting, settings, dir)) return;
    ApplySettings();
    se_request[SE_CURSOR] = 1;
}

void Refuse(const char* text) {
    std::snprintf(g_cue, sizeof g_cue, "%s", text);
    options_cue = OPTION_CUE_FRAMES;
    se_request[SE_NO_GAUGE] = 1;
}

void ReportBind(BindResult result, int action, const char* what, int owner) {
    char text[96];
    switch (result) {
        case BIND_OK:
            se_request[SE_DECIDE] = 1;
            options_cue = 0;
            return;
        case BIND_TAKEN:
            std::snprintf(text, sizeof text, "%s belongs to %s, which would be left without it",
                          what, ButtonEntryName(owner));
            break;
        case BIND_RESERVED:
            std::snprintf(text, sizeof text, "%s cannot be used for %s", what,
                          BindActionName(action));
            break;
        default:
            std::snprintf(text, sizeof text, "that key cannot be used");
            break;
    }
    Refuse(text);
}

// Waiting for the new key or pad button of a button row. A key pressed on
// this frame wins over the pad; the press that started the wait is still
// held, so it is never taken for the answer.
void WaitForBinding() {
    const int action = options_waiting - OPTION_SHOT;
    for (int code = 0; code < 256; ++code) {
        if (key_hold[code] != 1) continue;
        int owner = -1;
        const BindResult result = BindKey(action, code, &owner);
        const char* name = KeyName(code);
        ReportBind(result, action, name ? name : "that key", owner);
        options_waiting = -1;
        return;
    }
    for (int bit = PAD_BUTTON_FIRST; bit <= PAD_BUTTON_LAST; ++bit) {
        if (pad_hold[bit] != 1) continue;
        int owner = -1;
        const BindResult result = BindPadBit(action, bit, &owner);
        char what[32];
        std::snprintf(what, sizeof what, "pad %s", PadBitName(bit));
        ReportBind(result, action, what, owner);
        options_waiting = -1;
        return;
    }
}

void Leave() {
    RequestScene(Scene::Title);
    options_waiting = -1;
    options_cue = 0;
    se_request[SE_DECIDE] = 1;
    SaveSettings();
}

void Choose(int row) {
    if (IsButtonRow(row)) {
        options_waiting = row;
        options_cue = 0;
        se_request[SE_DECIDE] = 1;
    } else if (row == OPTION_DEFAULTS) {
        settings = DefaultSettings();
        RestoreDefaultBindings();
        ApplySettings();
        se_request[SE_DECIDE] = 1;
    } else if (row == OPTION_BACK) {
        Leave();
    } else {
        ChangeValue(row, +1);
    }
}

void HandleInput() {
    if (options_waiting >= 0) {
        WaitForBinding();
        return;
    }
    MoveMenuCursor(&options_cursor, OPTION_ROWS, MenuLook::Nudged);
    if (MenuPressed(button_map.left)) ChangeValue(options_cursor, -1);
    if (MenuPressed(button_map.right)) ChangeValue(options_cursor, +1);
    if (MenuPressed(button_map.shot)) {
        Choose(options_cursor);
    } else if (MenuPressed(button_map.bomb) || KeyPressed(KEY_ESCAPE)) {
        Leave();
    }
}

void ValueText(int row, char* out, int size) {
    if (const SettingRow* setting = SettingOn(row)) {
        SettingValueText(*setting, settings, out, size);
    } else if (IsButtonRow(row)) {
        const char* key = KeyName(BoundKey(row - OPTION_SHOT));
        std::snprintf(out, size, "%s", key ? key : "?");
    } else {
        out[0] = '\0';
    }
}

// A bar of a percent row's steps, as many lit as the value has.
void DrawVolumeBar(int y, const SettingRow& setting) {
    const int percent = settings.*setting.field;
    for (int step = 0; step < 100 / setting.step; ++step) {
        const bool lit = step < percent / setting.step;
        const unsigned c = lit ? MakeColor(0xff, 0xc0, 0x40) : MakeColor(0x40, 0x44, 0x60);
        DrawRect(BAR_X + step * BAR_STEP, y + 4, BAR_X + step * BAR_STEP + BAR_STEP - 3, y + 16, c,
                 true);
    }
}

void DrawRows() {
    for (int row = 0; row < OPTION_ROWS; ++row) {
        const int line = LineOf(row);
        if (row < LISTED_ROWS && (line < 0 || line >= SHOWN_ROWS)) continue;
        const int y = ROW_Y0 + ROW_DY * line;
        const bool on = row == options_cursor;
        const unsigned colour = on ? MENU_TEXT_HIGHLIGHT : MENU_TEXT_PLAIN;
        DrawMenuText(ROW_X - (on ? nudge_offset : 0), y, colour, font_menu, RowLabel(row));
        char value[64];
        if (row == options_waiting) {
            // The row blinks while it waits for the new key.
            if (g_blink / BLINK_FRAMES % 2 == 0) {
                DrawMenuText(VALUE_X, y, MENU_TEXT_HIGHLIGHT, font_menu, "press a key or button");
            }
            continue;
        }
        ValueText(row, value, sizeof value);
        DrawMenuText(VALUE_X, y, colour, font_menu, value);
        if (IsButtonRow(row)) {
            const char* pad = PadBitName(BoundPadBit(row - OPTION_SHOT));
            std::snprintf(value, sizeof value, "pad %s", pad ? pad : "?");
            DrawMenuText(PAD_X, y, colour, font_menu, value);
        }
        const SettingRow* setting = SettingOn(row);
        if (setting && setting->kind == SettingKind::Percent) DrawVolumeBar(y, *setting);
    }
    if (settings.frame_sync == SYNC_VSYNC && !VsyncInForce() && options_cue == 0) {
        DrawMenuText(ROW_X, CUE_Y, MENU_TEXT_DIM, font_note,
                     "vsync needs a 60 Hz display: the steady pacing holds the rate");
    }
    if (options_cue > 0) DrawMenuText(ROW_X, CUE_Y, MENU_TEXT_REFUSED, font_note, g_cue);
    DrawMenuText(ROW_X, HELP_Y, MENU_TEXT_DIM, font_note,
                 "UP/DOWN choose    LEFT/RIGHT or SHOT change    BOMB or ESC back");
}

}  // namespace

void OpenOptionsMenu() {
    options_cursor = 0;
    options_waiting = -1;
    options_cue = 0;
    g_blink = 0;
    g_first = 0;
    nudge_done = 0;
}

void OptionsMenu() {
    DrawMenuBackdrop(OPTION_HEADING_CELL);
    HandleInput();
    if (SceneChangeAsked()) return;
    FollowCursor();
    DrawRows();
    UpdateNudge();
    if (options_cue > 0) --options_cue;
    ++g_blink;
}
