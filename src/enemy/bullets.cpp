#include "enemy/bullets.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "boss/lasers.h"
#include "core/game_state.h"
#include "core/play_maths.h"
#include "enemy/enemies.h"
#include "enemy/shot_patterns.h"
#include "player/player.h"

Shot shot[SHOT_MAX];
int shot_high_water = 0;

namespace {

// The owner slot is alive. A group whose owner index is not a slot at all
// counts as having lost its owner.
bool OwnerAlive(const Shot& s) {
    return s.owner >= 0 && s.owner < ENEMY_MAX && enemy[s.owner].in_use == 1;
}

bool OutsideMargins(const Bullet& b) {
    return b.x < -SHOT_MARGIN || b.x > PLAYFIELD_W + SHOT_MARGIN || b.y < -SHOT_MARGIN ||
           b.y > PLAYFIELD_H + SHOT_MARGIN;
}

// Zeroes group g as a whole. Bullets from bullet_end up are zero already, so
// only the used ones are written: a group that fired ten bullets costs ten.
void ZeroGroup(Shot& s) {
    const int used =
        s.bullet_end < 0 || s.bullet_end > SHOT_BULLET_MAX ? SHOT_BULLET_MAX : s.bullet_end;
    std::memset(static_cast<void*>(s.bullet), 0, sizeof(Bullet) * static_cast<std::size_t>(used));
    std::memset(static_cast<void*>(&s), 0, offsetof(Shot, bullet));
}

}  // namespace

void ClearShotPool() {
    for (int g = 0; g < shot_high_water; ++g) ZeroGroup(shot[g]);
    shot_high_water = 0;
}

int FindFreeShot() {
    // Every group from the high-water mark up is free, so the scan can stop there.
    for (int g = 0; g < shot_high_water; ++g) {
        if (shot[g].status == SHOT_FREE) return g;
    }
    return shot_high_water < SHOT_MAX ? shot_high_water : -1;
}

void StartShot(int e) {
    if (e < 0 || e >= ENEMY_MAX) return;
    // A shot pattern that is not in the table would leave a group that is
    // never updated and so never freed; such an enemy fires nothing instead.
    const int pattern = enemy[e].shot_pattern;
    if (pattern < 0 || pattern >= SHOT_PATTERN_COUNT) return;
    const int g = FindFreeShot();
    if (g == -1) return;
    Shot& s = shot[g];
    ZeroGroup(s);
    s.status = SHOT_ACTIVE;
    s.shot_pattern = pattern;
    s.owner = e;
    s.frame = 0;
    if (g >= shot_high_water) shot_high_water = g + 1;
}

int FindFreeBullet(int g) {
    Shot& s = shot[g];
    for (int b = 0; b < s.bullet_end; ++b) {
        if (s.bullet[b].in_use == 0) return b;
    }
    if (s.bullet_end >= SHOT_BULLET_MAX) return -1;
    return s.bullet_end++;
}

double AngleToPlayer(int g) {
    const Shot& s = shot[g];
    if (s.owner < 0 || s.owner >= ENEMY_MAX) return 0.0;
    const Enemy& owner = enemy[s.owner];
    return PlayAtan2(player.y - owner.y, player.x - owner.x);
}

void MoveShotBullets(int g) {
    Shot& s = shot[g];
    const bool owner_alive = OwnerAlive(s);
    if (!owner_alive) s.status = SHOT_OWNER_GONE;
    bool any_live = false;
    for (int b = 0; b < s.bullet_end; ++b) {
        Bullet& bullet = s.bullet[b];
        if (bullet.in_use <= 0) continue;
        bullet.x += PlayCos(bullet.angle) * bullet.speed;
        bullet.y += PlaySin(bullet.angle) * bullet.speed;
        bullet.frame += 1;
        if (OutsideMargins(bullet)) {
            bullet.in_use = 0;
        } else {
            any_live = true;
        }
    }
    // An owner that is still alive keeps its group, bullets or not.
    if (!any_live && !owner_alive) s.status = SHOT_FREE;
}

void UpdateShots() {
    for (int g = 0; g < shot_high_water; ++g) {
        Shot& s = shot[g];
        if (s.status == SHOT_FREE) continue;
        if (s.shot_pattern < 0 || s.shot_pattern >= SHOT_PATTERN_COUNT) continue;
        shot_pattern_table[s.shot_pattern](g);
        MoveShotBullets(g);
        s.frame += 1;
    }
    UpdateLasers();
}
