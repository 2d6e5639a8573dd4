// Every contact of the game: shots against enemies and the boss, bullets and
// lasers against the ship, grazes. All round objects meet through
// SweptCircleHit, which also catches an object that jumps past its target.
#pragma once

constexpr double SHIP_RADIUS = 2.0;  // the ship is hit only at its small core
constexpr double BOSS_RADIUS = 40.0;
constexpr double GRAZE_MARGIN = 8.0;  // graze zone: bullet radius + 8
constexpr int GRAZE_SCORE = 10;
constexpr int GRAZE_EXTEND_EVERY = 500;  // every 500th graze gives a ship ...
constexpr int EXTEND_LIVES_BELOW = 7;    // ... while lives is below 7
constexpr int BULLET_POWER_LOSS = 300;   // struck by an enemy bullet
constexpr int BOSS_BULLET_POWER_LOSS = 200;

constexpr int PLAYER_SHOT_KINDS = 1;
constexpr int ENEMY_HIT_KINDS = 4;

// Hit radius of a player shot, by its kind.
inline constexpr double shot_radius[PLAYER_SHOT_KINDS] = {6.0};
// Hit radius of an enemy, by its kind.
inline constexpr double enemy_radius[ENEMY_HIT_KINDS] = {16.0, 30.0, 16.0, 50.0};

// (x1, y1) moving object now, r1 its radius, speed and angle its last move;
// (x2, y2) and r2 the target. Touching at exactly r1 + r2 is no contact.
bool SweptCircleHit(double x1, double y1, double x2, double y2, double r1, double r2, double speed,
                    double angle);

// The contact tests: false at once for an object whose frame is 0.
bool ShotHitsEnemy(int i, int j);
bool ShotHitsBoss(int i);
bool BulletHitsPlayer(int g, int b);
bool BossBulletHitsPlayer(int b);
bool BulletGrazesPlayer(int g, int b);
bool BossBulletGrazesPlayer(int b);
// True when the ship's centre touches the harmful core of any live laser.
bool LaserHitsPlayer();

// After hit points were taken from enemy j (by a shot or the bomb): sound, and
// defeat once its hit points are below 0.
void DamageEnemy(int j);

void CheckShotHits();
void CheckPlayerHits();
