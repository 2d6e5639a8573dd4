// Bullet groups: starting, motion, removal at the margins, the owner-gone
// lifecycle, and the pool's high-water mark.
#include "enemy/bullets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "audio/sound.h"
#include "enemy/enemies.h"
#include "enemy/shot_patterns.h"
#include "player/player.h"
#include "test_world.h"

namespace {

class BulletsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ShipAt(192, 400);
    }
    Enemy& Owner(int e, double x, double y, int shot_pattern) {
        Enemy& o = PlaceEnemy(e, x, y, 100);
        o.shot_pattern = shot_pattern;
        o.bullet_kind = 1;
        o.bullet_colour = 0;
        return o;
    }
    static int LiveBullets(int g) { return CountInUse(shot[g].bullet); }
    static bool GroupIsZero(int g) {
        static const Shot zero{};
        return std::memcmp(&shot[g], &zero, sizeof(Shot)) == 0;
    }
};

TEST_F(BulletsTest, GroupsAreTakenLowestFreeFirstAndStartClean) {
    Owner(3, 100, 100, 0);
    Owner(4, 100, 100, 1);
    StartShot(3);
    StartShot(4);
    EXPECT_EQ(shot_high_water, 2);
    EXPECT_EQ(shot[0].owner, 3);
    EXPECT_EQ(shot[1].owner, 4);
    EXPECT_EQ(shot[1].shot_pattern, 1);
    EXPECT_EQ(shot[1].status, SHOT_ACTIVE);
    // Group 0 is freed with stale bullets in it; the next start reuses and clears it.
    shot[0].bullet[5].x = 77;
    shot[0].bullet_end = 6;
    shot[0].status = SHOT_FREE;
    shot[0].base_angle = 1.5;
    StartShot(4);
    EXPECT_EQ(shot_high_water, 2);
    EXPECT_EQ(shot[0].owner, 4);
    EXPECT_DOUBLE_EQ(shot[0].bullet[5].x, 0);
    EXPECT_DOUBLE_EQ(shot[0].base_angle, 0);
    EXPECT_EQ(shot[0].frame, 0);
    EXPECT_EQ(FindFreeShot(), 2);
}

TEST_F(BulletsTest, StartShotRefusesPatternsOutsideTheTableAndAFullPool) {
    for (int pattern : {-1, SHOT_PATTERN_COUNT, 100000}) {
        SCOPED_TRACE(pattern);
        Owner(0, 100, 100, pattern);
        StartShot(0);
        EXPECT_EQ(shot_high_water, 0);
        EXPECT_EQ(shot[0].status, SHOT_FREE);
    }
    StartShot(-1);
    StartShot(ENEMY_MAX);
    EXPECT_EQ(shot_high_water, 0);

    for (int g = 0; g < SHOT_MAX; ++g) {
        shot[g].status = SHOT_ACTIVE;
        shot[g].owner = 7;
    }
    shot_high_water = SHOT_MAX;
    EXPECT_EQ(FindFreeShot(), -1);
    Owner(0, 100, 100, 0);
    StartShot(0);  // nothing to take: the enemy fires nothing
    for (int g = 0; g < SHOT_MAX; ++g) ASSERT_EQ(shot[g].owner, 7) << g;
}

struct MarginCase {
    const char* name;
    double x, y, angle;
    bool stays_after_one, stays_after_two;
};

TEST_F(BulletsTest, BulletsLeaveSixtyPixelsOutsideTheField) {
    const MarginCase cases[] = {
        {"right", 443, 100, 0.0, true, false},
        {"left", -59, 100, 3.1415926535898, true, false},
        {"bottom", 100, 507, 1.5707963267949, true, false},
        {"top", 100, -59, -1.5707963267949, true, false},
        {"inside", 100, 100, 0.0, true, true},
    };
    Owner(0, 0, 0, SHOT_PATTERN_FIRST_EMPTY);
    StartShot(0);
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int b = FindFreeBullet(0);
        ASSERT_GE(b, 0);
        Bullet& bullet = shot[0].bullet[b];
        bullet = Bullet{};
        bullet.in_use = 1;
        bullet.x = c.x;
        bullet.y = c.y;
        bullet.angle = c.angle;
        bullet.speed = 1;
        MoveShotBullets(0);
        EXPECT_EQ(bullet.in_use == 1, c.stays_after_one);
        EXPECT_EQ(bullet.frame, 1);
        MoveShotBullets(0);
        EXPECT_EQ(bullet.in_use == 1, c.stays_after_two);
        bullet.in_use = 0;
    }
}

TEST_F(BulletsTest, OwnerShotDownLeavesItsBulletsFlying) {
    Owner(0, 192, 100, 1);  // ten aimed shots, one every 10 frames
    StartShot(0);
    UpdateShots();
    UpdateShots();
    ASSERT_EQ(LiveBullets(0), 1);
    enemy[0].in_use = 0;  // shot down
    int frames = 0;
    while (shot[0].status != SHOT_FREE && frames < 1000) {
        UpdateShots();
        ++frames;
        if (shot[0].status != SHOT_FREE) {
            EXPECT_EQ(shot[0].status, SHOT_OWNER_GONE);
            EXPECT_LE(LiveBullets(0), 1);  // the volley at f = 10 never comes
        }
    }
    // At speed 3 from y 106 the bullet is exactly on the margin (508, stays)
    // after 134 more moves and gone after 135; the group goes with it.
    EXPECT_EQ(frames, 135);
    EXPECT_EQ(LiveBullets(0), 0);
}

