#include "enemy/enemies.h"

#include <cmath>

#include "boss/boss.h"
#include "core/find_free.h"
#include "core/game_state.h"
#include "core/play_maths.h"
#include "core/random_spread.h"
#include "enemy/bullets.h"
#include "platform/platform.h"

Enemy enemy[ENEMY_MAX];

namespace {

constexpr int HOVER_START = 40;       // patterns 0-2 and 10 stop descending here
constexpr int BURST_COLOURS_MAX = 4;  // burst colour drawn from 0 ... 4

// The wait column comes straight from the file: a huge value must not
// overflow when the hover end is worked out, it simply never comes.
bool AtWaitPlus(const Enemy& e, int offset) {
    return static_cast<long long>(e.frame) == static_cast<long long>(e.wait) + offset;
}

// Patterns 0-2: descend for 40 frames, hover for `wait` frames, then leave.
// With wait 0 the stop and the climb fall on the same frame; kept.
void Descend(Enemy& e) {
    if (e.frame == 0) e.vy = 3;
    if (e.frame == HOVER_START) e.vy = 0;
}

void MoveUpAndOut(int i) {
    Enemy& e = enemy[i];
    Descend(e);
    if (AtWaitPlus(e, HOVER_START)) e.vy = -3;
}

void MoveDownLeftOut(int i) {
    Enemy& e = enemy[i];
    Descend(e);
    if (AtWaitPlus(e, HOVER_START)) {
        e.facing = FACING_LEFT;
        e.vx = -1;
        e.vy = 2;
    }
}

void MoveDownRightOut(int i) {
    Enemy& e = enemy[i];
    Descend(e);
    if (AtWaitPlus(e, HOVER_START)) {
        e.facing = FACING_RIGHT;
        e.vx = 1;
        e.vy = 2;
    }
}

// Patterns 3 and 4: dive in fast and bend away sideways over 100 frames.
void SwoopAway(Enemy& e, int facing, double side) {
    if (e.frame == 0) e.vy = 5;
    if (e.frame == 30) e.facing = facing;
    if (e.frame >= 0 && e.frame <= 99) {
        e.vx += 0.05 * side;
        e.vy -= 0.05;
    }
}

void MoveSwoopLeft(int i) {
    SwoopAway(enemy[i], FACING_LEFT, -1.0);
}
void MoveSwoopRight(int i) {
    SwoopAway(enemy[i], FACING_RIGHT, 1.0);
}

void MoveDiagonalLeft(int i) {
    Enemy& e = enemy[i];
    if (e.frame == 0) {
        e.facing = FACING_LEFT;
        e.vx -= 1;
        e.vy = 2;
    }
}

void MoveDiagonalRight(int i) {
    Enemy& e = enemy[i];
    if (e.frame == 0) {
        e.facing = FACING_RIGHT;
        e.vx += 1;
        e.vy = 2;
    }
}

// Patterns 7-9: only the schedule's speed moves them until `wait`, then they drift off.
void MoveDriftUpLeft(int i) {
    Enemy& e = enemy[i];
    if (e.frame == e.wait) {
        e.facing = FACING_LEFT;
        e.vx = -0.7;
        e.vy = -0.3;
    }
}

void MoveDriftUpRight(int i) {
    Enemy& e = enemy[i];
    if (e.frame == e.wait) {
        e.facing = FACING_RIGHT;
        e.vx = 0.7;
        e.vy = -0.3;
    }
}

void MoveRise(int i) {
    Enemy& e = enemy[i];
    if (e.frame == e.wait) e.vy = -1;
}

// A dart heads within 45 degrees of straight left or right, the other way from
// the last one; the first (angle 0 at entry) goes left.
void Dart(Enemy& e) {
    const bool left = PlayCos(e.angle) >= 0;
    e.speed = RandomSpread(2.0) + 6.0;  // 4 to 8, drawn before the heading
    e.facing = left ? FACING_LEFT : FACING_RIGHT;
    e.angle = RandomSpread(PI / 4);
    if (left) e.angle += PI;
}

// Pattern 10: drops in, then darts sideways once a second, and finally drifts
// away upward with growing speed.
void MoveDarting(int i) {
    Enemy& e = enemy[i];
    if (e.frame == 0) {
        e.vy = 4;
    } else if (e.frame >= HOVER_START) {
        if (e.frame == HOVER_START) e.vy = 0;
        if (e.frame % 60 == 0) Dart(e);
        e.speed *= 0.95;
    }
    if (static_cast<long long>(e.frame) >= static_cast<long long>(e.wait) + HOVER_START) {
        e.vy -= 0.05;
    }
}

bool OutsideField(const Enemy& e) {
    return e.x < -ENEMY_MARGIN || e.x > PLAYFIELD_W + ENEMY_MARGIN || e.y < -ENEMY_MARGIN ||
           e.y > PLAYFIELD_H + ENEMY_MARGIN;
}

void EnterEnemy(int slot, const EnemyOrder& row) {
    Enemy& e = enemy[slot];
    e.in_use = 1;
    e.frame = 0;
    e.facing = FACING_FRONT;
    e.pattern = row.pattern;
    e.kind = row.kind;
    e.x = row.x;
    e.y = row.y;
    e.speed = row.speed;
    e.shot_frame = row.shot_frame;
    e.shot_pattern = row.shot_pattern;
    e.bullet_colour = row.bullet_colour;
    e.bullet_kind = row.bullet_kind;
    e.wait = row.wait;
    for (int d = 0; d < ENEMY_DROP_COUNT; ++d) e.drop[d] = row.drop[d];
    e.hp = row.hp;
    e.hp_max = row.hp;
    e.vx = 0;
    e.vy = 0;
    e.angle = 0;
    e.burst_colour = RandomUpTo(BURST_COLOURS_MAX);
}

}  // namespace

