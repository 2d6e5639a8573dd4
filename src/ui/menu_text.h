// The text lists laid over the title by the PRACTICE and REPLAY menus: a dark
// panel, a heading, one line per item with the cursor's line highlighted, and
// a line of key hints at the bottom.
#pragma once

#include "ui/menu_screen.h"  // MenuPressed

constexpr int MENU_TEXT_LINE_HEIGHT = 22;  // pixels from one item line to the next

// Down then up, each wrapping, each with the cursor sound; n items.
void MoveMenuCursor(int* cursor, int n);
void DrawMenuPanel(const char* heading, const char* note);
// Item line `index` (0 at the top), highlighted when chosen.
void DrawMenuLine(int index, bool chosen, const char* text);
// A line in a colour of its own below the items (warnings, errors).
void DrawMenuWarning(int row, const char* text);
void DrawMenuHint(const char* text);
