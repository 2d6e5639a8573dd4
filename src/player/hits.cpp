#include "player/hits.h"

#include <algorithm>
#include <cmath>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "core/game_state.h"
#include "core/play_maths.h"
#include "core/saturating.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/sprite_effects.h"
#include "player/bomb.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"

namespace {

// A path longer than this many contact distances is not stepped further. Only
// a broken speed could get there (the field is far smaller), and it keeps the
// test from running for ever on one.
constexpr double MAX_PATH_STEPS = 4096.0;
constexpr double LASER_CORE_DIST2 = SHIP_RADIUS * SHIP_RADIUS;

// Hit radius of a bullet kind. The boss's hidden bullet, and any kind outside
// the table, has none.
double BulletRadius(int kind) {
    if (kind < 0 || kind >= BULLET_KIND_COUNT) return 0.0;
    return bullet_kind_info[kind].radius;
}

double ShotRadius(int kind) {
    return kind >= 0 && kind < PLAYER_SHOT_KINDS ? shot_radius[kind] : -1.0;
}

double EnemyRadius(int kind) {
    return kind >= 0 && kind < ENEMY_HIT_KINDS ? enemy_radius[kind] : -1.0;
}

bool BulletTouchesShip(const Bullet& b, double margin) {
    if (b.frame == 0) return false;
    return SweptCircleHit(b.x, b.y, player.x, player.y, BulletRadius(b.kind) + margin, SHIP_RADIUS,
                          b.speed, b.angle);
}

bool ShipCanBeStruck() {
    return player.state == PLAYER_ALIVE && player.invincible == 0;
}

void StrikeShip(int power_loss) {
    player.power = std::max(0, player.power - power_loss);
    player.frame = 0;
    player.state = PLAYER_HIT;
    se_request[SE_PLAYER_DOWN] = 1;
}

void Graze() {
    se_request[SE_GRAZE] = 1;
    player.graze += 1;
    player.score = SaturatingAdd(player.score, GRAZE_SCORE);
    if (player.graze % GRAZE_EXTEND_EVERY == 0 && player.lives < EXTEND_LIVES_BELOW) {
        player.lives += 1;
        se_request[SE_EXTEND] = 1;
    }
}

// Hit, then graze, of one live bullet against the ship. The graze looks at
// grazable, not in_use, so a bullet just used up by the hit is still tested
// (it cannot score: the ship is struck by then, or was invincible).
template <bool (*Hits)(int, int), bool (*Grazes)(int, int)>
void TestBullet(Bullet& b, int g, int i, int power_loss) {
    if (bomb_start) {
        b.in_use = 0;
        return;
    }
    if (Hits(g, i)) {
        b.in_use = 0;  // a bullet that touches the ship is always used up
        if (ShipCanBeStruck()) StrikeShip(power_loss);
    }
    if (b.grazable == 1 && Grazes(g, i) && player.invincible == 0 && player.state != PLAYER_HIT) {
        Graze();
        b.grazable = 0;
    }
}

bool GroupBulletHits(int g, int b) {
    return BulletHitsPlayer(g, b);
}
bool GroupBulletGrazes(int g, int b) {
    return BulletGrazesPlayer(g, b);
}
bool BossBulletHits(int, int b) {
    return BossBulletHitsPlayer(b);
}
bool BossBulletGrazes(int, int b) {
    return BossBulletGrazesPlayer(b);
}

double Cross(double ux, double uy, double vx, double vy) {
    return ux * vy - uy * vx;
}
double Dot(double ux, double uy, double vx, double vy) {
    return ux * vx + uy * vy;
}

// Angle from edge ci -> cj to ci -> P, 0 ... pi/2 when P lies on the inner side.
bool InsideCorner(const LaserPoint& ci, const LaserPoint& cj, double px, double py) {
    const double ex = cj.x - ci.x, ey = cj.y - ci.y;
    const double qx = px - ci.x, qy = py - ci.y;
    const double a = PlayAtan2(Cross(ex, ey, qx, qy), Dot(ex, ey, qx, qy));
    return a >= 0 && a <= PI / 2;
}

bool NearEdge(const LaserPoint& ci, const LaserPoint& cj, double px, double py) {
    const double ex = cj.x - ci.x, ey = cj.y - ci.y;
    const double len2 = ex * ex + ey * ey;
    // A zero-length edge (a beam of width 0) is the corner itself.
    double t = len2 > 0 ? Dot(px - ci.x, py - ci.y, ex, ey) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = px - (ci.x + t * ex), dy = py - (ci.y + t * ey);
    return dx * dx + dy * dy < LASER_CORE_DIST2;
}

bool LaserTouches(const Laser& l, double px, double py) {
    const LaserPoint* c = l.hit_corner;
    for (int k = 0; k < 4; ++k) {
        const double dx = c[k].x - px, dy = c[k].y - py;
        if (dx * dx + dy * dy < LASER_CORE_DIST2) return true;
    }
    // A core without width or length has no inside: with a zero edge the angle
    // test would pass for every point of the field, so only its edges count.
    const bool has_area = (c[1].x != c[0].x || c[1].y != c[0].y) &&
                          (c[3].x != c[2].x || c[3].y != c[2].y) &&
                          (c[3].x != c[0].x || c[3].y != c[0].y);
    if (has_area && InsideCorner(c[0], c[1], px, py) && InsideCorner(c[2], c[3], px, py)) {
        return true;
    }
    for (int k = 0; k < 4; ++k) {
        if (NearEdge(c[k], c[(k + 1) % 4], px, py)) return true;
    }
    return false;
}

}  // namespace

