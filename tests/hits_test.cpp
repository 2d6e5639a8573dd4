// Every contact: the swept circle test, shots against enemies and the boss,
// bullets and lasers against the ship, grazing and its extra ships.
#include "player/hits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "core/game_state.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/sprite_effects.h"
#include "player/bomb.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "test_world.h"

namespace {

constexpr double kShipX = 192, kShipY = 300;

class HitsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ShipAt(kShipX, kShipY);
    }
    // A fresh world again, for the next case of a table.
    static void Reset() {
        NewWorld();
        ShipAt(kShipX, kShipY);
    }
    // A player shot that has moved once, flying up at 20.
    PlayerShot& Shot(int i, double x, double y) {
        PlayerShot& s = player_shot[i];
        s = PlayerShot{};
        s.in_use = 1;
        s.damage = PLAYER_SHOT_DAMAGE;
        s.frame = 1;
        s.x = x;
        s.y = y;
        s.angle = PLAYER_SHOT_ANGLE;
        s.speed = PLAYER_SHOT_SPEED;
        return s;
    }
    Enemy& Target(int j, double x, double y, int hp, int kind = 0) {
        Enemy& e = PlaceEnemy(j, x, y, hp);
        e.kind = kind;
        return e;
    }
    // A group of enemy j with one bullet at (x, y) that has moved once, not moving now.
    Bullet& GroupBullet(int j, double x, double y, int kind = 1) {
        if (enemy[j].in_use == 0) Target(j, 0, 0, 100).shot_pattern = 12;
        if (shot[0].status == SHOT_FREE) StartShot(j);
        return PlaceBullet(0, FindFreeBullet(0), x, y, kind);
    }
};

struct SweepCase {
    const char* name;
    double x1, y1, x2, y2, r1, r2, speed, angle;
    bool hit;
};

TEST(SweptCircleHit, ContactCases) {
    const SweepCase table[] = {
        {"overlapping", 0, 0, 3, 0, 2, 2, 0, 0, true},
        {"exactly at the contact distance", 0, 0, 4, 0, 2, 2, 0, 0, false},
        {"just inside", 0, 0, 3.999, 0, 2, 2, 0, 0, true},
        // Speed 3 with R 4: only where it is now counts, not where it came from.
        {"slow: passed through but away now", 4.5, 0, 0, 0, 2, 2, 3, 0, false},
        {"slow: touching now", 3.5, 0, 0, 0, 2, 2, 3, 0, true},
        // Speed 10 with R 4: points 10, 6 and 2 pixels back are tested too.
        {"fast: jumped over the target", 11, 0, 0, 0, 2, 2, 10, 0, true},
        {"fast: target at the point 10 back", 0, 0, -10, 0, 2, 2, 10, 0, true},
        {"fast: target 4 beyond the point 10 back", 0, 0, -14, 0, 2, 2, 10, 0, false},
        {"fast: target between two tested points", 0, 0, -8, 1.9, 2, 2, 10, 0, true},
        // k = 3 would test the point 2 pixels ahead of... nothing: 3 is not below 2.5.
        {"fast: no fourth point", 0, 0, 5.5, 0, 2, 2, 10, 0, false},
        {"fast: path going down", 0, 20, 0, 12, 2, 2, 10, PI / 2, true},
        {"zero radius never touches", 0, 0, 0, 0, 0, 0, 5, 0, false},
        // Player shots: speed 20, R 22, never the stepped path.
        {"shot just behind the enemy", 0, 0, 0, 22.5, 6, 16, 20, -PI / 2, false},
    };
    for (const SweepCase& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SweptCircleHit(c.x1, c.y1, c.x2, c.y2, c.r1, c.r2, c.speed, c.angle), c.hit);
    }
    // A broken speed must still answer, and answer sensibly.
    EXPECT_TRUE(SweptCircleHit(1e12, 0, 5, 0, 2, 2, 1e12, 0));
    EXPECT_FALSE(SweptCircleHit(1e12, 0, 5, 50, 2, 2, 1e12, 0));
}

