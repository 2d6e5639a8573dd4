// REPLAY on the title: the saved runs (last, best and the kept ones), each
// with its date, score, rank and whether it cleared; choosing one plays it.
#pragma once

extern int replay_cursor;  // a slot of the replay folder (replay/replay.h)

// Reads every slot once (a damaged file is logged and set aside) and shows the list.
void OpenReplayMenu();
// Asks for the list again with the cursor where it was: a watched replay
// that ends comes back to its own line.
void ReopenReplayList();
// One frame of the menu, in place of the title menu while it is open.
void ReplayMenu();
// On the results and game-over screens: the spare 2 button (left Control)
// keeps the game being recorded in a slot of its own when it ends.
void KeepReplayPrompt();
