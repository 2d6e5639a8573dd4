/*
 * Calls the six boss patterns directly, without UpdateBoss, and checks the bullets, lasers, sound
 * requests and counters they leave in global state. The patterns run on the clock boss_shot.frame,
 * which MoveBossBullets advances. A bare pattern call therefore shows bullets as created, before
 * any motion, and leaves the clock where it was. Run repeats pattern, bullet motion and laser
 * step. To carry on from a bare call, a test moves the bullets by hand first, or the same frame is
 * played twice. Several tests set the clock directly to reach a later part of a pattern.
 */
#include "boss/boss_patterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "audio/sound.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "player/hits.h"
#include "player/player.h"
#include "test_world.h"

namespace {

constexpr double kPi = 3.1415926535898;

class BossPatternsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The pattern counters outlive a new game.
        spray_count = floor_count = burst_count = rain_count = fan_count = laser_count = 0;
        boss.active = 1;
        boss.state = BOSS_ATTACKING;
        boss.x = 192.0;
        boss.y = 112.0;
        // MoveBossBullets takes one off this on each call, so it starts far above the few hundred
        // frames the longest test runs.
        boss.time_left = 100000;
        boss_shot.in_use = 1;
        ShipAt(192.0, 400.0);  // straight below: the aim is pi/2
    }
    // What UpdateBoss does in a pattern frame, repeated; lasers age as in a play frame.
    static void Run(BossPattern pattern, int frames) {
        // Sound requests are wiped before the pattern, so after Run they hold what the last frame
        // asked for. With the clock at t, Run(p, n) shows the pattern t to t + n - 1 and leaves
        // the clock at t + n, unless it wraps on the way.
        for (int i = 0; i < frames; ++i) {
            std::memset(se_request, 0, sizeof se_request);
            pattern();
            MoveBossBullets();
            UpdateLasers();
        }
    }
    // The bullets created on the latest frame (frame 1 after one motion step).
    static std::vector<Bullet> Newest() {
        // A bullet is created with frame 0 and the move after it makes that 1, so this fits after
        // Run and finds nothing new right after a bare pattern call. A pattern that restarts a
        // bullet's own count makes an old bullet read 1 as well, as phase 4 does at t = 20. The
        // result holds copies in slot order, which later frames do not change.
        std::vector<Bullet> out;
        for (const Bullet& b : boss_shot.bullet) {
            if (b.in_use > 0 && b.frame == 1) out.push_back(b);
        }
        return out;
    }
    static int Live() { return CountInUse(boss_shot.bullet); }
    static double Aim() { return std::atan2(player.y - boss.y, player.x - boss.x); }
};

TEST_F(BossPatternsTest, Phase0SpraysTurnARadianApartAndResetBetweenHalves) {
    boss_shot.frame = 0;
    BossPattern0();
    ASSERT_EQ(Live(), 13);
    EXPECT_EQ(se_request[SE_ENEMY_SHOT], 1);
    for (int c = 0; c < 13; ++c) {
        const Bullet& b = boss_shot.bullet[c];
        EXPECT_EQ(b.kind, 8);
        EXPECT_EQ(b.colour, 6);
        EXPECT_EQ(b.state, 1);
        EXPECT_EQ(b.speed, 3.0);
        EXPECT_EQ(b.grazable, 1);
        EXPECT_EQ(b.frame, 0);
        // Pool and counter both start empty, so slot c holds the bullet made when spray_count was
        // c. Neighbours are one radian apart.
        EXPECT_DOUBLE_EQ(b.angle, Aim() + c + 5.0);
    }
    EXPECT_EQ(spray_count, 13);
    // The bare call did not move the clock, so Run plays t = 0 a second time. The count starts
    // over at t = 0, which is why the total is 31 * 13 = 403 and not 32 * 13 = 416.
    Run(BossPattern0, 31);  // t = 0 .. 30
    EXPECT_EQ(spray_count, 13 + 30 * 13);
    // Emptying the bullets alone keeps the clock at 31 and lets slot c be bullet c of the new
    // half.
    std::memset(static_cast<void*>(&boss_shot.bullet), 0, sizeof boss_shot.bullet);
    std::memset(se_request, 0, sizeof se_request);
    BossPattern0();  // t = 31: the counter starts again and the spray turns the other way
    EXPECT_EQ(Live(), 13);
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(boss_shot.bullet[c].colour, 4);
        EXPECT_DOUBLE_EQ(boss_shot.bullet[c].angle, Aim() - c);
    }
    EXPECT_EQ(se_request[SE_ENEMY_SHOT], 0) << "31 is not a multiple of 3";
    MoveBossBullets();
    Run(BossPattern0, 29);  // t = 32 .. 60
    EXPECT_EQ(boss_shot.frame, 61);
    BossPattern0();  // t = 61
    // A count of 0 after the call shows that t = 61 resets the counter and adds no bullet to it.
    EXPECT_EQ(spray_count, 0);
}