TEST_F(HitsTest, BulletHitAndGrazeBoundaries) {
    // Kind 1 has radius 4: a hit below 6 from the ship's centre, a graze below 14.
    struct Case {
        double distance;
        bool hit, graze;
    } cases[] = {{5.9, true, true}, {6.0, false, true}, {13.9, false, true}, {14.0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Bullet& b = GroupBullet(0, kShipX + c.distance, kShipY);
        EXPECT_EQ(BulletHitsPlayer(0, 0), c.hit);
        EXPECT_EQ(BulletGrazesPlayer(0, 0), c.graze);
        Bullet& bb = PlaceBossBullet(0, kShipX, kShipY + c.distance);
        EXPECT_EQ(BossBulletHitsPlayer(0), c.hit);
        EXPECT_EQ(BossBulletGrazesPlayer(0), c.graze);
        // Fired this frame, before its first move: touches nothing.
        b.frame = 0;
        bb.frame = 0;
        EXPECT_FALSE(BulletHitsPlayer(0, 0) || BulletGrazesPlayer(0, 0));
        EXPECT_FALSE(BossBulletHitsPlayer(0) || BossBulletGrazesPlayer(0));
        b.in_use = 0;
    }
    // The boss's hidden bullet has radius 0; a kind outside the table too.
    for (int kind : {static_cast<int>(BULLET_HIDDEN), 12, 99}) {
        SCOPED_TRACE(kind);
        PlaceBossBullet(0, kShipX + 1.9, kShipY, kind);
        EXPECT_TRUE(BossBulletHitsPlayer(0));
        PlaceBossBullet(0, kShipX + 9.9, kShipY, kind);
        EXPECT_FALSE(BossBulletHitsPlayer(0));
        EXPECT_TRUE(BossBulletGrazesPlayer(0));
        PlaceBossBullet(0, kShipX + 10, kShipY, kind);
        EXPECT_FALSE(BossBulletGrazesPlayer(0));
    }
}

TEST_F(HitsTest, ShotsDamageEnemiesAndDefeatBelowZero) {
    Target(2, 100, 100, 23).drop[0] = ITEM_POINT;
    enemy[2].drop[1] = ITEM_GAUGE;
    Shot(0, 100, 110);
    CheckShotHits();
    EXPECT_EQ(player_shot[0].in_use, 0);
    EXPECT_EQ(enemy[2].hp, 0);
    EXPECT_EQ(enemy[2].in_use, 1);  // 0 hit points still flies
    EXPECT_EQ(se_request[SE_HIT], 1);
    EXPECT_EQ(se_request[SE_ENEMY_DOWN], 0);
    se_request[SE_HIT] = 0;
    Shot(5, 100, 105);
    CheckShotHits();
    EXPECT_EQ(enemy[2].in_use, 0);
    EXPECT_EQ(player.score, 11);  // hp_max 23 / 2
    EXPECT_EQ(se_request[SE_HIT], 1);
    EXPECT_EQ(se_request[SE_ENEMY_DOWN], 1);
    EXPECT_EQ(defeat_marker[0].in_use, 1);
    EXPECT_DOUBLE_EQ(defeat_marker[0].x, 100);
    // Its two drops, the first exactly where it fell.
    EXPECT_EQ(item[0].in_use, 1);
    EXPECT_EQ(item[0].kind, ITEM_POINT);
    EXPECT_DOUBLE_EQ(item[0].x, 100);
    EXPECT_DOUBLE_EQ(item[0].y, 100);
    EXPECT_EQ(item[1].kind, ITEM_GAUGE);
    EXPECT_EQ(item[2].in_use, 0);
}

TEST_F(HitsTest, DefeatScoreIsHalfTheStartingHitPoints) {
    struct Case {
        int hp_max, score;
    } cases[] = {{7, 3}, {1, 0}, {400, 200}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp_max);
        player.score = 0;
        Target(0, 100, 100, c.hp_max);
        enemy[0].hp = -1;
        DamageEnemy(0);
        EXPECT_EQ(player.score, c.score);
        EXPECT_EQ(enemy[0].in_use, 0);
    }
}

