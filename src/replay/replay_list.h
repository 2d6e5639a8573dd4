// REPLAY on the title: the saved runs (last, best and the kept ones), each
// with its date, score, rank and whether it cleared; choosing one plays it.
#pragma once

extern int replay_cursor;  // a slot of the replay folder (replay/replay.h)

// Reads every slot once (a damaged file is logged and set aside) and shows the list.
void OpenReplayMenu();
// One frame of the menu, in place of the title menu while it is open.
void ReplayMenu();
// On the results and game-over screens: the spare 2 button (left Control)
// keeps the game being recorded in a slot of its own when it ends.
void KeepReplayPrompt();
