/*
 * Draws the pieces that menu screens are put together from, and turns held buttons into cursor
 * moves and presses. HoldFires decides on which frames a held direction counts, and MoveMenuCursor
 * builds on it to move the caller's cursor, ask for the sound and restart the nudge. The nudge
 * lives in three globals: UpdateNudge advances them one step per call, and a menu reads
 * nudge_offset to place its chosen word. Item lines, warnings and hints go on after DrawMenuPanel,
 * whose dark fill would otherwise cover them.
 */
#include "ui/list_menu.h"

#include <cstdio>

#include "assets/catalogue.h"
#include "assets/font_list.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "core/game_state.h"
#include "input/bindings.h"
#include "input/input.h"
#include "input/key_names.h"
#include "platform/platform.h"
#include "profile/high_scores.h"
#include "profile/settings.h"

int font_menu;
int font_note;
int nudge_offset;
int nudge_count;
int nudge_done;

namespace {

constexpr int MENU_VEIL_ALPHA = 215;  // the title picture shows faintly through
constexpr int HEADING_X = 320;
constexpr int HEADING_Y = 44;

// The text lists' panel.
constexpr int PANEL_X1 = 40;
constexpr int PANEL_Y1 = 40;
constexpr int PANEL_X2 = 600;
constexpr int PANEL_Y2 = 440;
constexpr int PANEL_ALPHA = 200;
constexpr int PANEL_TEXT_X = 64;
constexpr int PANEL_HEADING_Y = 56;
constexpr int PANEL_NOTE_Y = 80;
constexpr int PANEL_FIRST_LINE_Y = 116;
constexpr int PANEL_CURSOR_X = 48;
constexpr int PANEL_NOTE_COLUMN_X = 330;  // the notes beside the item lines
constexpr int PANEL_WARNING_Y = 380;
// The lost-score note, along the foot of the field.
constexpr int SCORE_NOT_SAVED_X = PLAYFIELD_X + 24;
constexpr int SCORE_NOT_SAVED_Y = PLAYFIELD_BOTTOM - 40;
constexpr int PANEL_HINT_Y = 414;

constexpr int NUDGE_OUT_STEPS = 3;  // steps the highlighted word moves out

}  // namespace

void LoadMenuFonts() {
    font_menu = MakeFont(kMenuFont.face, kMenuFont.size, kMenuFont.thickness, kMenuFont.type);
    font_note = MakeFont(kMenuNoteFont.face, kMenuNoteFont.size, kMenuNoteFont.thickness,
                         kMenuNoteFont.type);
}

void DrawMenuBackdrop(int heading_cell) {
    DrawImage(0, 0, PictureInLanguage(img_title), false);
    // The veil covers only what is already drawn, so the picture comes before it and the heading
    // after it, with blending off again, to stay at full strength.
    SetBlend(BLEND_ALPHA, MENU_VEIL_ALPHA);
    DrawRect(0, 0, kScreenW, kScreenH, color_black, true);
    SetBlend(BLEND_NONE, 0);
    // A cell outside the table draws no heading instead of reading past img_menu_on.
    if (heading_cell >= 0 && heading_cell < MENU_WORD_CELLS) {
        DrawImageRotated(HEADING_X, HEADING_Y, 1.0, 0.0, img_menu_on[heading_cell], true);
    }
}

void DrawMenuText(int x, int y, unsigned rgb, int font, const char* text) {
    // Splits 0xRRGGBB into its bytes: 0xffc040 becomes 255, 192, 64.
    const unsigned color = MakeColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    // Passing the text through "%s" keeps a percent sign in it from being read as a format
    // directive.
    PutTextFormatFont(x, y, color, font, "%s", text);
}

void DrawScoreNotSavedNote() {
    if (!ScoresNotSaved()) return;
    DrawMenuText(SCORE_NOT_SAVED_X, SCORE_NOT_SAVED_Y, MENU_TEXT_REFUSED, font_menu,
                 InLanguage("得点を保存できませんでした（理由は Log.txt）",
                            "SCORE NOT SAVED (see Log.txt)"));
}

void DrawMenuPanel(const char* heading, const char* note) {
    SetBlend(BLEND_ALPHA, PANEL_ALPHA);
    DrawRect(PANEL_X1, PANEL_Y1, PANEL_X2, PANEL_Y2, color_black, true);
    SetBlend(BLEND_NONE, 0);
    PutText(PANEL_TEXT_X, PANEL_HEADING_Y, heading, MakeColor(255, 224, 128));
    PutText(PANEL_TEXT_X, PANEL_NOTE_Y, note, MakeColor(170, 170, 190));
}

void DrawMenuLine(int index, bool chosen, const char* text) {
    const int y = PANEL_FIRST_LINE_Y + MENU_TEXT_LINE_HEIGHT * index;
    if (chosen) PutText(PANEL_CURSOR_X, y, ">", MakeColor(255, 255, 255));
    PutText(PANEL_TEXT_X, y, text, chosen ? MakeColor(255, 255, 255) : MakeColor(150, 160, 180));
}

