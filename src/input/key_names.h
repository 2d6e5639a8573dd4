// Names of keyboard keys (by DirectInput code) and pad bits, as the option
// screen shows them and the settings file writes them.
#pragma once

// "Z", "SPACE", "LSHIFT", ...; nullptr for a code the game cannot read.
const char* KeyName(int code);
// The code of a key name (upper or lower case), or -1.
int KeyCodeFromName(const char* name);
// "A", "B", "X", "Y", "LB", "RB", "START", "BACK", "LSTICK", "RSTICK" for the
// buttons (bits 4-13); "DOWN", "LEFT", "RIGHT", "UP" for bits 0-3; nullptr otherwise.
const char* PadBitName(int bit);
int PadBitFromName(const char* name);  // -1 when unknown
// True for a key that types a character (letters, digits, space, punctuation,
// the keypad's digits and signs): on a page that takes text it types, and
// never acts as the button it is bound to.
bool KeyTypes(int code);
