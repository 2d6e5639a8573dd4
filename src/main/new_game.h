// What a new game starts from: every game table cleared, the starting values
// set, the values a new game carries over put back in their bounds, and the
// practice start (core/game_start.h) applied.
#pragma once

// New game: background, stage_count 1, every game table cleared, starting values set.
void ResetGame();
// After ResetGame and LoadEnemyOrders: nothing in a normal game; in practice,
// full power and, for the boss starts, the stage clock on the entry frame;
// for a phase alone, the boss as that phase begins in a full game.
void ApplyPracticeStart();
// The new-game pass: the music of the last game freed, the reset, the enemy
// schedule read, the practice start applied, then play.
void StartNewGame();
