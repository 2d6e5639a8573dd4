#include "ui/options_menu.h"

#include <cstdio>

#include "assets/language.h"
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
constexpr int SHOWN_ROWS = OPTION_SHOWN_ROWS;
constexpr int MARK_X = 70;  // the marks of rows scrolled away, left of the labels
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
    {OPTION_LANGUAGE, SETTING_LANGUAGE},
    {OPTION_SCREEN, SETTING_SCREEN},
    {OPTION_SCALING, SETTING_SCALING},
    {OPTION_FRAME_SYNC, SETTING_FRAME_SYNC},
    {OPTION_FOCUS_PAUSE, SETTING_FOCUS_PAUSE},
    {OPTION_MENU_REPEAT, SETTING_MENU_REPEAT},
    {OPTION_STICK_DEAD_ZONE, SETTING_STICK_DEAD_ZONE},
    {OPTION_SHIP_ON_TOP, SETTING_SHIP_ON_TOP},
    {OPTION_BACKGROUND, SETTING_BACKGROUND},
    {OPTION_EFFECTS, SETTING_EFFECTS},
    {OPTION_COUNTERS, SETTING_COUNTERS},
    {OPTION_BOSS_TIMER, SETTING_BOSS_TIMER},
};

// The button rows' labels, in BindAction's order.
constexpr struct {
    const char* english;
    const char* japanese;
} kButtonLabels[BIND_ACTIONS] = {
    {"SHOT", "ショット"},      {"BOMB", "ボム"},           {"SLOW", "低速移動"},
    {"PAUSE", "ポーズ"},       {"MOVE UP", "上へ移動"},    {"MOVE DOWN", "下へ移動"},
    {"MOVE LEFT", "左へ移動"}, {"MOVE RIGHT", "右へ移動"},
};

// The setting a row shows; nullptr for a button row or a command.
const SettingRow* SettingOn(int row) {
    for (const auto& on : kSettingOnRow) {
        if (on.row == row) return &kSettingRows[on.setting];
    }
    return nullptr;
}

bool IsButtonRow(int row) {
    return row >= OPTION_SHOT && row <= OPTION_RIGHT;
}

const char* ButtonLabel(int action) {
    if (action < 0 || action >= BIND_ACTIONS) return "?";
    return InLanguage(kButtonLabels[action].japanese, kButtonLabels[action].english);
}

const char* RowLabel(int row) {
    if (const SettingRow* setting = SettingOn(row)) return SettingLabel(*setting);
    if (IsButtonRow(row)) return ButtonLabel(row - OPTION_SHOT);
    return row == OPTION_DEFAULTS ? InLanguage("初期設定に戻す", "RESTORE DEFAULTS")
                                  : InLanguage("戻る", "BACK");
}

char g_cue[128];
bool g_cue_refused;  // the cue is a refusal (red), not a plain note
int g_blink;         // frames since the screen opened, for the waiting row's blink
int g_first;         // the first listed row on the screen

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

void Cue(const char* text, bool refused) {
    std::snprintf(g_cue, sizeof g_cue, "%s", text);
    g_cue_refused = refused;
    options_cue = OPTION_CUE_FRAMES;
    if (refused) se_request[SE_NO_GAUGE] = 1;
}

// The name of whoever holds a key, for a refusal: a button's row label, or
// the entry's own name for a spare.
const char* OwnerName(int entry) {
    const int action = ActionOfEntry(entry);
    return action >= 0 ? ButtonLabel(action) : ButtonEntryName(entry);
}

