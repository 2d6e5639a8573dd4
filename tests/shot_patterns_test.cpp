// The enemy shot patterns: when they fire, how many, which angles and speeds.
#include "enemy/shot_patterns.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/sound.h"
#include "core/game_state.h"
#include "core/random_spread.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "player/player.h"
#include "test_world.h"

namespace {

constexpr double kOwnerX = 192, kOwnerY = 100;
// The ship stands straight below the owner (atan2 gives the exact half turn,
// not the game's PI / 2).
const double kAim = std::atan2(300.0, 0.0);
constexpr double kDegree = PI / 180;

class ShotPatternsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ShipAt(kOwnerX, 400);
    }
    // Starts pattern p for enemy 0 at (192, 100) with bullets of the given kind and colour.
    void Start(int p, int kind = 4, int colour = 3) {
        ClearShotPool();
        Enemy& o = PlaceEnemy(0, kOwnerX, kOwnerY, 100);
        o.shot_pattern = p;
        o.bullet_kind = kind;
        o.bullet_colour = colour;
        StartShot(0);
        ASSERT_EQ(shot[0].status, SHOT_ACTIVE);
    }
    // One frame of the group; answers the bullets fired in it (moved once, frame 1).
    std::vector<Bullet> Step() {
        se_request[SE_ENEMY_SHOT] = 0;
        UpdateShots();
        std::vector<Bullet> fired;
        for (int b = 0; b < shot[0].bullet_end; ++b) {
            const Bullet& bullet = shot[0].bullet[b];
            if (bullet.in_use == 1 && bullet.frame == 1) fired.push_back(bullet);
        }
        EXPECT_EQ(se_request[SE_ENEMY_SHOT], fired.empty() ? 0 : 1);
        return fired;
    }
};

struct VolleyCase {
    int pattern;
    int first, every, last;  // volley frames: first, first + every, ... up to last
    int per_volley;
    int run;  // frames to run
};

TEST_F(ShotPatternsTest, VolleyFramesAndCounts) {
    const VolleyCase table[] = {
        {0, 0, 1, 0, 1, 60},     {1, 0, 10, 90, 1, 130},   {2, 0, 10, 90, 1, 130},
        {3, 0, 10, 90, 1, 130},  {4, 0, 20, 100, 20, 150}, {5, 0, 2, 118, 1, 150},
        {6, 0, 2, 118, 1, 150},  {7, 0, 20, 100, 3, 150},  {8, 0, 20, 100, 7, 150},
        {9, 0, 20, 100, 4, 150}, {10, 0, 20, 100, 2, 150}, {11, 0, 90, 1170, 60, 1300},
        {12, 0, 1, -1, 0, 60},   {17, 0, 1, -1, 0, 60},    {18, 0, 1, -1, 0, 60},
        {29, 0, 1, -1, 0, 60},
    };
    for (const VolleyCase& c : table) {
        SCOPED_TRACE(c.pattern);
        Start(c.pattern);
        for (int f = 0; f < c.run; ++f) {
            const bool volley = f >= c.first && f <= c.last && (f - c.first) % c.every == 0;
            const size_t fired = Step().size();
            ASSERT_EQ(fired, volley ? static_cast<size_t>(c.per_volley) : 0u) << "frame " << f;
        }
    }
}

TEST_F(ShotPatternsTest, AimedPatternsFollowTheShipOrKeepTheFirstLine) {
    // 0: one shot at the ship, speed 3, from the owner.
    Start(0);
    std::vector<Bullet> v = Step();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_DOUBLE_EQ(v[0].angle, kAim);
    EXPECT_DOUBLE_EQ(v[0].speed, 3);
    EXPECT_EQ(v[0].kind, 4);
    EXPECT_EQ(v[0].colour, 3);
    EXPECT_EQ(v[0].grazable, 1);
    EXPECT_NEAR(v[0].y, kOwnerY + 3, 1e-12);

    // 1 aims anew; 2 keeps the line of f = 0; 3 speeds up by 0.5 a shot.
    for (int p : {1, 2, 3}) {
        SCOPED_TRACE(p);
        player.x = kOwnerX;
        Start(p);
        for (int f = 0; f <= 90; ++f) {
            player.x = kOwnerX + f;  // the ship slides right
            v = Step();
            if (f % 10 != 0) continue;
            ASSERT_EQ(v.size(), 1u);
            const double aim_now = std::atan2(400 - kOwnerY, player.x - kOwnerX);
            EXPECT_DOUBLE_EQ(v[0].angle, p == 2 ? kAim : aim_now);
            EXPECT_DOUBLE_EQ(v[0].speed, p == 3 ? 1.0 + f * 0.05 : 3.0);
        }
    }
}

