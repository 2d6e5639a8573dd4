// SCORES, the second page of REPLAY on the title: the ten kept results with
// their place, name, score, rank, clear and date, and a mark on those whose
// game has a saved replay (found by the replay list, replay/replay_list.h).
#pragma once

#include "profile/high_scores.h"

// The cells of the page's line for kept result `index`, in the language in
// force; `has_replay` adds the mark.
struct ScoreLineCells {
    char place[12];
    char name[SCORE_NAME_MAX + 1];
    char score[24];
    char rank[2];
    const char* clear;
    char date[11];
    const char* replay;
};
ScoreLineCells ScoreLineOf(int index, bool has_replay);
// The page's panel, headings and lines (the replay list's look), without input.
void DrawScoresPage(const bool has_replay[HIGH_SCORE_COUNT]);