TEST_F(BossPatternsTest, Phase0CountsOnlyBulletsThatFindASlot) {
    // The pool has 3000 slots, so 2995 taken ones leave room for 5 of the 13 bullets. The counter
    // must follow the bullets placed, not the attempts, since the angles are built from it.
    for (int i = 0; i < 2995; ++i) boss_shot.bullet[i].in_use = 1;
    BossPattern0();
    EXPECT_EQ(spray_count, 5);
    EXPECT_EQ(FindFreeBossBullet(), -1);
}

TEST_F(BossPatternsTest, Phase1HiddenBulletsTwinStreamsAndTheRisingFloor) {
    floor_count = 20;  // carried over from an earlier fight
    BossPattern1();
    ASSERT_EQ(Live(), 4);
    const Bullet& hidden = boss_shot.bullet[0];
    EXPECT_EQ(hidden.kind, -1);
    EXPECT_EQ(hidden.colour, 3);
    EXPECT_EQ(hidden.state, 2);
    EXPECT_EQ(hidden.speed, 1.0);
    EXPECT_DOUBLE_EQ(hidden.angle, Aim());
    const Bullet& left = boss_shot.bullet[1];
    const Bullet& right = boss_shot.bullet[2];
    // The two sources are not mirror images about the boss at x = 192: one is 116 to the left, the
    // other 112 to the right.
    EXPECT_EQ(left.x, 76.0);
    EXPECT_EQ(left.y, 82.0);
    EXPECT_EQ(left.colour, 0);
    EXPECT_EQ(right.x, 304.0);
    EXPECT_EQ(right.colour, 5);
    for (const Bullet* b : {&left, &right}) {
        EXPECT_EQ(b->kind, 2);
        EXPECT_EQ(b->state, 0);
        EXPECT_EQ(b->speed, 3.0);
    }
    const Bullet& floor = boss_shot.bullet[3];
    EXPECT_EQ(floor.kind, 11);
    // This pattern does not reset its counter at t = 0, so the count of 20 shows in the bullet:
    // the colour is 20 % 7 = 6 and x is 400 % 384 = 16, both already wrapped.
    EXPECT_EQ(floor.colour, 20 % 7);
    EXPECT_EQ(floor.state, 1);
    EXPECT_EQ(floor.x, 400 % 384);
    EXPECT_EQ(floor.y, 448.0);
    // y grows downward and -pi/2 is about -1.571, so this points up and very slightly left. It has
    // no effect while the speed is 0; the bullet waits on the bottom edge.
    EXPECT_EQ(floor.angle, -1.58);
    EXPECT_EQ(floor.speed, 0.0);
    EXPECT_EQ(floor_count, 21);
    EXPECT_EQ(se_request[SE_ENEMY_SHOT], 1);

    MoveBossBullets();
    Run(BossPattern1, 59);  // through t = 59
    EXPECT_EQ(boss_shot.bullet[0].kind, -1) << "hidden for its first 60 frames";
    Run(BossPattern1, 1);  // t = 60
    EXPECT_EQ(boss_shot.bullet[0].kind, 3);
    // The frame t = 0 filled slots 0 to 3, so the first bullet of t = 1 lands in slot 4. It is one
    // frame younger than slot 0.
    const Bullet& t1 = boss_shot.bullet[4];  // the hidden bullet of t = 1
    EXPECT_EQ(t1.colour, 4);
    Run(BossPattern1, 170);  // through t = 230 (the clock wraps at 100)
    EXPECT_EQ(boss_shot.bullet[3].speed, 0.0);
    Run(BossPattern1, 1);
    EXPECT_EQ(boss_shot.bullet[3].speed, 0.7) << "the floor rises after 230 frames";
    // The 231 frames after t = 0 add 23 floor bullets, about one in ten frames, and the wrap of
    // the clock does not upset that rhythm.
    EXPECT_EQ(floor_count, 21 + 23);
}