// Hit points at the int limits come from an edited schedule file: damage and
// score stop at the limits instead of wrapping round.
TEST_F(HitsTest, HitPointsAndScoreAtTheIntLimitsDoNotWrap) {
    struct Case {
        int hp, score_before;
        int hp_after, score_after;
        bool defeated;
    } cases[] = {
        {INT_MIN + 5, 0, INT_MIN, (INT_MIN + 5) / 2, true},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, true},
        {INT_MAX, 0, INT_MAX - PLAYER_SHOT_DAMAGE, 0, false},
        {5, INT_MAX - 1, 5 - PLAYER_SHOT_DAMAGE, INT_MAX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        player.score = c.score_before;
        Target(0, 100, 100, c.hp);
        Shot(0, 100, 110);
        CheckShotHits();
        EXPECT_EQ(enemy[0].in_use, c.defeated ? 0 : 1);
        EXPECT_EQ(enemy[0].hp, c.hp_after);
        EXPECT_EQ(player.score, c.score_after);
    }
}

TEST_F(HitsTest, AShotStrikesOneEnemyAndThenTheBoss) {
    Target(3, 100, 100, 500);
    Target(4, 100, 100, 500);
    boss.active = 1;
    boss.state = BOSS_ATTACKING;
    boss.hp = 1000;
    boss.x = 100;
    boss.y = 90;
    Shot(0, 100, 110);
    CheckShotHits();
    EXPECT_EQ(enemy[3].hp, 477);
    EXPECT_EQ(enemy[4].hp, 500);
    EXPECT_EQ(boss.hp, 977);
    EXPECT_EQ(player.score, 6);  // 23 * 3 lives / 10
}

TEST_F(HitsTest, BossTakesShotsOnlyWhileItsPatternRuns) {
    boss.active = 1;
    boss.hp = 1000;
    boss.x = 100;
    boss.y = 100;
    boss.state = BOSS_WAITING;
    Shot(0, 100, 110);
    CheckShotHits();
    EXPECT_EQ(boss.hp, 1000);
    EXPECT_EQ(player_shot[0].in_use, 1);
    boss.state = BOSS_ATTACKING;
    player.lives = 5;
    CheckShotHits();
    EXPECT_EQ(boss.hp, 977);
    EXPECT_EQ(player.score, 11);  // 23 * 5 / 10
    EXPECT_EQ(player_shot[0].in_use, 0);
    EXPECT_EQ(se_request[SE_HIT], 0);  // the boss makes no hit sound
}

TEST_F(HitsTest, ShotsThatTouchNothingOrCannotYet) {
    Target(0, 100, 100, 50);
    Shot(0, 100, 110).frame = 0;  // fired this frame
    Target(1, 300, 100, 50, 7);   // an enemy kind without a hit circle
    Shot(1, 300, 100);
    Shot(2, 200, 200);  // far from everything
    CheckShotHits();
    EXPECT_EQ(enemy[0].hp, 50);
    EXPECT_EQ(enemy[1].hp, 50);
    EXPECT_EQ(player_shot[0].in_use, 1);
    EXPECT_EQ(player_shot[1].in_use, 1);
    EXPECT_EQ(player_shot[2].in_use, 1);
    // Bigger enemies are hit from farther away.
    Target(0, 100, 100, 50, 3);  // radius 50
    Shot(0, 100, 155);
    CheckShotHits();
    EXPECT_EQ(enemy[0].hp, 27);
}

TEST_F(HitsTest, DefeatStopsOnlyTheOwnersFirstGroup) {
    Target(1, 100, 100, 10).shot_pattern = 1;
    Target(0, 300, 300, 10).shot_pattern = 1;
    StartShot(0);  // group 0: someone else's
    StartShot(1);  // group 1
    StartShot(1);  // group 2
    enemy[1].hp = -5;
    DamageEnemy(1);
    EXPECT_EQ(shot[0].status, SHOT_ACTIVE);
    EXPECT_EQ(shot[1].status, SHOT_OWNER_GONE);
    EXPECT_EQ(shot[2].status, SHOT_ACTIVE);
}