bool SweptCircleHit(double x1, double y1, double x2, double y2, double r1, double r2, double speed,
                    double angle) {
    const double r = r1 + r2;
    if (!(r > 0)) return false;  // nothing lies closer than no distance at all
    const double r_sq = r * r;
    if (r < speed) {
        // Moved farther than the contact distance: walk the last frame's path
        // from where it was, in steps of r, up to but not including now.
        const double sx = x1 + speed * PlayCos(angle + PI);
        const double sy = y1 + speed * PlaySin(angle + PI);
        const double n = std::min(speed / r, MAX_PATH_STEPS);
        const double ux = PlayCos(angle), uy = PlaySin(angle);
        for (int k = 0; k < n; ++k) {
            const double px = sx + k * r * ux - x2;
            const double py = sy + k * r * uy - y2;
            if (px * px + py * py < r_sq) return true;
        }
    }
    const double dx = x1 - x2, dy = y1 - y2;
    return dx * dx + dy * dy < r_sq;
}

bool ShotHitsEnemy(int i, int j) {
    const PlayerShot& s = player_shot[i];
    const Enemy& e = enemy[j];
    if (s.frame == 0) return false;
    const double rs = ShotRadius(s.kind), re = EnemyRadius(e.kind);
    // A shot kind or enemy kind outside its table has no hit circle.
    if (rs < 0 || re < 0) return false;
    return SweptCircleHit(s.x, s.y, e.x, e.y, rs, re, s.speed, s.angle);
}

bool ShotHitsBoss(int i) {
    const PlayerShot& s = player_shot[i];
    if (s.frame == 0) return false;
    const double rs = ShotRadius(s.kind);
    if (rs < 0) return false;
    return SweptCircleHit(s.x, s.y, boss.x, boss.y, rs, BOSS_RADIUS, s.speed, s.angle);
}

bool BulletHitsPlayer(int g, int b) {
    return BulletTouchesShip(shot[g].bullet[b], 0.0);
}
bool BossBulletHitsPlayer(int b) {
    return BulletTouchesShip(boss_shot.bullet[b], 0.0);
}
bool BulletGrazesPlayer(int g, int b) {
    return BulletTouchesShip(shot[g].bullet[b], GRAZE_MARGIN);
}
bool BossBulletGrazesPlayer(int b) {
    return BulletTouchesShip(boss_shot.bullet[b], GRAZE_MARGIN);
}

bool LaserHitsPlayer() {
    for (const Laser& l : laser) {
        if (l.in_use > 0 && l.hit_ratio != 0 && LaserTouches(l, player.x, player.y)) return true;
    }
    return false;
}

void DamageEnemy(int j) {
    if (j < 0 || j >= ENEMY_MAX) return;
    se_request[SE_HIT] = 1;
    Enemy& e = enemy[j];
    // Defeated only once the hit points fall below 0; an enemy at exactly 0 flies on.
    if (e.hp >= 0) return;
    player.score = SaturatingAdd(player.score, e.hp_max / 2);
    e.in_use = 0;
    se_request[SE_ENEMY_DOWN] = 1;
    AddDefeatMarker(j);
    DropItems(ENEMY_DROP_COUNT, e.x, e.y, e.drop);
    // Only the first group of this owner stops firing.
    for (int g = 0; g < shot_high_water; ++g) {
        if (shot[g].status != SHOT_FREE && shot[g].owner == j) {
            shot[g].status = SHOT_OWNER_GONE;
            break;
        }
    }
}

void CheckShotHits() {
    const bool boss_open = boss.active == 1 && boss.state == BOSS_ATTACKING;
    for (int i = 0; i < PLAYER_SHOT_MAX; ++i) {
        PlayerShot& s = player_shot[i];
        if (s.in_use <= 0) continue;
        for (int j = 0; j < ENEMY_MAX; ++j) {
            if (enemy[j].in_use <= 0 || !ShotHitsEnemy(i, j)) continue;
            enemy[j].hp = SaturatingAdd(enemy[j].hp, -static_cast<long long>(s.damage));
            s.in_use = 0;
            DamageEnemy(j);
            break;
        }
        // Also for a shot that has just struck an enemy: one shot can hurt both.
        if (boss_open && ShotHitsBoss(i)) {
            boss.hp = SaturatingAdd(boss.hp, -static_cast<long long>(s.damage));
            player.score =
                SaturatingAdd(player.score, static_cast<long long>(s.damage) * player.lives / 10);
            s.in_use = 0;
        }
    }
}

void CheckPlayerHits() {
    if (ShipCanBeStruck() && LaserHitsPlayer()) {
        player.state = PLAYER_HIT;
        player.frame = 0;
        se_request[SE_PLAYER_DOWN] = 1;
    }
    for (int g = 0; g < shot_high_water; ++g) {
        Shot& s = shot[g];
        if (s.status <= 0) continue;
        for (int b = 0; b < s.bullet_end; ++b) {
            if (s.bullet[b].in_use != 1) continue;
            TestBullet<GroupBulletHits, GroupBulletGrazes>(s.bullet[b], g, b, BULLET_POWER_LOSS);
        }
    }
    if (boss_shot.in_use > 0) {
        for (int b = 0; b < BOSS_BULLET_MAX; ++b) {
            if (boss_shot.bullet[b].in_use != 1) continue;
            TestBullet<BossBulletHits, BossBulletGrazes>(boss_shot.bullet[b], 0, b,
                                                         BOSS_BULLET_POWER_LOSS);
        }
    }
}
