// Enemy spawning from the schedule and the eleven movement patterns.
#include "enemy/enemies.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "boss/boss.h"
#include "enemy/bullets.h"
#include "enemy/schedule.h"
#include "main/game_loop.h"
#include "test_world.h"

namespace {

class EnemiesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        stage_count = 100;
    }
    // A fresh world again, the stage clock at 100.
    static void ResetTables() {
        NewWorld();
        stage_count = 100;
    }
    // Schedule row r enters at the current stage_count.
    EnemyOrder& Row(int r, int pattern, double x, double y, double speed = 0, int wait = 0) {
        EnemyOrder& o = enemy_order[r];
        o = EnemyOrder{};
        o.at_frame = stage_count;
        o.pattern = pattern;
        o.x = x;
        o.y = y;
        o.speed = speed;
        o.wait = wait;
        o.hp = 50;
        return o;
    }
    // Spawns one enemy of the given pattern into slot 0 and moves it n frames.
    Enemy& Fly(int pattern, double x, double y, double speed, int wait, int n) {
        Row(0, pattern, x, y, speed, wait);
        SpawnEnemies();
        for (int k = 0; k < n; ++k) UpdateEnemies();
        return enemy[0];
    }
};

struct Waypoint {
    const char* name;
    int pattern;
    double x0, y0, speed;
    int wait;
    int frames;   // updates run
    double x, y;  // where the enemy is then
    int facing;
};

TEST_F(EnemiesTest, MovementPatternsPassTheirKeyPoints) {
    const Waypoint table[] = {
        // 0-2: 40 frames down at 3, hover until wait + 40, then leave.
        {"0 end of descent", 0, 100, -10, 0, 10, 40, 100, 110, 1},
        {"0 still hovering", 0, 100, -10, 0, 10, 50, 100, 110, 1},
        {"0 climbing", 0, 100, -10, 0, 10, 60, 100, 80, 1},
        {"0 wait 0: stops and climbs on frame 40", 0, 100, -10, 0, 0, 41, 100, 107, 1},
        {"1 leaving down-left", 1, 100, -10, 0, 10, 60, 90, 130, 0},
        {"2 leaving down-right", 2, 100, -10, 0, 10, 60, 110, 130, 2},
        // 3-4: vx and vy change by 0.05 on frames 0-99, then fly on at -5 / +5 sideways.
        {"3 before the turn", 3, 350, -10, 0, 0, 30, 350 - 0.05 * 30 * 31 / 2,
         -10 + 150 - 0.05 * 30 * 31 / 2, 1},
        {"3 turned", 3, 350, -10, 0, 0, 31, 350 - 0.05 * 31 * 32 / 2,
         -10 + 155 - 0.05 * 31 * 32 / 2, 0},
        {"3 end of the bend", 3, 350, -10, 0, 0, 100, 97.5, 237.5, 0},
        {"3 straight left after", 3, 350, -10, 0, 0, 110, 47.5, 237.5, 0},
        {"4 end of the bend", 4, 30, -10, 0, 0, 100, 282.5, 237.5, 2},
        // 5-6: straight diagonals.
        {"5", 5, 200, 0, 0, 0, 50, 150, 100, 0},
        {"6", 6, 200, 0, 0, 0, 50, 250, 100, 2},
        // 7-9: the schedule speed alone until wait, then a drift on top of it.
        {"7 before wait", 7, 0, 50, 1.5, 20, 20, 30, 50, 1},
        {"7 drifting", 7, 0, 50, 1.5, 20, 30, 38, 47, 0},
        {"8 drifting", 8, 0, 50, 1.5, 20, 30, 52, 47, 2},
        {"9 rising", 9, 0, 50, 1.5, 20, 30, 45, 40, 1},
        // 10 before its first dart: down at 4 for 40 frames, then still.
        {"10 drop", 10, 192, -10, 0, 200, 40, 192, 150, 1},
        {"10 waits for its dart", 10, 192, -10, 0, 200, 60, 192, 150, 1},
    };
    for (const Waypoint& w : table) {
        SCOPED_TRACE(w.name);
        ResetTables();
        const Enemy& e = Fly(w.pattern, w.x0, w.y0, w.speed, w.wait, w.frames);
        EXPECT_EQ(e.in_use, 1);
        EXPECT_EQ(e.frame, w.frames);
        EXPECT_NEAR(e.x, w.x, 1e-9);
        EXPECT_NEAR(e.y, w.y, 1e-9);
        EXPECT_EQ(e.facing, w.facing);
        EXPECT_EQ(e.image, w.facing * 3 + (w.frames % 18) / 6);
    }
}

TEST_F(EnemiesTest, DartingEnemyAlternatesSidesThenDriftsUp) {
    Enemy& e = Fly(10, 192, -10, 0, 100, 61);  // frame 60 was a dart
    EXPECT_EQ(e.facing, FACING_LEFT);
    EXPECT_LE(std::cos(e.angle), -std::cos(PI / 4) + 1e-12);  // within 45 degrees of left
    EXPECT_GE(e.speed, 4 * 0.95);
    EXPECT_LE(e.speed, 8 * 0.95);
    const double after_dart = e.speed;
    UpdateEnemies();
    EXPECT_DOUBLE_EQ(e.speed, after_dart * 0.95);  // brakes every frame from 40 on
    for (int k = 0; k < 59; ++k) UpdateEnemies();  // frame 120: the next dart
    EXPECT_EQ(e.facing, FACING_RIGHT);
    EXPECT_GE(std::cos(e.angle), std::cos(PI / 4) - 1e-12);
    EXPECT_DOUBLE_EQ(e.vy, 0.0);
    for (int k = 0; k < 30; ++k) UpdateEnemies();  // frames 121-150: wait + 40 = 140 on
    EXPECT_NEAR(e.vy, -0.05 * 11, 1e-12);
}

