// SCORES, the second page of REPLAY on the title: the ten kept results with
// their place, name, score, rank, clear and date, and a mark on those whose
// game has a saved replay (found by the replay list, replay/replay_list.h).
#pragma once

#include "profile/high_scores.h"

// One line of the page for kept result `index`; `has_replay` adds the mark.
void FormatScoreLine(int index, bool has_replay, char* out, int size);
// The page's panel and lines (the replay list's look), without input.
void DrawScoresPage(const bool has_replay[HIGH_SCORE_COUNT]);
