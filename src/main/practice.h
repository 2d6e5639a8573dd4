// Practice: a game that begins at the stage's beginning, the boss's first
// appearance or its second, with the new-game values except full power. The
// practice menu and the replay player choose the start; the new-game pass
// applies it right after the reset.
#pragma once

constexpr int PRACTICE_NONE = -1;  // a normal game
// Otherwise a ReplayStart (replay/replay_file.h): 0 stage, 1 boss first, 2 boss second.
extern int practice_start;

// After ResetGame and LoadEnemyOrders: nothing in a normal game; in practice,
// full power and, for the boss starts, the stage clock on the entry frame.
void ApplyPracticeStart();