void ReportBind(BindResult result, int action, const char* what, int owner) {
    char text[128];
    switch (result) {
        case BIND_OK:
            se_request[SE_DECIDE] = 1;
            options_cue = 0;
            return;
        case BIND_TAKEN:
            if (InEnglish()) {
                std::snprintf(text, sizeof text, "%s belongs to %s, which would be left without it",
                              what, OwnerName(owner));
            } else {
                std::snprintf(text, sizeof text,
                              "%sは%sに割り当てています。%sの割り当てがなくなるので使えません",
                              what, OwnerName(owner), OwnerName(owner));
            }
            break;
        case BIND_RESERVED:
            std::snprintf(text, sizeof text,
                          InLanguage("%sは%sには使えません", "%s cannot be used for %s"), what,
                          ButtonLabel(action));
            break;
        default:
            std::snprintf(text, sizeof text, "%s",
                          InLanguage("そのキーは使えません", "that key cannot be used"));
            break;
    }
    Cue(text, true);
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
        ReportBind(result, action, name ? name : InLanguage("そのキー", "that key"), owner);
        options_waiting = -1;
        return;
    }
    for (int bit = PAD_BUTTON_FIRST; bit <= PAD_BUTTON_LAST; ++bit) {
        if (pad_hold[bit] != 1) continue;
        int owner = -1;
        const BindResult result = BindPadBit(action, bit, &owner);
        char what[32];
        std::snprintf(what, sizeof what, InLanguage("パッドの%s", "pad %s"), PadBitName(bit));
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

// Every setting and button back to a new player's, but the language: a
// player who chose theirs keeps reading it.
void RestoreDefaults() {
    const int kept_language = settings.language;
    settings = DefaultSettings();
    settings.language = kept_language;
    RestoreDefaultBindings();
    ApplySettings();
    se_request[SE_DECIDE] = 1;
    Cue(InLanguage("初期設定に戻しました。言語は日本語のままです",
                   "Defaults restored. The language stays ENGLISH."),
        false);
}

void Choose(int row) {
    if (IsButtonRow(row)) {
        options_waiting = row;
        options_cue = 0;
        se_request[SE_DECIDE] = 1;
    } else if (row == OPTION_DEFAULTS) {
        RestoreDefaults();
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
    // A held direction steps a volume along; a list (the screen mode among
    // them) changes once a press, never flickering through its values.
    const SettingRow* setting = SettingOn(options_cursor);
    auto steps = setting && setting->kind == SettingKind::Percent ? MenuRepeated : MenuPressed;
    if (steps(button_map.left)) ChangeValue(options_cursor, -1);
    if (steps(button_map.right)) ChangeValue(options_cursor, +1);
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

// The pad's side of a button row: its pad button, or for a direction the
// d-pad and stick, which always move.
void DrawPadColumn(int row, int y, unsigned colour) {
    const int action = row - OPTION_SHOT;
    char text[64];
    if (action >= BIND_PAD_ACTIONS) {
        DrawMenuText(PAD_X, y, MENU_TEXT_DIM, font_menu,
                     InLanguage("パッド 十字キー", "pad D-PAD"));
        return;
    }
    const char* pad = PadBitName(BoundPadBit(action));
    std::snprintf(text, sizeof text, InLanguage("パッド %s", "pad %s"), pad ? pad : "?");
    DrawMenuText(PAD_X, y, colour, font_menu, text);
}

// What the line under the list says about the row under the cursor: a
// refusal or note just given, vsync asked for and not had, or the row's hint.
void DrawCueLine() {
    if (options_cue > 0) {
        DrawMenuText(ROW_X, CUE_Y, g_cue_refused ? MENU_TEXT_REFUSED : MENU_TEXT_DIM, font_note,
                     g_cue);
        return;
    }
    if (settings.frame_sync == SYNC_VSYNC && !VsyncInForce()) {
        DrawMenuText(ROW_X, CUE_Y, MENU_TEXT_DIM, font_note,
                     InLanguage("垂直同期は効いていません。画面が表示の間合いを返さないため、一定の"
                                "ペースで動きます",
                                "VSYNC is not in force: the display does not pace the picture, so "
                                "STEADY PACING runs."));
        return;
    }
    const char* hint = nullptr;
    if (const SettingRow* setting = SettingOn(options_cursor)) {
        if (setting->hint) hint = InLanguage(setting->hint_ja, setting->hint);
    } else if (options_cursor >= OPTION_UP && options_cursor <= OPTION_RIGHT) {
        hint = InLanguage("パッドの十字キーと左スティックでも、いつでも動かせます",
                          "The pad's d-pad and left stick always move the ship too.");
    } else if (options_cursor == OPTION_DEFAULTS) {
        hint =
            InLanguage("設定とキーをすべて初期設定に戻します（言語はそのまま）",
                       "Every setting and key back to its default; the language stays as it is.");
    }
    if (hint) DrawMenuText(ROW_X, CUE_Y, MENU_TEXT_DIM, font_note, hint);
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
                DrawMenuText(VALUE_X, y, MENU_TEXT_HIGHLIGHT, font_menu,
                             InLanguage("キーかボタンを押す", "press a key or button"));
            }
            continue;
        }
        ValueText(row, value, sizeof value);
        DrawMenuText(VALUE_X, y, colour, font_menu, value);
        if (IsButtonRow(row)) DrawPadColumn(row, y, colour);
        const SettingRow* setting = SettingOn(row);
        if (setting && setting->kind == SettingKind::Percent) DrawVolumeBar(y, *setting);
    }
    // Rows scrolled away above or below the list.
    if (g_first > 0) DrawMenuText(MARK_X, ROW_Y0, MENU_TEXT_DIM, font_menu, "▲");
    if (g_first + SHOWN_ROWS < LISTED_ROWS) {
        DrawMenuText(MARK_X, ROW_Y0 + ROW_DY * (SHOWN_ROWS - 1), MENU_TEXT_DIM, font_menu, "▼");
    }
    DrawCueLine();
    char help[160];
    OptionsHelpLine(help, sizeof help);
    DrawMenuText(ROW_X, HELP_Y, MENU_TEXT_DIM, font_note, help);
}