TEST_F(BossPatternsTest, Phase2RingsFreezeThenLeaveTogether) {
    boss.x = 200.0;
    BossPattern2();  // t = 0: looks toward its side and glides off
    EXPECT_EQ(boss.image, 1);
    EXPECT_EQ(boss.moving, 1);
    EXPECT_EQ(Live(), 0);
    MoveBossBullets();
    // The glide is called off by hand, so the frames that follow run with the boss at rest.
    boss.moving = 0;
    Run(BossPattern2, 10);  // t = 1 .. 10
    EXPECT_EQ(Live(), 0);
    Run(BossPattern2, 1);  // t = 11: three strays
    std::vector<Bullet> strays = Newest();
    ASSERT_EQ(strays.size(), 3u);
    for (const Bullet& b : strays) {
        EXPECT_EQ(b.kind, 8);
        EXPECT_EQ(b.colour, 3);
        EXPECT_EQ(b.state, 2);
        EXPECT_EQ(b.speed, 1.0);
        EXPECT_EQ(b.angle, std::round(b.angle)) << "whole radians";
        EXPECT_GE(b.angle, -180);
        EXPECT_LE(b.angle, 180);
    }
    Run(BossPattern2, 30);  // through t = 41: the first ring
    std::vector<Bullet> ring = Newest();
    ASSERT_EQ(ring.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        const Bullet& b = ring[k];
        EXPECT_EQ(b.kind, 4);
        EXPECT_EQ(b.colour, 0);
        EXPECT_EQ(b.state, 0);
        EXPECT_EQ(b.speed, 3.0);
        // Back out the spread: the angle was spread + c + 33 k before one move.
        const double spread = b.angle - (41 * 0.8975979010256572 + 33.0 * k);
        // Here k is burst_count when the bullet was made, which holds because the strays at t = 11
        // are not counted. What remains is the random spread, at most 18 degrees either way; the
        // 1e-9 covers rounding in angles that reach several hundred radians.
        EXPECT_LE(std::fabs(spread), kPi / 10 + 1e-9) << k;
    }
    EXPECT_EQ(burst_count, 20);
    Run(BossPattern2, 18);  // through t = 59
    // One ring of 20 on each of the frames 41 to 59 makes 19 * 20 = 380.
    EXPECT_EQ(burst_count, 19 * 20);
    Run(BossPattern2, 56);  // through t = 115
    int frozen = 0;
    for (const Bullet& b : boss_shot.bullet) {
        if (b.in_use == 0 || b.kind != 4) continue;
        ++frozen;
        EXPECT_EQ(b.state, 1);
        EXPECT_EQ(b.colour, 4);
        EXPECT_EQ(b.speed, 0.0);
        EXPECT_EQ(b.frame, 1);
    }
    // This is a lower bound and not 380, because bullets that left the field before the freeze are
    // gone, and how many do depends on the random spread.
    EXPECT_GT(frozen, 100);
    Run(BossPattern2, 230);  // through t = 345
    for (const Bullet& b : boss_shot.bullet) {
        if (b.in_use > 0 && b.kind == 4) {
            ASSERT_EQ(b.speed, 0.0);
        }
    }
    // The frozen bullets had frame 1 after t = 115, and 230 more moves bring them to 231 here.
    // Looking before they move means none can have left the field yet, so the number leaving must
    // equal the number frozen.
    BossPattern2();  // t = 346, looked at before the bullets move
    int leaving = 0;
    for (const Bullet& b : boss_shot.bullet) {
        if (b.in_use > 0 && b.kind == 4) {
            ++leaving;
            EXPECT_EQ(b.speed, 7.0);
        }
    }
    EXPECT_EQ(leaving, frozen);
}

