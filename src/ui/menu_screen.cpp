/*
 * Loads two menu fonts, paints the veiled title backdrop with an optional heading, draws coloured
 * text, and reports presses only on the frame where their hold count is 1.
 */
#include "ui/menu_screen.h"

#include "assets/catalogue.h"
#include "input/input.h"
#include "platform/platform.h"

int font_menu;
int font_note;

namespace {

constexpr const char* MENU_FONT_FACE = "IPAPGothic";
constexpr int MENU_FONT_SIZE = 18;
constexpr int NOTE_FONT_SIZE = 14;
constexpr int MENU_VEIL_ALPHA = 215;  // the title picture shows faintly through
constexpr int HEADING_X = 320;
constexpr int HEADING_Y = 44;

}  // namespace

void LoadMenuFonts() {
    font_menu = MakeFont(MENU_FONT_FACE, MENU_FONT_SIZE, 2, FONT_ANTIALIAS_EDGE);
    font_note = MakeFont(MENU_FONT_FACE, NOTE_FONT_SIZE, 1, FONT_ANTIALIAS_EDGE);
}

void DrawMenuBackdrop(int heading_cell) {
    DrawImage(0, 0, img_title, false);
    SetBlend(BLEND_ALPHA, MENU_VEIL_ALPHA);
    DrawRect(0, 0, kScreenW, kScreenH, color_black, true);
    // Ends the veil's blending before the heading is drawn at full strength.
    SetBlend(BLEND_NONE, 0);
    // Any cell outside the valid range simply gives a backdrop without a heading.
    if (heading_cell >= 0 && heading_cell < MENU_WORD_CELLS) {
        DrawImageRotated(HEADING_X, HEADING_Y, 1.0, 0.0, img_menu_on[heading_cell], true);
    }
}

void DrawMenuText(int x, int y, unsigned rgb, int font, const char* text) {
    // Each shift and mask isolates one byte: 0x8890b8 gives 136, 144, 184.
    const unsigned color = MakeColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    PutTextFormatFont(x, y, color, font, "%s", text);
}

bool MenuPressed(std::int32_t button) {
    return CheckStatePad(button) == 1;
}

// Bounds are tested before the array read, so a negative code is harmless.
bool KeyPressed(int key_code) {
    return key_code >= 0 && key_code < 256 && key_hold[key_code] == 1;
}