// "X or ESCAPE" (Escape always goes back too), or "ESCAPE" when bomb is on it.
void BackKeys(char* out, int size) {
    if (BoundKey(BIND_BOMB) == KEY_ESCAPE) {
        std::snprintf(out, size, "ESCAPE");
    } else {
        std::snprintf(out, size, InLanguage("%s・ESCAPE", "%s or ESCAPE"), BoundKeyName(BIND_BOMB));
    }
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

void OptionsHelpLine(char* out, int size) {
    char back[48];
    BackKeys(back, sizeof back);
    const char* up = BoundKeyName(BIND_UP);
    const char* down = BoundKeyName(BIND_DOWN);
    const char* shot = BoundKeyName(BIND_SHOT);
    if (options_waiting >= 0) {
        std::snprintf(out, size,
                      InLanguage("次に押したキーかパッドのボタンが%sになります",
                                 "The next key or pad button pressed becomes %s."),
                      ButtonLabel(options_waiting - OPTION_SHOT));
    } else if (SettingOn(options_cursor)) {
        std::snprintf(out, size,
                      InLanguage("%s/%s：選ぶ　%s/%s・%s：変える　%s：戻る",
                                 "%s/%s: choose   %s/%s or %s: change   %s: back"),
                      up, down, BoundKeyName(BIND_LEFT), BoundKeyName(BIND_RIGHT), shot, back);
    } else if (IsButtonRow(options_cursor)) {
        std::snprintf(out, size,
                      InLanguage("%s/%s：選ぶ　%s：キーを変える　%s：戻る",
                                 "%s/%s: choose   %s: new key   %s: back"),
                      up, down, shot, back);
    } else if (options_cursor == OPTION_DEFAULTS) {
        std::snprintf(out, size,
                      InLanguage("%s/%s：選ぶ　%s：初期設定に戻す　%s：戻る",
                                 "%s/%s: choose   %s: restore   %s: back"),
                      up, down, shot, back);
    } else {
        std::snprintf(
            out, size,
            InLanguage("%s/%s：選ぶ　%s・%s：タイトルへ", "%s/%s: choose   %s, %s: title"), up,
            down, shot, back);
    }
}

int OptionsFirstShownRow() {
    return g_first;
}