struct FanCase {
    int pattern;
    int count;
    double start, step, speed;
    double jitter;  // largest allowed offset from the exact angle
};

TEST_F(ShotPatternsTest, FansAndRingsAreCentredOnTheShip) {
    const FanCase table[] = {
        {4, 20, 0.0, PI / 10, 4, 0.0},
        {7, 3, -0.15 * PI, 0.15 * PI, 4, kDegree},
        {8, 7, -0.35 * PI, 7 * PI / 60, 3, kDegree},
        {9, 4, -0.2 * PI, 2 * PI / 15, 3, kDegree},
        {10, 2, -PI / 10, 0.2 * PI, 3, kDegree},
    };
    for (const FanCase& c : table) {
        SCOPED_TRACE(c.pattern);
        Start(c.pattern);
        const std::vector<Bullet> v = Step();
        ASSERT_EQ(v.size(), static_cast<size_t>(c.count));
        bool any_jitter = false;
        for (int i = 0; i < c.count; ++i) {
            const double exact = kAim + c.start + i * c.step;
            EXPECT_NEAR(v[i].angle, exact, c.jitter + 1e-12) << i;
            any_jitter |= v[i].angle != exact;
            EXPECT_DOUBLE_EQ(v[i].speed, c.speed);
        }
        EXPECT_EQ(any_jitter, c.jitter > 0);
    }
    // The ring's bullet 0 lies exactly on the line to the ship.
    Start(4);
    EXPECT_DOUBLE_EQ(Step()[0].angle, kAim);
}

TEST_F(ShotPatternsTest, SpraysScatterAroundTheAimAndPatternSixBrakes) {
    Start(5);
    for (int f = 0; f < 120; ++f) {
        for (const Bullet& b : Step()) {
            EXPECT_LE(std::fabs(b.angle - kAim), PI / 4 + 1e-12);
            EXPECT_GE(b.speed, 1.5 - 1e-12);
            EXPECT_LE(b.speed, 4.5 + 1e-12);
        }
    }
    Start(6);
    std::vector<Bullet> first = Step();
    ASSERT_EQ(first.size(), 1u);
    // Fired at 2 ... 6 and braked once before its first move.
    EXPECT_GE(first[0].speed, 2 - 0.04 - 1e-12);
    EXPECT_LE(first[0].speed, 6 - 0.04 + 1e-12);
    // The brake goes on after the last volley and with the owner gone.
    for (int f = 1; f < 130; ++f) Step();
    enemy[0].in_use = 0;
    for (int f = 0; f < 100; ++f) UpdateShots();
    int live = 0;
    for (const Bullet& b : shot[0].bullet) {
        if (b.in_use != 1) continue;
        ++live;
        EXPECT_LE(b.speed, 1.5);
        EXPECT_GT(b.speed, 1.46 - 1e-12);
    }
    EXPECT_GT(live, 0);
}

