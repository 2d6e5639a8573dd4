#include "ui/options_menu.h"

#include <cstdio>

#include "audio/sound.h"
#include "core/scene.h"
#include "input/bindings.h"
#include "input/input.h"
#include "input/key_names.h"
#include "platform/platform.h"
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
constexpr int ROW_DY = 22;  // fifteen rows fit above the notes
constexpr int CUE_Y = 416;
constexpr int HELP_Y = 446;
constexpr int BAR_X = 470;  // the volume bar's ten steps
constexpr int BAR_STEP = 12;
constexpr int PAD_BUTTON_FIRST = 4;
constexpr int PAD_BUTTON_LAST = 13;
constexpr int BLINK_FRAMES = 20;

constexpr const char* kRowNames[OPTION_ROWS] = {"MUSIC VOLUME",
                                                "EFFECT VOLUME",
                                                "SCREEN",
                                                "SCALING",
                                                "FRAME SYNC",
                                                "PAUSE ON FOCUS LOSS",
                                                "SHOT",
                                                "BOMB",
                                                "SLOW",
                                                "PAUSE",
                                                "SHIP ON TOP",
                                                "SCENERY BRIGHTNESS",
                                                "EFFECT BRIGHTNESS",
                                                "RESTORE DEFAULTS",
                                                "BACK"};
constexpr const char* kScreenNames[] = {"WINDOW", "WINDOW x2", "FULL SCREEN"};
constexpr const char* kScalingNames[] = {"SHARP FIT", "WHOLE MULTIPLES", "SMOOTH"};
constexpr const char* kSyncNames[] = {"STEADY PACING", "VSYNC (60 Hz)"};
constexpr int kBackgroundLevels[] = {100, 75, 50};  // percent, brightest first
constexpr int kEffectLevels[] = {100, 60};

// The next of `levels` after `value` in direction `dir`, wrapping; a value
// not in the list counts as the first.
template <int N>
int StepLevel(const int (&levels)[N], int value, int dir) {
    int at = 0;
    for (int i = 0; i < N; ++i) {
        if (levels[i] == value) at = i;
    }
    return levels[(at + dir + N) % N];
}

char g_cue[96];
int g_blink;  // frames since the screen opened, for the waiting row's blink

int Wrap(int value, int count) {
    return (value % count + count) % count;
}

// One step of a row's value in direction `dir` (+1 or -1); volumes stop at
// their ends, the lists wrap.
void ChangeValue(int row, int dir) {
    PlayerSettings& s = settings;
    switch (row) {
        case OPTION_MUSIC_VOLUME:
        case OPTION_EFFECT_VOLUME: {
            int& v = row == OPTION_MUSIC_VOLUME ? s.music_volume : s.effect_volume;
            const int next = v + dir * VOLUME_STEP;
            if (next < 0 || next > 100) return;
            v = next;
            break;
        }
        case OPTION_SCREEN: {
            // From the mode on the screen, past any the desktop has no room for.
            int next = FittingScreenMode(s.screen);
            do next = Wrap(next + dir, 3);
            while (FittingScreenMode(next) != next);
            s.screen = next;
            break;
        }
        case OPTION_SCALING:
            s.scaling = Wrap(s.scaling + dir, 3);
            break;
        case OPTION_FRAME_SYNC:
            s.frame_sync = Wrap(s.frame_sync + dir, 2);
            break;
        case OPTION_FOCUS_PAUSE:
            s.focus_pause = 1 - s.focus_pause;
            break;
        case OPTION_SHIP_ON_TOP:
            s.ship_on_top = 1 - s.ship_on_top;
            break;
        case OPTION_BACKGROUND:
            s.background_brightness = StepLevel(kBackgroundLevels, s.background_brightness, dir);
            break;
        case OPTION_EFFECTS:
            s.effect_brightness = StepLevel(kEffectLevels, s.effect_brightness, dir);
            break;
        default:
            return;
    }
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
    if (row >= OPTION_SHOT && row <= OPTION_PAUSE) {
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
    const PlayerSettings& s = settings;
    switch (row) {
        case OPTION_MUSIC_VOLUME:
            std::snprintf(out, size, "%d %%", s.music_volume);
            break;
        case OPTION_EFFECT_VOLUME:
            std::snprintf(out, size, "%d %%", s.effect_volume);
            break;
        case OPTION_SCREEN:
            std::snprintf(out, size, "%s", kScreenNames[Wrap(FittingScreenMode(s.screen), 3)]);
            break;
        case OPTION_SCALING:
            std::snprintf(out, size, "%s", kScalingNames[Wrap(s.scaling, 3)]);
            break;
        case OPTION_FRAME_SYNC:
            std::snprintf(out, size, "%s", kSyncNames[Wrap(s.frame_sync, 2)]);
            break;
        case OPTION_FOCUS_PAUSE:
            std::snprintf(out, size, "%s", s.focus_pause ? "ON" : "OFF");
            break;
        case OPTION_SHIP_ON_TOP:
            std::snprintf(out, size, "%s", s.ship_on_top ? "ON" : "OFF");
            break;
        case OPTION_BACKGROUND:
            std::snprintf(out, size, "%d %%", s.background_brightness);
            break;
        case OPTION_EFFECTS:
            std::snprintf(out, size, "%d %%", s.effect_brightness);
            break;
        case OPTION_SHOT:
        case OPTION_BOMB:
        case OPTION_SLOW:
        case OPTION_PAUSE: {
            const char* key = KeyName(BoundKey(row - OPTION_SHOT));
            std::snprintf(out, size, "%s", key ? key : "?");
            break;
        }
        default:
            out[0] = '\0';
            break;
    }
}

void DrawVolumeBar(int y, int percent) {
    for (int step = 0; step < 100 / VOLUME_STEP; ++step) {
        const bool lit = step < percent / VOLUME_STEP;
        const unsigned c = lit ? MakeColor(0xff, 0xc0, 0x40) : MakeColor(0x40, 0x44, 0x60);
        DrawRect(BAR_X + step * BAR_STEP, y + 4, BAR_X + step * BAR_STEP + BAR_STEP - 3, y + 16, c,
                 true);
    }
}

void DrawRows() {
    for (int row = 0; row < OPTION_ROWS; ++row) {
        const int y = ROW_Y0 + ROW_DY * row;
        const bool on = row == options_cursor;
        const unsigned colour = on ? MENU_TEXT_HIGHLIGHT : MENU_TEXT_PLAIN;
        DrawMenuText(ROW_X - (on ? nudge_offset : 0), y, colour, font_menu, kRowNames[row]);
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
        if (row >= OPTION_SHOT && row <= OPTION_PAUSE) {
            const char* pad = PadBitName(BoundPadBit(row - OPTION_SHOT));
            std::snprintf(value, sizeof value, "pad %s", pad ? pad : "?");
            DrawMenuText(PAD_X, y, colour, font_menu, value);
        }
        if (row == OPTION_MUSIC_VOLUME) DrawVolumeBar(y, settings.music_volume);
        if (row == OPTION_EFFECT_VOLUME) DrawVolumeBar(y, settings.effect_volume);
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
    nudge_done = 0;
}

void OptionsMenu() {
    DrawMenuBackdrop(OPTION_HEADING_CELL);
    HandleInput();
    if (SceneChangeAsked()) return;
    DrawRows();
    UpdateNudge();
    if (options_cue > 0) --options_cue;
    ++g_blink;
}
