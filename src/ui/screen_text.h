// The lines of the screens beyond the stage (REPLAY and its SCORES page,
// PRACTICE, MUSIC ROOM, the replay viewer, the results' notes, the boss
// timer), in the language in force: English in a Latin face, Japanese in the
// gothic, both with a dark edge so that they read over the bright title
// picture and the field (assets/font_list.h). The text lists keep the panel
// of ui/list_menu.h, its place and its colours; their lines may be laid out
// in columns.
#pragma once

// Where the lines of the panel lie, as ui/list_menu.cpp draws its panel.
constexpr int SCREEN_PANEL_LEFT = 40;
constexpr int SCREEN_PANEL_RIGHT = 600;  // no line of a list may reach past this
constexpr int SCREEN_TEXT_X = 64;
constexpr int SCREEN_FIRST_LINE_Y = 116;
constexpr int SCREEN_LINE_HEIGHT = 22;

constexpr unsigned SCREEN_TEXT_HEADING = 0xffe080;
constexpr unsigned SCREEN_TEXT_NOTE = 0xaaaabe;
constexpr unsigned SCREEN_TEXT_LINE = 0x96a0b4;
constexpr unsigned SCREEN_TEXT_CHOSEN = 0xffffff;
constexpr unsigned SCREEN_TEXT_WARNING = 0xff7864;

// Text in the line font of the language in force, colour 0xRRGGBB.
void DrawScreenText(int x, int y, unsigned rgb, const char* text);
// Digits of `text` (or any characters) right-aligned on `right`: each
// character takes the font's digit width, so a column of numbers lines up.
void DrawScreenNumber(int right, int y, unsigned rgb, const char* text);
// The width a character takes in DrawScreenNumber.
int ScreenDigitWidth();

// The list panel: the dark panel of the text lists, its heading and note.
void DrawScreenPanel(const char* heading, const char* note);
// Line `index` of the list (0 at the top), marked when chosen; the cells
// of a line in columns are drawn at their own x, the chosen one in white.
void DrawScreenLine(int index, bool chosen, const char* text);
struct ScreenCell {
    int x;  // left end, or the right end when `right_aligned`
    bool right_aligned;
    const char* text;
};
void DrawScreenCells(int index, bool chosen, const ScreenCell* cells, int count);
// A dim note at `x` of line `index`.
void DrawScreenLineNote(int index, int x, const char* text);
// A line in the warning colour, `row` lines above the warning place; a note
// in the note colour in that place.
void DrawScreenWarning(int row, const char* text);
void DrawScreenNote(const char* text);
// The help line at the foot: "<shot key>: `choose`   <bomb key>: `back`",
// then `more` when given, with the keys the buttons are bound to now.
void DrawScreenHint(const char* choose, const char* back, const char* more);