TEST_F(BossPatternsTest, Phase2StreamsFromFrame311) {
    boss_shot.frame = 311;
    // A count other than 0 shows that the angle uses the running counter: the two bullets get 33 *
    // 5 and 33 * 6 as their share.
    burst_count = 5;
    BossPattern2();
    ASSERT_EQ(Live(), 2);
    for (int k = 0; k < 2; ++k) {
        const Bullet& b = boss_shot.bullet[k];
        EXPECT_EQ(b.kind, 6);
        EXPECT_EQ(b.colour, 2);
        EXPECT_EQ(b.state, 2);
        EXPECT_EQ(b.speed, 2.0);
        const double spread = b.angle - (311 * 0.8975979010256572 + 33.0 * (5 + k));
        EXPECT_LE(std::fabs(spread), kPi / 10 + 1e-9);
    }
    EXPECT_EQ(burst_count, 7);
    EXPECT_EQ(se_request[SE_ENEMY_SHOT], 0);
    boss_shot.frame = 640;
    BossPattern2();
    EXPECT_EQ(Live(), 2) << "the stream stops after 639";
}

TEST_F(BossPatternsTest, Phase3CornerStreamsBurstAndTheRainSlows) {
    boss.image = 1;
    BossPattern3();
    EXPECT_EQ(boss.image, 0);
    ASSERT_EQ(Live(), 1);
    const Bullet& rain = boss_shot.bullet[0];
    EXPECT_EQ(rain.kind, 7);
    EXPECT_EQ(rain.colour, 3);
    EXPECT_EQ(rain.state, 2);
    EXPECT_EQ(rain.speed, 8.0);
    EXPECT_EQ(rain.x, 192.0);
    EXPECT_EQ(rain.y, 0.0);
    // Clock and counter are both 0, so the base angle is 0 and what is left is the spread.
    EXPECT_LE(std::fabs(rain.angle), kPi / 10 + 1e-9);
    EXPECT_EQ(rain_count, 1);
    MoveBossBullets();
    Run(BossPattern3, 30);  // through t = 30
    EXPECT_EQ(boss_shot.bullet[0].speed, 2.0) << "slows on its 30th frame";
    Run(BossPattern3, 1);  // t = 31: odd, no corner bullets
    EXPECT_EQ(Newest().size(), 1u);
    Run(BossPattern3, 1);  // t = 32
    std::vector<Bullet> fresh = Newest();
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(fresh[0].kind, 5);
    EXPECT_EQ(fresh[0].state, 1);
    EXPECT_EQ(fresh[0].speed, 8.0);
    // The angle can be matched exactly because it is a constant given at creation. The loop has no
    // break, so with several matches the highest slot is kept.
    int corner = -1;  // the bullet from the top-left corner
    for (int i = 0; i < BOSS_BULLET_MAX; ++i) {
        if (boss_shot.bullet[i].in_use && boss_shot.bullet[i].angle == 0.86) corner = i;
    }
    ASSERT_NE(corner, -1);
    // The bullet was made at t = 32, so its own count reaches 73 at t = 105. At speed 8, 73 moves
    // carry it 584 pixels, about 381 across and 443 down, which is nearly the far corner of the
    // 384 by 448 field.
    Run(BossPattern3, 72);  // through t = 104
    EXPECT_EQ(boss_shot.bullet[corner].kind, 5);
    Run(BossPattern3, 1);  // t = 105: its 73rd frame
    const Bullet& stray = boss_shot.bullet[corner];
    EXPECT_EQ(stray.kind, 8);
    EXPECT_EQ(stray.colour, 1);
    EXPECT_EQ(stray.speed, 1.0);
    // One rain bullet a frame from t = 0 to t = 105 makes 106; the corner bullets are not counted.
    EXPECT_EQ(rain_count, 106);
}