const EnemyMovePattern enemy_move_pattern[ENEMY_PATTERN_COUNT] = {
    MoveUpAndOut,       // 0: descend, hover, climb back out
    MoveDownLeftOut,    // 1: descend, hover, leave down and left
    MoveDownRightOut,   // 2: descend, hover, leave down and right
    MoveSwoopLeft,      // 3: dive and bend away to the left
    MoveSwoopRight,     // 4: dive and bend away to the right
    MoveDiagonalLeft,   // 5: straight diagonal down and left
    MoveDiagonalRight,  // 6: straight diagonal down and right
    MoveDriftUpLeft,    // 7: at wait, drift up and left
    MoveDriftUpRight,   // 8: at wait, drift up and right
    MoveRise,           // 9: at wait, rise
    MoveDarting,        // 10: dart from side to side, then drift up
};

int FindFreeEnemy() {
    return FindFree(enemy);
}

void SpawnEnemies() {
    if (boss.active) return;
    for (const EnemyOrder& row : enemy_order) {
        if (row.at_frame != stage_count) continue;
        // A full pool drops the row for good; it is never retried.
        const int slot = FindFreeEnemy();
        if (slot == -1) continue;
        EnterEnemy(slot, row);
    }
}

void UpdateEnemies() {
    for (int i = 0; i < ENEMY_MAX; ++i) {
        Enemy& e = enemy[i];
        if (e.in_use != 1) continue;
        if (e.pattern < 0 || e.pattern >= ENEMY_PATTERN_COUNT) {
            // Frozen in place (still hittable), and reported once a start as any problem is.
            WriteLog("enemy[i].patternの%d値が不正です。\n", e.pattern);
            continue;
        }
        enemy_move_pattern[e.pattern](i);
        e.x += PlayCos(e.angle) * e.speed + e.vx;
        e.y += PlaySin(e.angle) * e.speed + e.vy;
        e.frame += 1;
        e.image = e.facing * ENEMY_ANIM_STEPS +
                  (e.frame % (ENEMY_ANIM_STEPS * ENEMY_ANIM_FRAMES)) / ENEMY_ANIM_FRAMES;
        if (OutsideField(e)) e.in_use = 0;
        // Also for an enemy that has just left: its group fires its first
        // volley from the last position.
        if (e.shot_frame == e.frame) StartShot(i);
    }
}
