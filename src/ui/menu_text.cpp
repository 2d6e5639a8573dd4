/*
 * Lays out a text list on a translucent panel and moves the caller's cursor through it; it keeps
 * no state, so the caller redraws panel, lines and hint each frame.
 */
#include "ui/menu_text.h"

#include "assets/catalogue.h"
#include "audio/sound.h"
#include "input/input.h"
#include "platform/platform.h"

namespace {

constexpr int PANEL_X1 = 40;
constexpr int PANEL_Y1 = 40;
constexpr int PANEL_X2 = 600;
constexpr int PANEL_Y2 = 440;
constexpr int PANEL_ALPHA = 200;
constexpr int TEXT_X = 64;
constexpr int HEADING_Y = 56;
constexpr int NOTE_Y = 80;
constexpr int FIRST_LINE_Y = 116;
constexpr int CURSOR_X = 48;
constexpr int WARNING_Y = 380;
constexpr int HINT_Y = 414;

}  // namespace

// Needs n above zero. With 3 items, down from 2 gives 3 % 3 = 0, and up from 0 gives 2 % 3 = 2.
void MoveMenuCursor(int* cursor, int n) {
    if (MenuPressed(button_map.down)) {
        *cursor = (*cursor + 1) % n;
        se_request[SE_CURSOR] = 1;
    }
    if (MenuPressed(button_map.up)) {
        *cursor = (*cursor + n - 1) % n;
        se_request[SE_CURSOR] = 1;
    }
}

void DrawMenuPanel(const char* heading, const char* note) {
    SetBlend(BLEND_ALPHA, PANEL_ALPHA);
    DrawRect(PANEL_X1, PANEL_Y1, PANEL_X2, PANEL_Y2, color_black, true);
    // Without this reset the text below would be blended at the panel's alpha.
    SetBlend(BLEND_NONE, 0);
    PutText(TEXT_X, HEADING_Y, heading, MakeColor(255, 224, 128));
    PutText(TEXT_X, NOTE_Y, note, MakeColor(170, 170, 190));
}

void DrawMenuLine(int index, bool chosen, const char* text) {
    const int y = FIRST_LINE_Y + MENU_TEXT_LINE_HEIGHT * index;
    // The marker has its own column at 48, so choosing a line does not shift its text at 64.
    if (chosen) PutText(CURSOR_X, y, ">", MakeColor(255, 255, 255));
    PutText(TEXT_X, y, text, chosen ? MakeColor(255, 255, 255) : MakeColor(150, 160, 180));
}

// Higher rows go up the screen: row 2 is at 380 - 44 = 336.
void DrawMenuWarning(int row, const char* text) {
    PutText(TEXT_X, WARNING_Y - MENU_TEXT_LINE_HEIGHT * row, text, MakeColor(255, 120, 100));
}

void DrawMenuHint(const char* text) {
    PutText(TEXT_X, HINT_Y, text, MakeColor(170, 170, 190));
}