TEST_F(BossPatternsTest, Phase3RainFromTheFloor) {
    rain_count = 3;
    boss_shot.frame = 601;
    BossPattern3();
    ASSERT_EQ(Live(), 1);
    const Bullet& b = boss_shot.bullet[0];
    EXPECT_EQ(b.kind, 4);
    EXPECT_EQ(b.colour, 3);
    EXPECT_EQ(b.state, 2);
    EXPECT_EQ(b.speed, 8.0);
    EXPECT_EQ(b.y, 448.0);
    // The counter was 3 when the bullet was made, so its share is 33 * 3 = 99. The clock adds 601
    // times the same step that phase 2 uses.
    EXPECT_LE(std::fabs(b.angle - (601 * 0.8975979010256572 + 99.0)), kPi / 10 + 1e-9);
    EXPECT_EQ(rain_count, 4);
    MoveBossBullets();
    Run(BossPattern3, 19);  // t = 602 .. 620
    EXPECT_EQ(boss_shot.bullet[0].speed, 8.0);
    Run(BossPattern3, 1);  // t = 621: its 20th frame
    EXPECT_EQ(boss_shot.bullet[0].speed, 1.0) << "slows on its 20th frame";
    boss_shot.frame = 700;
    const int before = Live();
    BossPattern3();
    EXPECT_EQ(Live(), before);
}

TEST_F(BossPatternsTest, Phase4BrakingFansAndTheirRelaunch) {
    BossPattern4();
    ASSERT_EQ(Live(), 75);
    EXPECT_EQ(fan_count, 75);
    for (int i = 0; i < 75; ++i) {
        const Bullet& b = boss_shot.bullet[i];
        EXPECT_EQ(b.kind, 4);
        EXPECT_EQ(b.state, i);
        EXPECT_EQ(b.colour, i % 5 + 2);
        EXPECT_EQ(b.grazable, 2);
        // Five directions lie pi/8 apart, from 45 degrees on one side of the aim to 45 on the
        // other. i % 5 picks the direction, and the random part is at most one degree.
        const double fine = b.angle - (Aim() - kPi / 4 + (i % 5) * kPi / 8);
        EXPECT_LE(std::fabs(fine), kPi / 180 + 1e-9);
        // Bullets of state 30 and above brake from their first frame.
        EXPECT_EQ(b.speed, i < 30 ? 3.0 : 2.875) << i;
    }
    MoveBossBullets();
    Run(BossPattern4, 20);  // t = 1 .. 20
    // Braking takes 0.125 a frame, starting in the frame of creation. After t = 20 that is 21
    // steps, 3.0 - 21 * 0.125 = 0.375. The next step is not 0.25: at t = 21 the speed is set to 0.
    EXPECT_EQ(boss_shot.bullet[50].speed, 0.375);
    for (int i = 0; i < 30; ++i) {
        // A relaunch raises the state by 10 and restarts the bullet's own count, so a bullet can
        // go through it again until its state reaches 30, where braking takes over.
        EXPECT_EQ(boss_shot.bullet[i].state, i + 10);
        EXPECT_EQ(boss_shot.bullet[i].speed, 2.0);
        EXPECT_EQ(boss_shot.bullet[i].frame, 1);
    }
    Run(BossPattern4, 1);  // t = 21: the older bullets stop
    EXPECT_EQ(boss_shot.bullet[50].speed, 0.0);
    EXPECT_EQ(boss_shot.bullet[20].state, 30);
    Run(BossPattern4, 9);  // t = 22 .. 30
    Run(BossPattern4, 1);  // f = 31: the counter was 75, so a new volley
    EXPECT_EQ(Newest().size(), 75u);
    EXPECT_EQ(fan_count, 75);
    Run(BossPattern4, 3);  // f = 32 .. 34
    EXPECT_EQ(boss_shot.bullet[50].colour, 50 % 5 + 2);
    Run(BossPattern4, 1);  // f = 35
    // For bullet 50 the colour goes from 50 % 5 + 2 = 2 to 75 % 5 = 0.
    EXPECT_EQ(boss_shot.bullet[50].colour, 75 % 5) << "recoloured on its 35th frame";
}

