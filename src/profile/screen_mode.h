// The screen setting put in force: the largest mode the desktop has room
// for, and the window that Alt+Enter and F11 return to from full screen.
#pragma once

// The screen row's apply step. A mode the desktop has no room for (WINDOW x2
// on a small desktop) gives the largest that fits, said once in the log for
// each load and choice; the player's choice stays in `screen`, and so in the
// file, until they change it. A mode the platform cannot switch to leaves
// the one it has, and `screen` follows it.
void ApplyScreenSetting(int& screen);
// Full screen from a window; from full screen, the window it was left from.
int SwitchedScreenMode(int screen);
// From a new load on, a mode that does not fit is said again.
void ForgetScreenCut();
