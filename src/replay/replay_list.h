// REPLAY on the title: the saved runs (last, best and the kept ones), each
// with its name (or its slot's), date, score, rank ("-": not cleared) and
// what was played; choosing one plays it, and the slow button (Shift) gives
// a kept one a name, typed as on the score's name page (ui/name_entry.h) and
// written into its file.
// Left and Right turn to its second page, SCORES (ui/scores_page.h), and back.
#pragma once

extern int replay_cursor;         // a slot of the replay folder (replay/replay.h)
extern bool replay_scores_shown;  // the SCORES page shows instead of the list

// True when kept result `index` has a saved replay of its game (see
// SameGame in replay_list.cpp for how the two are matched), as found when
// the menu opened.
bool KeptScoreHasReplay(int index);

// Reads every slot once (a damaged file is logged and set aside) and shows the list.
void OpenReplayMenu();
// Asks for the list again with the cursor where it was: a watched replay
// that ends comes back to its own line.
void ReopenReplayList();
// One frame of the menu, in place of the title menu while it is open.
void ReplayMenu();
// What a slot's line shows first: the replay's name, else the slot's own
// ("save01"); and whether a kept replay's name is being typed.
const char* ReplayLineName(int slot);
bool ReplayNamingOpen();
// On the results and game-over screens: the spare 2 button (left Control)
// keeps the game being recorded in a slot of its own when it ends.
void KeepReplayPrompt();
