/*
 * Draws the list screens' panel and text at fixed places, with font and digit width following the
 * language in force. A line's cells go to DrawScreenText when they start at x and to
 * DrawScreenNumber when they end there, which places one character at a time through
 * DrawScreenText. The panel is filled over what is already drawn, so it has to come before the
 * lines.
 */
#include "ui/screen_text.h"

#include <cstdio>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "input/bindings.h"
#include "platform/platform.h"
#include "ui/list_menu.h"

namespace {

constexpr int PANEL_TOP = 40;
constexpr int PANEL_BOTTOM = 440;
// Darker than the text lists' 200 of ui/list_menu.cpp: the bright title
// picture (its name, the moon) showed through the small lines.
constexpr int PANEL_ALPHA = 230;
constexpr int HEADING_Y = 56;
constexpr int NOTE_Y = 80;
constexpr int CURSOR_X = 48;
constexpr int WARNING_Y = 380;
constexpr int HINT_Y = 414;
// The width of a digit in the two line fonts (DejaVu Sans at 14 pixels
// steps 9 for each, the gothic's half-width characters 8).
constexpr int LATIN_DIGIT_W = 9;
constexpr int GOTHIC_DIGIT_W = 8;

unsigned Colour(unsigned rgb) {
    return MakeColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

int LineY(int index) {
    return SCREEN_FIRST_LINE_Y + SCREEN_LINE_HEIGHT * index;
}

}  // namespace

void DrawScreenText(int x, int y, unsigned rgb, const char* text) {
    if (text[0] == '\0') return;
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    PutTextFormatFont(x, y, Colour(rgb), LineFontInLanguage(), "%s", text);
}

int ScreenDigitWidth() {
    return InEnglish() ? LATIN_DIGIT_W : GOTHIC_DIGIT_W;
}

void DrawScreenNumber(int right, int y, unsigned rgb, const char* text) {
    // Counts bytes and draws each on its own, so the text must hold single-byte characters. With a
    // step of 9 and right at 84, "10" puts the 1 at 66 and the 0 at 75.
    int count = 0;
    while (text[count] != '\0') ++count;
    const int step = ScreenDigitWidth();
    for (int i = 0; i < count; ++i) {
        if (text[i] == ' ') continue;
        const char one[2] = {text[i], '\0'};
        DrawScreenText(right - step * (count - i), y, rgb, one);
    }
}

void DrawScreenPanel(const char* heading, const char* note) {
    SetBlend(BLEND_ALPHA, PANEL_ALPHA);
    DrawRect(SCREEN_PANEL_LEFT, PANEL_TOP, SCREEN_PANEL_RIGHT, PANEL_BOTTOM, color_black, true);
    // Blending goes off again so that the panel's alpha does not carry over to the text.
    SetBlend(BLEND_NONE, 0);
    DrawScreenText(SCREEN_TEXT_X, HEADING_Y, SCREEN_TEXT_HEADING, heading);
    DrawScreenText(SCREEN_TEXT_X, NOTE_Y, SCREEN_TEXT_NOTE, note);
}

void DrawScreenLine(int index, bool chosen, const char* text) {
    const ScreenCell cell = {SCREEN_TEXT_X, false, text};
    DrawScreenCells(index, chosen, &cell, 1);
}

void DrawScreenCells(int index, bool chosen, const ScreenCell* cells, int count) {
    const int y = LineY(index);
    if (chosen) DrawScreenText(CURSOR_X, y, SCREEN_TEXT_CHOSEN, ">");
    const unsigned rgb = chosen ? SCREEN_TEXT_CHOSEN : SCREEN_TEXT_LINE;
    for (int i = 0; i < count; ++i) {
        const ScreenCell& c = cells[i];
        if (c.right_aligned) {
            DrawScreenNumber(c.x, y, rgb, c.text);
        } else {
            DrawScreenText(c.x, y, rgb, c.text);
        }
    }
}

void DrawScreenLineNote(int index, int x, const char* text) {
    DrawScreenText(x, LineY(index), SCREEN_TEXT_LINE, text);
}

void DrawScreenWarning(int row, const char* text) {
    // Row 0 shares its place with DrawScreenNote; row 1 lies at 380 - 22 = 358.
    DrawScreenText(SCREEN_TEXT_X, WARNING_Y - SCREEN_LINE_HEIGHT * row, SCREEN_TEXT_WARNING, text);
}

void DrawScreenNote(const char* text) {
    DrawScreenText(SCREEN_TEXT_X, WARNING_Y, SCREEN_TEXT_NOTE, text);
}

void DrawScreenHint(const char* choose, const char* back, const char* more) {
    char line[160];
    // Stays 0 without a shot-key part; otherwise the second part is written from the first one's
    // terminating zero on.
    int n = 0;
    if (choose) {
        n = std::snprintf(line, sizeof line, "%s: %s   ", BoundKeyName(BIND_SHOT), choose);
    }
    std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%s: %s%s%s",
                  BoundKeyName(BIND_BOMB), back, more ? "   " : "", more ? more : "");
    DrawScreenText(SCREEN_TEXT_X, HINT_Y, SCREEN_TEXT_NOTE, line);
}
