// Typing a name for the score table: up to 8 characters, typed as the
// player's keyboard layout gives them (A-Z, 0-9, space and .-!?*_, lower case
// turned upper; anything else is left out), or with the pad (Up and Down
// step the character under the cursor through kScoreNameChars, Left and
// Right move it; the arrow keys do the same, and so do the keys the
// directions are bound to unless they type). Held, the directions and
// Backspace repeat (kPageRepeat). Enter or the pad's shot button accepts,
// Backspace or the pad's bomb button deletes. Every letter types, those of
// the shot and bomb keys too: on this page the keyboard's buttons are keys.
// What is typed in a frame counts before its Enter. The entry opens on the
// default name: accepting at once keeps it, and the first character typed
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
