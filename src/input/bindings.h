// The buttons a player may move: shot, bomb, slow and pause, each to another
// keyboard key and another pad button, and the four directions to other
// keyboard keys (on the pad they stay the d-pad and the left stick). A move
// that would leave some button without its key (or two buttons on one pad
// button) is refused and changes nothing; the option screen shows why.
#pragma once

#include <cstdint>

#include "input/input.h"

// The buttons first, which move on the pad too, then the directions, which move on the keyboard
// only.
enum BindAction {
    BIND_SHOT = 0,
    BIND_BOMB,
    BIND_SLOW,
    BIND_PAUSE,
    BIND_UP,
    BIND_DOWN,
    BIND_LEFT,
    BIND_RIGHT,
    BIND_ACTIONS,
};
constexpr int BIND_PAD_ACTIONS = BIND_UP;  // the actions before it move on the pad too

enum BindResult {
    BIND_OK = 0,
    BIND_TAKEN,     // the key or pad button is the only one of another button
    BIND_RESERVED,  // the key switches the screen mode, or the pad bit is a direction
    BIND_UNKNOWN,   // no such key or pad button
};

// "SHOT", "BOMB", "SLOW", "PAUSE", "MOVE UP", "MOVE DOWN", "MOVE LEFT", "MOVE RIGHT".
const char* BindActionName(int action);
// The name of the button whose key or pad bit a refused bind would take:
// "LEFT", "UP", ..., "PAUSE".
const char* ButtonEntryName(int entry);

// The movable button behind an entry of button_keys (SHOT for entry 4), or -1
// for a spare.
int ActionOfEntry(int entry);

int BoundKey(int action);     // DirectInput key code
int BoundPadBit(int action);  // pad bit 4-13 for a button, 0-3 for a direction

// `*owner`, when given and the bind is refused as taken, is set to the entry
// of button_keys that holds the key (or pad bit).
BindResult BindKey(int action, int code, int* owner = nullptr);
BindResult BindPadBit(int action, int bit, int* owner = nullptr);

// For a whole set of keys (or pad bits) of the movable buttons at once, as
// the settings file gives them: a bit for each button whose key clashes with
// another's, with a key that cannot move, or is not a key it may have; 0
// when the set can be used as it is. The pad bits of the directions are
// their own and never clash.
int KeyClashes(const int keys[BIND_ACTIONS]);
int PadClashes(const int bits[BIND_ACTIONS]);
// Puts a set with no clashes in force (the directions' pad bits are left
// alone); a spare left on a taken pad bit moves to a free one.
void SetBindings(const int keys[BIND_ACTIONS], const int bits[BIND_ACTIONS]);

// Remembers the pad map now in force as the default (called once the
// start-up defaults are written); Restore puts it and the first keys back.
void RememberDefaultBindings();
void RestoreDefaultBindings();
