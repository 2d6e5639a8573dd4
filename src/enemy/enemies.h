// Ordinary enemies: spawned from the schedule, moved by one of eleven scripted
// movement patterns, removed when they leave the field or are shot down.
#pragma once

#include "enemy/schedule.h"

constexpr int ENEMY_MAX = 30;
constexpr int ENEMY_PATTERN_COUNT = 11;
constexpr int ENEMY_ANIM_FRAMES = 6;   // frames per animation step
constexpr int ENEMY_ANIM_STEPS = 3;    // steps per sprite row
constexpr double ENEMY_MARGIN = 20.0;  // removed 20 pixels outside the field

// Sprite row of an enemy.
enum EnemyFacing {
    FACING_LEFT = 0,
    FACING_FRONT = 1,
    FACING_RIGHT = 2,
};

struct Enemy {
    int in_use;                  // 0 free, 1 live
    int frame;                   // updates had; 0 when it enters
    int pattern;                 // movement pattern 0-10
    int facing;                  // EnemyFacing
    int kind;                    // hit-size class 0-3 (enemy_radius)
    int hp;                      // hit points left
    int hp_max;                  // hit points at entry; the score on defeat is half of it
    int drop[ENEMY_DROP_COUNT];  // item kinds left when defeated, -1 none
    int image;                   // cell of img_enemy: facing * 3 + animation step
    int burst_colour;            // random 0-4 at entry; colour of its defeat bursts
    double x;                    // centre
    double y;
    double vx;  // velocity set by the movement pattern
    double vy;
    double speed;       // speed along angle, from the schedule
    double angle;       // direction of speed; 0 at entry
    int shot_frame;     // frame (after its increment) at which its bullet group starts
    int shot_pattern;   // shot pattern of its bullet group
    int bullet_kind;    // bullet kind of its bullets
    int bullet_colour;  // colour of its bullets
    int wait;           // hover time read by the patterns
};

// A slot keeps its values after the enemy is gone: bullet groups still read the
// position of an owner that has just left. Cleared by the new-game reset and
// by the boss's entry; the hit tests lower hp and free defeated enemies.
extern Enemy enemy[ENEMY_MAX];

// One movement pattern: moves enemy e by one frame's rules.
using EnemyMovePattern = void (*)(int e);
// The movement patterns, indexed by Enemy::pattern.
extern const EnemyMovePattern enemy_move_pattern[ENEMY_PATTERN_COUNT];

void SpawnEnemies();
int FindFreeEnemy();  // lowest free slot, or -1
void UpdateEnemies();