TEST_F(BulletsTest, OwnerLeavingOnItsShotFrameStillFiresTheFirstVolley) {
    Enemy& e = Owner(0, 100, 467, 0);
    e.pattern = 5;  // down and left at 2 per frame: leaves on its first move
    e.shot_frame = 1;
    UpdateEnemies();
    ASSERT_EQ(e.in_use, 0);
    ASSERT_EQ(shot[0].status, SHOT_ACTIVE);
    UpdateShots();
    EXPECT_EQ(shot[0].status, SHOT_OWNER_GONE);
    ASSERT_EQ(LiveBullets(0), 1);
    // Fired from the last position, aimed at the ship, moved once.
    const Bullet& b = shot[0].bullet[0];
    const double aim = std::atan2(400 - 469.0, 192 - 99.0);
    EXPECT_NEAR(b.x, 99 + 3 * std::cos(aim), 1e-9);
    EXPECT_NEAR(b.y, 469 + 3 * std::sin(aim), 1e-9);
    while (shot[0].status != SHOT_FREE) UpdateShots();
    EXPECT_EQ(b.in_use, 0);
}

TEST_F(BulletsTest, EmptyAndUnusedPatternsFireNothingAndFreeWithTheirOwner) {
    for (int pattern : {12, 17, 18, 29}) {
        SCOPED_TRACE(pattern);
        ClearShotPool();
        Owner(0, 100, 100, pattern);
        StartShot(0);
        for (int k = 0; k < 50; ++k) UpdateShots();
        // An owner that lives keeps its group, bullets or not, and the clock runs.
        EXPECT_EQ(shot[0].status, SHOT_ACTIVE);
        EXPECT_EQ(shot[0].frame, 50);
        EXPECT_EQ(shot[0].bullet_end, 0);
        enemy[0].in_use = 0;
        UpdateShots();
        EXPECT_EQ(shot[0].status, SHOT_FREE);
    }
}

TEST_F(BulletsTest, GroupOfAReusedOwnerSlotWaitsUntilTheSlotIsFree) {
    Owner(0, 100, 100, 0);
    StartShot(0);
    enemy[0].in_use = 0;
    UpdateShots();  // fires (still active in the pattern), then learns the owner is gone
    ASSERT_EQ(shot[0].status, SHOT_OWNER_GONE);
    shot[0].bullet[0].in_use = 0;
    Owner(0, 50, 50, 1);  // a newer enemy takes the slot
    for (int k = 0; k < 30; ++k) UpdateShots();
    EXPECT_EQ(shot[0].status, SHOT_OWNER_GONE);
    EXPECT_EQ(LiveBullets(0), 0);  // pattern 0 does not fire again for the newcomer
    enemy[0].in_use = 0;
    UpdateShots();
    EXPECT_EQ(shot[0].status, SHOT_FREE);
}

TEST_F(BulletsTest, FindFreeBulletTakesTheLowestAndGivesUpWhenFull) {
    Owner(0, 100, 100, 12);
    StartShot(0);
    for (int b = 0; b < SHOT_BULLET_MAX; ++b) {
        ASSERT_EQ(FindFreeBullet(0), b);
        shot[0].bullet[b].in_use = 1;
    }
    EXPECT_EQ(FindFreeBullet(0), -1);
    shot[0].bullet[417].in_use = 0;
    EXPECT_EQ(FindFreeBullet(0), 417);
}

TEST_F(BulletsTest, ClearingTouchesOnlyUsedGroupsAndLeavesThemZero) {
    for (int e = 0; e < 5; ++e) {
        Owner(e, 100 + e, 100, 4);
        StartShot(e);
    }
    for (int k = 0; k < 30; ++k) UpdateShots();
    EXPECT_EQ(shot_high_water, 5);
    EXPECT_GT(LiveBullets(4), 0);
    // Group 5 lies above the mark: never used, so it is zero without clearing.
    ClearShotPool();
    EXPECT_EQ(shot_high_water, 0);
    for (int g = 0; g < 6; ++g) EXPECT_TRUE(GroupIsZero(g)) << g;
    // The pool is as good as new: a fresh start takes group 0 again.
    StartShot(0);
    EXPECT_EQ(shot[0].owner, 0);
    EXPECT_EQ(shot_high_water, 1);
}

TEST_F(BulletsTest, GroupWithAPatternOutsideTheTableIsSkippedWhole) {
    // Only reachable by writing the pool directly; UpdateShots must not call anything.
    Owner(0, 100, 100, 0);
    StartShot(0);
    shot[0].shot_pattern = 30;
    shot[0].bullet_end = 1;
    shot[0].bullet[0].in_use = 1;
    shot[0].bullet[0].speed = 5;
    UpdateShots();
    EXPECT_EQ(shot[0].frame, 0);
    EXPECT_DOUBLE_EQ(shot[0].bullet[0].x, 0);
}

}  // namespace