TEST_F(BossPatternsTest, Phase4FullPoolLeavesTheCounterShortAndStopsTheVolleys) {
    // 2950 taken slots leave 50 for a volley of 75, so the count stops at 50. A count of 75 lets
    // the next volley start over from 0, but a short one stays as it is and holds the next volley
    // back even after the slots are free again.
    for (int i = 0; i < 2950; ++i) {
        boss_shot.bullet[i].in_use = 1;
        boss_shot.bullet[i].state = 200;  // outside every rule
    }
    BossPattern4();
    EXPECT_EQ(fan_count, 50);
    boss_shot.frame = 31;
    for (int i = 0; i < 2950; ++i) boss_shot.bullet[i].in_use = 0;
    BossPattern4();
    EXPECT_EQ(fan_count, 50);
    EXPECT_EQ(Live(), 50) << "no volley while the counter is above 15";
}

TEST_F(BossPatternsTest, Phase5LaserRingsWarnThenHurtThenNarrow) {
    laser_count = 9;  // whatever an earlier fight left
    BossPattern5();
    EXPECT_EQ(laser_count, 4);
    EXPECT_EQ(se_request[SE_ACTIVATE], 1);
    std::vector<double> angles;
    for (int s = 0; s < 8; ++s) {
        const Laser& z = laser[s];
        ASSERT_EQ(z.in_use, 1);
        // Slots are filled ring by ring, four beams each, so slots 0 to 3 are ring 0 and 4 to 7
        // are ring 1. The rings turn in opposite directions.
        const int ring = s / 4;
        EXPECT_EQ(z.ring, ring);
        EXPECT_EQ(z.colour, ring);
        EXPECT_EQ(z.width, 2.0);
        EXPECT_EQ(z.length, 310.0);
        EXPECT_EQ(z.hit_ratio, 0.0);
        EXPECT_EQ(z.rotating, 1);
        EXPECT_EQ(z.rotate_frames, 80.0);
        EXPECT_DOUBLE_EQ(z.rotate_by, ring == 0 ? kPi / 4 : -kPi / 4);
        EXPECT_NEAR(z.x, 192 + 60 * std::cos(z.angle), 1e-9);
        EXPECT_NEAR(z.y, 112 + 60 * std::sin(z.angle), 1e-9);
        EXPECT_EQ(z.pivot_x, 192.0);
        EXPECT_EQ(z.pivot_y, 112.0);
        angles.push_back(z.angle);
    }
    std::sort(angles.begin(), angles.end());
    // Sorted, the beams of both rings interleave in steps of 45 degrees, the first at 22.5.
    // Sorting makes the check independent of the slot order.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(angles[k], kPi / 8 + k * kPi / 4, 1e-9);
    EXPECT_EQ(laser[8].in_use, 0);
    // Finishes frame 0 by hand, so that Run goes on from f = 1.
    MoveBossBullets();
    UpdateLasers();
    Run(BossPattern5, 79);  // through f = 79
    EXPECT_EQ(laser[0].hit_ratio, 0.0);
    Run(BossPattern5, 1);  // f = 80
    EXPECT_EQ(laser[0].width, 10.0);
    EXPECT_EQ(laser[0].hit_ratio, 0.5);
    Run(BossPattern5, 180);  // through f = 260
    EXPECT_EQ(laser[0].width, 10.0);
    Run(BossPattern5, 1);  // f = 261: the narrowing goes in whole steps
    EXPECT_EQ(laser[0].width, 9.0);
    Run(BossPattern5, 18);  // f = 279
    EXPECT_EQ(laser[0].hit_ratio, 0.5);
    Run(BossPattern5, 1);  // f = 280
    EXPECT_EQ(laser[0].hit_ratio, 0.0);
    // The widths 9 at f = 261 and 6 at f = 280 agree with 10 shrinking to 0 over the 60 frames up
    // to f = 320, fraction dropped: 9.83 and 6.67. The beam stops hurting well before it
    // disappears.
    EXPECT_EQ(laser[0].width, 6.0);
    Run(BossPattern5, 39);  // f = 319
    EXPECT_EQ(laser[0].in_use, 1);
    Run(BossPattern5, 1);  // f = 320
    for (const Laser& z : laser) EXPECT_EQ(z.in_use, 0);
    Run(BossPattern5, 99);  // through f = 419
    EXPECT_EQ(laser_count, 5);
    Run(BossPattern5, 1);  // f = 420: the next cycle has a beam more per ring
    int beams = 0;
    for (const Laser& z : laser) beams += z.in_use;
    EXPECT_EQ(beams, 10);
    EXPECT_NEAR(laser[0].angle, 0.0, 1e-12) << "odd counts start on the axis";
}

