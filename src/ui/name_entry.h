// Typing a name for the score table: up to 8 characters, from the keyboard
// (letters, digits, space, '-' and '.') or with the pad (Up and Down step the
// character under the cursor through kScoreNameChars, Left and Right move
// it). Shot or Enter accepts, bomb or Backspace deletes. Keys bound to a
// button act as that button, so with the keys the game starts with Z accepts
// and X deletes; their letters are reached with Up and Down. The entry opens
// on the default name: accepting at once keeps it, and the first key typed
// replaces it.
#pragma once

#include "profile/high_scores.h"

struct NameEntry {
    char text[SCORE_NAME_MAX + 1];
    int cursor;  // 0 ... the text's length (past its end: the next character goes there)
    bool fresh;  // nothing edited yet: a typed key starts the name anew
};
extern NameEntry name_entry;

void BeginNameEntry(const char* initial);
// One frame of input; true on the frame the name is accepted.
bool NameEntryInput();
// The name with its cursor, its first character at (x, y).
void DrawNameEntry(int x, int y);
