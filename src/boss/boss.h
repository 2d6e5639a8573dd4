// The boss: two appearances (phases 0-1 from stage_count 1000, phases 2-5 from
// 3000), each phase a pause and then a timed bullet pattern with hit points.
#pragma once

#include "enemy/bullets.h"

constexpr int BOSS_TABLE_SIZE = 50;    // rows of the per-phase tables
constexpr int BOSS_PATTERN_COUNT = 7;  // entry 6 repeats phase 0 and is never reached
constexpr int BOSS_BULLET_MAX = 3000;
constexpr int BOSS_PHASE_FRAMES = 5940;   // 99 seconds per pattern
constexpr int BOSS_WAIT_FRAMES = 175;     // the pattern starts once wait_count passes this
constexpr int BOSS_CALL_ITEMS_WAIT = 30;  // items home in at this pause frame
constexpr double BOSS_HOME_X = 192.0;
constexpr double BOSS_HOME_Y = 112.0;
constexpr double BOSS_ENTRY_X = 192.0;  // enters from above the field
constexpr double BOSS_ENTRY_Y = -30.0;
constexpr int BOSS_HOME_MOVE_FRAMES = 60;
constexpr int BOSS_RANDOM_MOVE_FRAMES = 80;
constexpr int BOSS_RANDOM_MOVE_TRIES = 1000;
constexpr double BOSS_BULLET_MARGIN = 50.0;  // enemy bullets get 60

// Starting values of every new game.
constexpr int BOSS_MID_ENTRY_FRAME = 1000;
constexpr int BOSS_FINAL_ENTRY_FRAME = 3000;
constexpr int BOSS_MID_LAST_PHASE = 1;
constexpr int BOSS_FINAL_LAST_PHASE = 5;
inline constexpr int BOSS_PHASE_HP_DEFAULTS[BOSS_TABLE_SIZE] = {30000, 30000, 30000,
                                                                50000, 50000, 40000};
inline constexpr int BOSS_PHASE_BACKDROP_DEFAULTS[BOSS_TABLE_SIZE] = {0, 1, 1, 1, 1, 1};

enum BossState {
    BOSS_WAITING = 1,    // pause before the pattern
    BOSS_ATTACKING = 2,  // pattern running; can be damaged
};

struct Boss {
    int active;                     // 1 while on the field
    int phase;                      // 0-5; -1 just before the first
    int wait_count;                 // frames of the pause
    int state;                      // BossState
    int time_left;                  // pattern frames left in this phase
    int image;                      // sprite cell 0 or 1 (set by the phase 2 and 3 patterns)
    int hp;                         // hit points left
    int hp_max;                     // hit points at the pattern's start; scale of the bar
    int mid_entry_frame;            // stage_count of the first entry
    int final_entry_frame;          // stage_count of the second entry (the music changes then too)
    int phase_hp[BOSS_TABLE_SIZE];  // hit points per phase
    int phase_backdrop[BOSS_TABLE_SIZE];  // 0 stage background, 1 boss backdrop
    int mid_last_phase;                   // last phase of the first appearance
    int final_last_phase;                 // last phase of the second appearance
    double x;                             // centre; bullets and lasers leave from here
    double y;
    double draw_x;  // where it is drawn: x, and y with a 10-pixel bob
    double draw_y;
    int moving;       // 1 while a timed move runs
    int move_count;   // frames of the move done
    int move_frames;  // length of the move
    double move_ax;   // move terms along x
    double move_vx;
    double move_ay;  // move terms along y
    double move_vy;
    double move_from_x;  // position at the start of the move
    double move_from_y;
};

struct BossShot {
    int in_use;  // 1 from the first pattern frame on; the drawer and hit tests look only then
    int frame;   // pattern clock: 0 on the first pattern frame of a phase
    Bullet bullet[BOSS_BULLET_MAX];
};

// Cleared by the new-game reset, which then sets the starting values above.
// The hit tests and the bomb lower hp.
extern Boss boss;
// Cleared when a pattern starts and by the new-game reset. The hit tests, the
// bomb and the last-moment bomb erase bullets; items replace them at a phase end.
extern BossShot boss_shot;

// One pattern per phase, indexed by Boss::phase.
using BossPattern = void (*)();
extern const BossPattern boss_pattern[BOSS_PATTERN_COUNT];

void UpdateBoss();
// 0: the boss enters the field; 1: the next phase of the same appearance.
void EnterBoss(int next_phase);
void WaitBossPhase();
// A phase practice in the middle of an appearance: the boss as the pass
// before `phase` begins in a full game, home after its entry with the phase
// before beaten, so the next UpdateBoss ends that phase and starts this one
// through the very same steps.
void PlaceBossBeforePhase(int phase);
// Starts a move to (tx, ty) lasting n frames: full speed first, slowing evenly.
void MoveBossTo(double tx, double ty, int n);
void StepBossMove();
// A move of the given distance to a random point inside the box; 0 started, -1 none found.
int MoveBossRandom(double x_min, double y_min, double x_max, double y_max, double distance);
void MoveBossBullets();
int FindFreeBossBullet();  // lowest free boss bullet, or -1