TEST_F(BossPatternsTest, Phase5BeamsWarnBeforeTheyHurt) {
    std::vector<int> hurting;
    for (int f = 0; f < 330; ++f) {
        BossPattern5();
        MoveBossBullets();
        UpdateLasers();
        const Laser& z = laser[0];
        if (z.in_use == 0) continue;
        // Stand in the middle of the drawn beam.
        player.x = (z.corner[0].x + z.corner[1].x + z.corner[2].x + z.corner[3].x) / 4;
        player.y = (z.corner[0].y + z.corner[1].y + z.corner[2].y + z.corner[3].y) / 4;
        if (LaserHitsPlayer()) hurting.push_back(f);
    }
    ASSERT_FALSE(hurting.empty());
    EXPECT_EQ(hurting.front(), 80) << "harmless while it is a thin warning";
    EXPECT_EQ(hurting.back(), 279) << "harmless again while it narrows away";
    // 279 - 80 + 1 = 200, so together with the first and last frame this shows there is no gap in
    // between.
    EXPECT_EQ(hurting.size(), 200u);
}

TEST_F(BossPatternsTest, Phase5BulletVolleys) {
    struct Case {
        int t;
        size_t count;
        int kind;
        std::set<int> colours;
        std::set<int> states;
        std::set<double> speeds;
        double turn;
        int blend;
    };
    // Added to the angle each frame while it applies, about 0.6 degrees. The sign flips from one
    // of the four curling volleys to the next, 35 frames apart.
    const double curl = 0.010471975511966;
    const Case cases[] = {
        {50,
         540,
         11,
         {0, 1},
         {0, 1, 2},
         {1.8, 1.6, 1.4000000000000001, 1.9000000000000001, 1.7000000000000002, 1.5000000000000002},
         0.0,
         0},
        {170, 180, 11, {2}, {10, 11, 12}, {2.0, 1.7}, -curl, 0},
        {205, 180, 11, {2}, {10, 11, 12}, {2.0, 1.7}, curl, 0},
        {240, 180, 11, {2}, {10, 11, 12}, {2.0, 1.7}, -curl, 0},
        {275, 180, 11, {2}, {10, 11, 12}, {2.0, 1.7}, curl, 0},
        {360, 90, 0, {1}, {20, 21, 22}, {1.8}, 0.0, BULLET_BLEND_ADD},
        {100, 0, 0, {}, {}, {}, 0.0, 0},
    };
    for (const Case& c : cases) {
        // Wiping the whole structure also clears the clock, so the time has to be set afterwards.
        // Nothing is moved, so the bullets are read exactly as created.
        std::memset(static_cast<void*>(&boss_shot), 0, sizeof boss_shot);
        std::memset(se_request, 0, sizeof se_request);
        boss_shot.frame = c.t;
        BossPattern5();
        std::set<int> colours, states;
        std::set<double> speeds;
        size_t count = 0;
        for (const Bullet& b : boss_shot.bullet) {
            if (!b.in_use) continue;
            ++count;
            EXPECT_EQ(b.kind, c.kind) << c.t;
            EXPECT_EQ(b.turn, c.turn) << c.t;
            EXPECT_EQ(b.blend, c.blend) << c.t;
            colours.insert(b.colour);
            states.insert(b.state);
            speeds.insert(b.speed);
        }
        EXPECT_EQ(count, c.count) << c.t;
        EXPECT_EQ(colours, c.colours) << c.t;
        EXPECT_EQ(states, c.states) << c.t;
        // The set separates speeds that differ in the last bit, so its size shows that equal
        // speeds were computed alike. The loop below then allows 1e-12, because sums such as 1.8 -
        // 0.2 need not equal the literal.
        EXPECT_EQ(speeds.size(), c.speeds.size()) << c.t;
        for (double s : c.speeds) {
            bool near = false;
            for (double got : speeds) near = near || std::fabs(got - s) < 1e-12;
            EXPECT_TRUE(near) << c.t << " speed " << s;
        }
        EXPECT_EQ(se_request[SE_ENEMY_SHOT], c.count > 0 ? 1 : 0) << c.t;
    }
}