TEST_F(EnemiesTest, SpawnFillsTheLowestFreeSlotsInRowOrder) {
    enemy[0].in_use = 1;
    enemy[2].vx = 9;  // stale values of an old enemy
    enemy[2].angle = 1;
    Row(7, 0, 10, 20).hp = 70;
    EnemyOrder& second = Row(3, 5, 30, 40);
    second.kind = 2;
    second.drop[0] = 4;
    second.drop[5] = -1;
    Row(9, 0, 99, 99).at_frame = stage_count + 1;  // not yet due
    SpawnEnemies();
    EXPECT_EQ(enemy[1].in_use, 1);
    EXPECT_DOUBLE_EQ(enemy[1].x, 30);  // row 3 comes before row 7
    EXPECT_EQ(enemy[1].kind, 2);
    EXPECT_EQ(enemy[1].drop[0], 4);
    EXPECT_EQ(enemy[1].drop[5], -1);
    EXPECT_DOUBLE_EQ(enemy[2].x, 10);
    EXPECT_EQ(enemy[2].hp, 70);
    EXPECT_EQ(enemy[2].hp_max, 70);
    EXPECT_EQ(enemy[2].facing, FACING_FRONT);
    EXPECT_DOUBLE_EQ(enemy[2].vx, 0);
    EXPECT_DOUBLE_EQ(enemy[2].angle, 0);
    EXPECT_GE(enemy[2].burst_colour, 0);
    EXPECT_LE(enemy[2].burst_colour, 4);
    EXPECT_EQ(enemy[3].in_use, 0);
}

TEST_F(EnemiesTest, FullPoolDropsDueRowsForGood) {
    for (Enemy& e : enemy) e.in_use = 1;
    Row(0, 0, 10, 20);
    SpawnEnemies();
    enemy[4].in_use = 0;
    stage_count += 1;
    SpawnEnemies();
    EXPECT_EQ(enemy[4].in_use, 0);
    EXPECT_EQ(FindFreeEnemy(), 4);
}

TEST_F(EnemiesTest, NothingEntersWhileTheBossIsActive) {
    Row(0, 0, 10, 20);
    boss.active = 1;
    SpawnEnemies();
    EXPECT_EQ(enemy[0].in_use, 0);
    boss.active = 0;
}

// The enemy stays where it is; the problem is one line of the log, said once
// a start however many frames it lasts (a schedule of 400 such rows once
// wrote megabytes in a game).
TEST_F(EnemiesTest, BadPatternFreezesTheEnemyAndIsLoggedOnceAsALine) {
    for (int pattern : {-1, 11, INT_MAX}) {
        SCOPED_TRACE(pattern);
        Enemy& e = Fly(pattern, 50, 60, 3, 0, 300);
        EXPECT_EQ(e.in_use, 1);
        EXPECT_EQ(e.frame, 0);
        EXPECT_DOUBLE_EQ(e.x, 50);
        const std::string line =
            "enemy[i].patternの" + std::to_string(pattern) + "値が不正です。\n";
        const std::string log = LogText();
        const size_t first = log.find(line);
        ASSERT_NE(first, std::string::npos) << log.substr(0, 200);
        EXPECT_EQ(log.find(line, first + line.size()), std::string::npos);
        e.in_use = 0;
    }
}

TEST_F(EnemiesTest, LeavesTwentyPixelsOutsideTheField) {
    // y -30 with pattern 0: the first move takes it to -27, beyond the margin.
    EXPECT_EQ(Fly(0, 100, -30, 0, 0, 1).in_use, 0);
    ResetTables();
    // Exactly on a limit stays.
    EXPECT_EQ(Fly(9, 404, 468, 0, 1000, 3).in_use, 1);
    ResetTables();
    EXPECT_EQ(Fly(9, -20, -20, 0, 1000, 3).in_use, 1);
    ResetTables();
    // A schedule speed carries patterns 0-9 to the right until they leave.
    Enemy& e = Fly(0, 380, -10, 1, 500, 25);
    EXPECT_EQ(e.in_use, 0);
    EXPECT_DOUBLE_EQ(e.x, 405);  // the slot keeps its last values
}

TEST_F(EnemiesTest, BulletGroupStartsOnTheShotFrameOnly) {
    struct Case {
        int shot_frame;
        int frames;
        bool started;
    } cases[] = {{1, 1, true}, {5, 4, false}, {5, 5, true}, {0, 30, false}, {-3, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot_frame);
        ResetTables();
        Row(0, 0, 100, 50).shot_frame = c.shot_frame;
        enemy_order[0].shot_pattern = 12;
        SpawnEnemies();
        for (int k = 0; k < c.frames; ++k) UpdateEnemies();
        EXPECT_EQ(shot[0].status == SHOT_ACTIVE, c.started);
        if (c.started) {
            EXPECT_EQ(shot[0].owner, 0);
        }
    }
}

TEST_F(EnemiesTest, HugeWaitNeverStartsTheClimb) {
    Enemy& e = Fly(0, 100, -10, 0, INT_MAX, 100);
    EXPECT_DOUBLE_EQ(e.vy, 0);
    EXPECT_DOUBLE_EQ(e.y, 110);
}

}  // namespace