struct StrikeCase {
    const char* name;
    bool boss_bullet;
    int state, invincible, power;
    int power_after, state_after;
    bool used_up, grazed;
};

TEST_F(HitsTest, BulletsStrikeTheShip) {
    const StrikeCase table[] = {
        {"enemy bullet", false, PLAYER_ALIVE, 0, 250, 0, PLAYER_HIT, true, false},
        {"boss bullet", true, PLAYER_ALIVE, 0, 250, 50, PLAYER_HIT, true, false},
        {"invincible", false, PLAYER_ALIVE, 12, 250, 250, PLAYER_ALIVE, true, false},
        {"already struck", false, PLAYER_HIT, 0, 250, 250, PLAYER_HIT, true, false},
        // The frame a life is taken: used up without harm, and grazes still count.
        {"re-entering", false, PLAYER_RESPAWN, 0, 250, 250, PLAYER_RESPAWN, true, true},
    };
    for (const StrikeCase& c : table) {
        SCOPED_TRACE(c.name);
        Reset();
        player.state = c.state;
        player.invincible = c.invincible;
        player.power = c.power;
        player.frame = 9;
        Bullet& b = c.boss_bullet ? PlaceBossBullet(0, kShipX + 1, kShipY)
                                  : GroupBullet(0, kShipX + 1, kShipY);
        CheckPlayerHits();
        EXPECT_EQ(player.power, c.power_after);
        EXPECT_EQ(player.state, c.state_after);
        EXPECT_EQ(b.in_use == 0, c.used_up);
        EXPECT_EQ(player.graze, c.grazed ? 1 : 0);
        const bool struck = c.state_after == PLAYER_HIT && c.state != PLAYER_HIT;
        EXPECT_EQ(se_request[SE_PLAYER_DOWN], struck ? 1 : 0);
        if (struck) {
            EXPECT_EQ(player.frame, 0);
        }
    }
}

TEST_F(HitsTest, GrazingScoresOncePerBulletAndGivesShipsEveryFiveHundred) {
    struct Case {
        int graze_before, lives;
        int lives_after;
        bool extend;
    } cases[] = {{0, 3, 3, false},   {499, 3, 4, true}, {499, 6, 7, true},
                 {499, 7, 7, false}, {999, 2, 3, true}, {500, 3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.graze_before << " grazes, lives " << c.lives);
        ClearShotPool();
        std::memset(se_request, 0, sizeof se_request);
        player.graze = c.graze_before;
        player.lives = c.lives;
        player.score = 100;
        Bullet& b = GroupBullet(0, kShipX + 10, kShipY);
        CheckPlayerHits();
        EXPECT_EQ(player.graze, c.graze_before + 1);
        EXPECT_EQ(player.score, 110);
        EXPECT_EQ(player.lives, c.lives_after);
        EXPECT_EQ(se_request[SE_GRAZE], 1);
        EXPECT_EQ(se_request[SE_EXTEND], c.extend ? 1 : 0);
        EXPECT_EQ(b.grazable, 0);
        EXPECT_EQ(b.in_use, 1);
        CheckPlayerHits();  // the same bullet never grazes twice
        EXPECT_EQ(player.graze, c.graze_before + 1);
    }
}

TEST_F(HitsTest, NoGrazeWhileInvincibleAndBossBulletsOnlyWhileTheirPoolIsOn) {
    player.invincible = 3;
    GroupBullet(0, kShipX + 10, kShipY);
    CheckPlayerHits();
    EXPECT_EQ(player.graze, 0);
    player.invincible = 0;
    PlaceBossBullet(7, kShipX + 1, kShipY);
    boss_shot.in_use = 0;
    CheckPlayerHits();
    EXPECT_EQ(player.state, PLAYER_ALIVE);
    EXPECT_EQ(boss_shot.bullet[7].in_use, 1);
}