TEST_F(BossPatternsTest, Phase5CopiesSplitBySpeedAndCurl) {
    struct Case {
        int state, frame;
        double speed, turn;
        double speed_after, angle_after;
    };
    // Rows sit on both sides of each limit: state 0 keeps its speed at frame 90 and loses 1/220 of
    // it at 91, 2.2 to 2.19; state 1 gains 1/45 from 51, 1.8 to 1.84. States 20 and 12 change
    // speed as 0 and 2 do. States 10 to 12 also turn, up to frame 80 and not at 81, while 13 does
    // neither.
    const Case cases[] = {
        {0, 90, 2.0, 0, 2.0, 1.0},
        {0, 91, 2.2, 0, 2.2 - 2.2 / 220, 1.0},
        {20, 100, 2.2, 0, 2.2 - 2.2 / 220, 1.0},
        {1, 50, 1.8, 0, 1.8, 1.0},
        {1, 51, 1.8, 0, 1.8 + 1.8 / 45, 1.0},
        {2, 66, 1.8, 0, 1.8 + 1.8 / 90, 1.0},
        {11, 16, 1.0, 0.5, 1.0, 1.5},
        {12, 80, 1.0, 0.5, 1.0 + 1.0 / 90, 1.5},
        {10, 80, 1.0, 0.5, 1.0, 1.5},
        {12, 81, 1.0, 0.5, 1.0 + 1.0 / 90, 1.0},
        {13, 40, 1.0, 0.5, 1.0, 1.0},
    };
    // No volley is due at t = 1, so the pattern changes the hand-made bullets and adds none.
    boss_shot.frame = 1;
    for (int i = 0; i < 11; ++i) {
        Bullet& b = boss_shot.bullet[i];
        b.in_use = 1;
        b.state = cases[i].state;
        b.frame = cases[i].frame;
        b.speed = cases[i].speed;
        b.turn = cases[i].turn;
        b.angle = 1.0;
    }
    BossPattern5();
    for (int i = 0; i < 11; ++i) {
        EXPECT_DOUBLE_EQ(boss_shot.bullet[i].speed, cases[i].speed_after) << i;
        EXPECT_DOUBLE_EQ(boss_shot.bullet[i].angle, cases[i].angle_after) << i;
    }
}

}  // namespace
