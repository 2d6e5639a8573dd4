// The bomb: while the button is held and the gauge lasts, a growing square
// around the ship erases bullets and damages whatever is inside it.
#pragma once

constexpr double BOMB_GAUGE_COST = 0.083;  // gauge burnt per frame
constexpr double BOMB_MIN_GAUGE = 0.1;     // below this the bomb does nothing
constexpr double BOMB_GROWTH = 0.015;      // half side added at every sweep
constexpr int BOMB_DAMAGE_DIVISOR = 5;     // damage per frame is power / 5
constexpr double BOMB_CUTIN_X = 192.0;     // where the character cut-in starts
constexpr double BOMB_CUTIN_Y = 224.0;

// Half the side of the bomb square; 0 on every frame the bomb does not work.
extern double bomb_reach;
// 1 from StartBomb until UpdateBombStart has seen it; while set, the player hit
// test erases every bullet it looks at.
extern int bomb_start;
// UpdateBombStart steps that have seen bomb_start since the last StartBomb.
extern int bomb_frame;

void UpdateBomb();
void UpdateBombStart();
void StartBomb();
// Grow the square, erase the enemy bullets inside, answer whether enemy j's centre is inside.
bool BombSweepEnemy(int j);
// Same with the boss's bullets and the boss.
bool BombSweepBoss();
// Takes d hit points from the boss and adds d * lives / 10 to the score.
void DamageBoss(int d);