TEST_F(HitsTest, BombStartErasesEveryBulletItLooksAt) {
    bomb_start = 1;
    Bullet& near = GroupBullet(0, kShipX + 1, kShipY);
    Bullet& far = GroupBullet(0, 10, 10);
    Bullet& boss_near = PlaceBossBullet(0, kShipX, kShipY + 1);
    CheckPlayerHits();
    EXPECT_EQ(near.in_use, 0);
    EXPECT_EQ(far.in_use, 0);
    EXPECT_EQ(boss_near.in_use, 0);
    EXPECT_EQ(player.state, PLAYER_ALIVE);
    EXPECT_EQ(player.graze, 0);
    bomb_start = 0;
}

// A laser from (sx, sy) at the given angle, its whole beam harmful, corners
// in the documented order: c1 - c0 turned clockwise on screen is c3 - c0.
void PlaceLaser(Laser& l, LaserPoint c0, LaserPoint c1, LaserPoint c2, LaserPoint c3) {
    l = Laser{};
    l.in_use = 1;
    l.hit_ratio = 1;
    l.hit_corner[0] = c0;
    l.hit_corner[1] = c1;
    l.hit_corner[2] = c2;
    l.hit_corner[3] = c3;
}

TEST_F(HitsTest, LaserCoreTouchesTheShipCentre) {
    struct Case {
        double x, y;
        bool hit;
    };
    // Beam to the right: core from (100, 190) to (300, 210).
    PlaceLaser(laser[5], {100, 210}, {100, 190}, {300, 190}, {300, 210});
    const Case right[] = {
        {200, 200, true},   {200, 211.9, true},   {200, 212, false}, {99, 200, true},
        {97.9, 200, false}, {301.4, 211.4, true}, {302, 212, false}, {50, 50, false},
    };
    for (const Case& c : right) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        player.x = c.x;
        player.y = c.y;
        EXPECT_EQ(LaserHitsPlayer(), c.hit);
    }
    // Beam down: core from (90, 200) to (110, 400).
    PlaceLaser(laser[5], {90, 200}, {110, 200}, {110, 400}, {90, 400});
    const Case down[] = {{100, 300, true}, {100, 199, true}, {100, 150, false}, {120, 300, false}};
    for (const Case& c : down) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        player.x = c.x;
        player.y = c.y;
        EXPECT_EQ(LaserHitsPlayer(), c.hit);
    }
    player.x = 100;
    player.y = 300;
    laser[5].hit_ratio = 0;  // the thin warning beam never hurts
    EXPECT_FALSE(LaserHitsPlayer());
    laser[5].hit_ratio = 0.5;
    laser[5].in_use = 0;
    EXPECT_FALSE(LaserHitsPlayer());
    // A collapsed beam (all corners on one point) hurts only at that point, and
    // a beam of width 0 only along its line: neither has an inside.
    PlaceLaser(laser[5], {100, 300}, {100, 300}, {100, 300}, {100, 300});
    EXPECT_TRUE(LaserHitsPlayer());
    player.x = 103;
    EXPECT_FALSE(LaserHitsPlayer());
    PlaceLaser(laser[5], {100, 200}, {100, 200}, {100, 400}, {100, 400});
    player.x = 101.5;
    EXPECT_TRUE(LaserHitsPlayer());
    player.x = 150;
    EXPECT_FALSE(LaserHitsPlayer());
    player.y = 20;
    EXPECT_FALSE(LaserHitsPlayer());
}

TEST_F(HitsTest, LaserStrikesWithoutPowerLoss) {
    PlaceLaser(laser[0], {90, 200}, {110, 200}, {110, 400}, {90, 400});
    player.x = 100;
    player.invincible = 1;
    CheckPlayerHits();
    EXPECT_EQ(player.state, PLAYER_ALIVE);
    player.invincible = 0;
    player.frame = 7;
    CheckPlayerHits();
    EXPECT_EQ(player.state, PLAYER_HIT);
    EXPECT_EQ(player.frame, 0);
    EXPECT_EQ(player.power, 300);
    EXPECT_EQ(se_request[SE_PLAYER_DOWN], 1);
}

}  // namespace
