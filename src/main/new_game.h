// What a new game starts from: every game table cleared, the starting values
// set, and the values a new game carries over put back in their bounds.
#pragma once

// New game: background, stage_count 1, every game table cleared, starting values set.
void ResetGame();