void DrawMenuLineNote(int index, const char* text) {
    PutText(PANEL_NOTE_COLUMN_X, PANEL_FIRST_LINE_Y + MENU_TEXT_LINE_HEIGHT * index, text,
            MakeColor(150, 160, 180));
}

void DrawMenuWarning(int row, const char* text) {
    // Warning rows count upwards, unlike item lines: row 0 is at 380, row 1 at 358.
    PutText(PANEL_TEXT_X, PANEL_WARNING_Y - MENU_TEXT_LINE_HEIGHT * row, text,
            MakeColor(255, 120, 100));
}

void DrawMenuHint(const char* text) {
    PutText(PANEL_TEXT_X, PANEL_HINT_Y, text, MakeColor(170, 170, 190));
}

const char* BoundKeyName(int action) {
    // KeyName can give null, and the callers pass the result to "%s", so the action's name stands
    // in.
    const char* name = KeyName(BoundKey(action));
    return name ? name : BindActionName(action);
}

void DrawChooseBackHint(const char* choose, const char* back) {
    char line[96];
    std::snprintf(line, sizeof line, "%s: %s   %s: %s", BoundKeyName(BIND_SHOT), choose,
                  BoundKeyName(BIND_BOMB), back);
    DrawMenuHint(line);
}

void DrawBackHint(const char* back) {
    char line[96];
    std::snprintf(line, sizeof line, "%s: %s", BoundKeyName(BIND_BOMB), back);
    DrawMenuHint(line);
}

KeyRepeat MenuRepeatOf(int setting) {
    switch (setting) {
        case MENU_REPEAT_ON:
            return {20, 5};
        case MENU_REPEAT_FAST:
            return {12, 3};
        default:
            // Any other setting means no repeat: HoldFires reads an interval of 0 as first press
            // only.
            return {0, 0};
    }
}

// With {20, 5} a button fires at hold counts 1, 20, 25, 30 and so on. The delay has to be above 0,
// or a button that is not held (count 0) would fire as well.
bool HoldFires(std::int32_t hold, KeyRepeat repeat) {
    if (hold == 1) return true;
    // Testing the interval first also keeps the remainder below from dividing by zero.
    if (repeat.every <= 0 || hold < repeat.delay) return false;
    return (hold - repeat.delay) % repeat.every == 0;
}

bool MenuRepeated(std::int32_t button) {
    const KeyRepeat repeat =
        func_state == STATE_TITLE ? MenuRepeatOf(settings.menu_repeat) : KeyRepeat{0, 0};
    return HoldFires(CheckStatePad(button), repeat);
}

void MoveMenuCursor(int* cursor, int items, MenuLook look) {
    // Needs items above 0, since it is the divisor. With 6 items, down from 5 gives 6 % 6 = 0.
    if (MenuRepeated(button_map.down)) {
        *cursor = (*cursor + 1) % items;
        se_request[SE_CURSOR] = 1;
        // Only the flag is cleared. A settled nudge has its count and offset at 0 and starts
        // afresh; one still under way carries on from its present step on the new word.
        if (look == MenuLook::Nudged) nudge_done = 0;
    }
    // Adding items - 1 steps back without going negative, as C++ would leave -1 % 6 at -1. From 0
    // with 6 items it gives 5.
    if (MenuRepeated(button_map.up)) {
        *cursor = (*cursor + items - 1) % items;
        se_request[SE_CURSOR] = 1;
        if (look == MenuLook::Nudged) nudge_done = 0;
    }
}

bool MenuPressed(std::int32_t button) {
    return CheckStatePad(button) == 1;
}

bool KeyPressed(int key_code) {
    // The range is tested before the lookup, so an out-of-range code reads as not pressed.
    return key_code >= 0 && key_code < 256 && key_hold[key_code] == 1;
}

// The word under the cursor steps 3 pixels to the left three times, holds one
// frame, steps back and settles: offsets 0, 3, 6, 9, 9, 6, 3, then 0. One
// step per frame: the three branches exclude each other.
void UpdateNudge() {
    if (nudge_done == 1) return;
    if (nudge_count < NUDGE_OUT_STEPS) {
        nudge_offset += NUDGE_STEP;
        ++nudge_count;
    } else if (nudge_count == NUDGE_OUT_STEPS) {
        // Only the count moves here, which gives the one frame held at 9 pixels.
        ++nudge_count;
    } else {
        if (nudge_offset > 0) nudge_offset -= NUDGE_STEP;
        // Back in place, count and offset return to 0, so clearing nudge_done is enough to play
        // the nudge again.
        if (nudge_offset < 1) {
            nudge_offset = 0;
            nudge_count = 0;
            nudge_done = 1;
        } else {
            ++nudge_count;
        }
    }
}