TEST_F(ShotPatternsTest, CurlingRingsTwinThenPartThroughEightyNineDegrees) {
    Start(11, 4, 3);
    const std::vector<Bullet> v = Step();
    ASSERT_EQ(v.size(), 60u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_DOUBLE_EQ(v[i].angle, v[30 + i].angle);  // the rings coincide
        EXPECT_NEAR(v[i].angle - v[0].angle, i * PI / 15, 1e-9);
        EXPECT_EQ(v[i].colour, 3);
        EXPECT_EQ(v[i].state, 0);
        EXPECT_EQ(v[30 + i].colour, 4);
        EXPECT_EQ(v[30 + i].state, 1);
        EXPECT_DOUBLE_EQ(v[i].speed, 2);
    }
    EXPECT_GE(v[0].angle, -PI);
    EXPECT_LE(v[0].angle, PI);
    // The owner is shot down: no second volley, but the curl goes on. Bullet
    // frames 31 to 119 turn, so after update 119 each has turned 89 degrees.
    enemy[0].in_use = 0;
    for (int f = 1; f <= 119; ++f) UpdateShots();
    int live = 0;
    for (int b = 0; b < shot[0].bullet_end; ++b) {
        const Bullet& bullet = shot[0].bullet[b];
        if (bullet.in_use != 1) continue;
        ASSERT_LT(b, 60);  // nothing beyond the first volley
        ++live;
        const double turn = bullet.state == 0 ? 89 * kDegree : -89 * kDegree;
        EXPECT_NEAR(bullet.angle, v[b].angle + turn, 1e-9) << b;
    }
    EXPECT_GE(live, 10);
    for (int f = 0; f < 10; ++f) UpdateShots();  // then they fly straight
    for (int b = 0; b < 60; ++b) {
        const Bullet& bullet = shot[0].bullet[b];
        if (bullet.in_use != 1) continue;
        const double turn = bullet.state == 0 ? 89 * kDegree : -89 * kDegree;
        EXPECT_NEAR(bullet.angle, v[b].angle + turn, 1e-9) << b;
    }
}

TEST_F(ShotPatternsTest, CurlTimingOnOneBullet) {
    Start(11, 4, 3);
    Step();
    const Bullet& b0 = shot[0].bullet[0];
    const Bullet& b1 = shot[0].bullet[30];
    const double base = b0.angle;
    // Updates 1-30 fly straight: the curl starts when the bullet's frame is 31.
    for (int f = 1; f <= 30; ++f) UpdateShots();
    EXPECT_DOUBLE_EQ(b0.angle, base);
    UpdateShots();
    EXPECT_NEAR(b0.angle, base + kDegree, 1e-12);
    EXPECT_NEAR(b1.angle, base - kDegree, 1e-12);
}

TEST_F(ShotPatternsTest, FullGroupFillsWhatIsFreeRingZeroFirst) {
    Start(11, 4, 3);
    for (int b = 0; b < SHOT_BULLET_MAX - 40; ++b) {
        ASSERT_EQ(FindFreeBullet(0), b);
        Bullet& bullet = shot[0].bullet[b];
        bullet.in_use = 1;
        bullet.frame = 50;  // old bullets, standing still
        bullet.x = 100;
        bullet.y = 100;
    }
    const std::vector<Bullet> v = Step();
    ASSERT_EQ(v.size(), 40u);
    int ring0 = 0;
    for (const Bullet& b : v) ring0 += b.state == 0;
    EXPECT_EQ(ring0, 30);
}

TEST_F(ShotPatternsTest, BulletsWithoutAPictureAreNeverFired) {
    struct Case {
        int pattern, kind, colour;
        size_t fired;
    } cases[] = {
        {4, 12, 0, 0},  // kind outside the table
        {4, -1, 0, 0},
        {4, 0, 5, 0},  // kind 0 has 5 colours
        {4, 1, -1, 0},
        {4, 0, 4, 20},   // its last colour is fine
        {11, 5, 2, 30},  // kind 5 has 3 colours: ring 1 (colour 3) is left out
        {11, 5, 1, 60},
        // From an edited schedule: ring 1's colour step must not wrap round.
        {11, 5, INT_MAX, 0},
        {11, 5, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " colour " << c.colour);
        Start(c.pattern, c.kind, c.colour);
        EXPECT_EQ(Step().size(), c.fired);
    }
}

TEST_F(ShotPatternsTest, RandomSpreadStaysInsideItsRange) {
    double low = 1, high = -1;
    for (int k = 0; k < 20000; ++k) {
        const double v = RandomSpread(0.5);
        ASSERT_GE(v, -0.5);
        ASSERT_LE(v, 0.5);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, -0.49);
    EXPECT_GT(high, 0.49);
}

}  // namespace
