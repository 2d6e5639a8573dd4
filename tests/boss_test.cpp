/*
 * Drives the boss through its life with UpdateBoss: entry, pause, pattern, end of phase and
 * departure. It also checks the movement helpers, the bullet pool and the pattern table by
 * themselves. One UpdateBoss call can do two steps, since the frame that enters or ends a phase is
 * also the first pause frame, and the last pause step runs the pattern's first frame. The state is
 * global, so table tests that go through UpdateBoss rebuild the world for each case.
 */
#include "boss/boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss_patterns.h"
#include "boss/lasers.h"
#include "core/game_start.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/screen_effects.h"
#include "main/game_loop.h"
#include "main/new_game.h"
#include "player/items.h"
#include "player/player.h"
#include "test_world.h"

namespace {

class BossTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ShipAt(192.0, 400.0);
    }
    // A fresh world again, for the next case of a table.
    static void Fresh() {
        NewWorld();
        ShipAt(192.0, 400.0);
    }
    // Restarting the platform puts the random generator back at its starting point, so two runs
    // can be compared draw by draw.
    void Reseed() {
        EndPlatform();
        ASSERT_EQ(InitPlatform(), 0);
    }
    static int LiveBossBullets() { return CountInUse(boss_shot.bullet); }
    // A boss in the middle of phase `phase`'s pattern.
    static void Attacking(int phase, int hp, int time_left) {
        // The pattern clock boss_shot.frame is not set here. In a fresh world it is 0, so the next
        // UpdateBoss plays the pattern's opening frame, 13 bullets in phase 0.
        boss.active = 1;
        boss.phase = phase;
        boss.state = BOSS_ATTACKING;
        boss.hp = hp;
        boss.hp_max = 30000;
        boss.time_left = time_left;
        boss.x = BOSS_HOME_X;
        boss.y = BOSS_HOME_Y;
        boss_shot.in_use = 1;
    }
};

TEST_F(BossTest, EntryClearsTheFieldGlidesHomeAndPausesBeforeThePattern) {
    enemy[3].in_use = 1;
    StartShot(3);
    laser[7].in_use = 1;
    stage_count = 1000;
    UpdateBoss();
    EXPECT_EQ(enemy[3].in_use, 0);
    EXPECT_EQ(shot[0].status, SHOT_FREE);
    EXPECT_EQ(laser[7].in_use, 0);
    EXPECT_EQ(boss.active, 1);
    EXPECT_EQ(boss.phase, 0);
    EXPECT_EQ(boss.state, BOSS_WAITING);
    EXPECT_EQ(boss.wait_count, 1) << "the entry frame is the first pause frame";
    EXPECT_EQ(boss.time_left, BOSS_PHASE_FRAMES);
    EXPECT_EQ(boss.x, 192.0);
    EXPECT_EQ(boss.y, -30.0) << "the first step of the move stays where it starts";
    EXPECT_EQ(boss.moving, 1);
    for (int frame = 2; frame <= 175; ++frame) {
        UpdateBoss();
        ASSERT_EQ(boss.state, BOSS_WAITING) << frame;
        if (frame == 60) {
            EXPECT_EQ(boss.moving, 0);
            // The move covers 142 pixels, from -30 to 112, in 60 steps and ends 1/3600 of that
            // distance short, at about 111.96. Later positions build on this value, not on 112.
            EXPECT_DOUBLE_EQ(boss.y, 112.0 - 142.0 / 3600.0) << "settles just short of home";
        }
    }
    EXPECT_EQ(boss.wait_count, 175);
    EXPECT_EQ(boss_shot.in_use, 0);
    UpdateBoss();  // the 176th frame: hit points, then the pattern's first frame at once
    EXPECT_EQ(boss.state, BOSS_ATTACKING);
    EXPECT_EQ(boss.wait_count, 0);
    EXPECT_EQ(boss.hp, 30000);
    EXPECT_EQ(boss.hp_max, 30000);
    EXPECT_EQ(boss_shot.in_use, 1);
    EXPECT_EQ(boss_shot.frame, 1);
    EXPECT_EQ(LiveBossBullets(), 13);
    // The phase timer stood still during the pause; the one frame missing is the pattern frame
    // that has just run.
    EXPECT_EQ(boss.time_left, BOSS_PHASE_FRAMES - 1);
}

// A phase practised alone begins as the first fight of a sitting reaches it:
// the fight played from the appearance's entry with each earlier phase
// beaten on its pattern's first pass, against the practice's first pass.
TEST_F(BossTest, APhasePractisedAloneBeginsAsTheFightReachesIt) {
    int* const counter[PRACTICE_PHASE_COUNT] = {&spray_count, &floor_count, &burst_count,
                                                &rain_count,  &fan_count,   &laser_count};
    for (int phase = 0; phase < PRACTICE_PHASE_COUNT; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        Fresh();
        practice_start = PRACTICE_NONE;
        // A new world does not clear the counters, so they have to be zeroed here to stand for a
        // first fight.
        for (int* c : counter) *c = 0;  // the first fight of a sitting
        const bool second = phase > BOSS_MID_LAST_PHASE;
        stage_count = second ? BOSS_FINAL_ENTRY_FRAME : BOSS_MID_ENTRY_FRAME;
        if (second) boss.phase = BOSS_MID_LAST_PHASE;  // as the first appearance left it
        int passes = 0;
        // The test for active is needed because boss.phase is already 0 before the entry, which
        // would end the loop for phase 0 without a fight. A beaten phase takes 176 passes, so
        // phase 5, three phases after the second entry, comes on pass 1 + 3 * 176 = 529, well
        // inside the limit of 2000.
        while (!(boss.active == 1 && boss.phase == phase) && passes++ < 2000) {
            if (boss.state == BOSS_ATTACKING) boss.hp = 0;
            UpdateBoss();
        }
        ASSERT_EQ(boss.phase, phase) << "the fight never reached it";
        const Boss fight = boss;
        const int fight_counter = *counter[phase];
        const int fight_shot_in_use = boss_shot.in_use;

        Fresh();
        for (int* c : counter) *c = 777;  // left behind by the games before
        // Practice has to place the stage clock itself; the UpdateBoss after it then makes the
        // entry, as in the fight. The setting is cleared again right after, so that the next round
        // plays a normal fight.
        practice_start = GAME_START_PHASE_FIRST + phase;
        ApplyPracticeStart();
        UpdateBoss();
        practice_start = PRACTICE_NONE;
        EXPECT_EQ(stage_count, second ? BOSS_FINAL_ENTRY_FRAME : BOSS_MID_ENTRY_FRAME);
        EXPECT_EQ(player.power, POWER_MAX);
        // The phase's own pattern has not run yet on either side, so this compares starting
        // values. Practice must replace the 777 in this counter and leave the other five alone.
        EXPECT_EQ(*counter[phase], fight_counter);
        for (int other = 0; other < PRACTICE_PHASE_COUNT; ++other) {
            if (other != phase) {
                EXPECT_EQ(*counter[other], 777) << "counter " << other;
            }
        }
        // The third phase moves the boss at random; until then it stands and
        // moves exactly where the fight has it.
        if (phase <= 2) {
            const double Boss::*where[] = {&Boss::x,          &Boss::y,       &Boss::draw_x,
                                           &Boss::draw_y,     &Boss::move_ax, &Boss::move_vx,
                                           &Boss::move_ay,    &Boss::move_vy, &Boss::move_from_x,
                                           &Boss::move_from_y};
            for (const double Boss::*w : where) EXPECT_EQ(boss.*w, fight.*w);
            EXPECT_EQ(boss.image, fight.image);
        }
        EXPECT_EQ(boss.active, fight.active);
        EXPECT_EQ(boss.phase, fight.phase);
        EXPECT_EQ(boss.state, fight.state);
        EXPECT_EQ(boss.wait_count, fight.wait_count);
        EXPECT_EQ(boss.time_left, fight.time_left);
        EXPECT_EQ(boss.hp, fight.hp);
        EXPECT_EQ(boss.hp_max, fight.hp_max);
        EXPECT_EQ(boss.moving, fight.moving);
        EXPECT_EQ(boss.move_count, fight.move_count);
        EXPECT_EQ(boss.move_frames, fight.move_frames);
        EXPECT_EQ(boss_shot.in_use, fight_shot_in_use);
        EXPECT_EQ(CountInUse(laser), 0);
    }
}

TEST_F(BossTest, SecondEntryCarriesOnTheCountOfPhases) {
    // The phase the first appearance ended on stays in boss.phase while the boss is away, and the
    // entry adds one to it.
    boss.phase = 1;
    stage_count = 3000;
    UpdateBoss();
    EXPECT_EQ(boss.phase, 2);
    EXPECT_EQ(boss.active, 1);
    EXPECT_EQ(boss.y, -30.0);
    stage_count = 3000;
    UpdateBoss();
    EXPECT_EQ(boss.phase, 2) << "no second entry while the boss is on the field";
}

TEST_F(BossTest, DrawnPositionBobsWithTheAnimationClock) {
    Attacking(0, 100, 100);
    // The bob has a period of 130 frames and a height of 10. The clocks give the middle, nearly
    // the lowest point, the middle again after a wrap (195 % 130 = 65), and nearly the highest
    // point.
    const int clocks[] = {0, 32, 130 + 65, 97};
    for (int clock : clocks) {
        frame_count = clock;
        UpdateBoss();
        EXPECT_EQ(boss.draw_x, boss.x);
        EXPECT_NEAR(boss.draw_y,
                    boss.y + 10.0 * std::sin((clock % 130) * 2 * 3.1415926535898 / 130), 1e-9)
            << clock;
    }
}

TEST_F(BossTest, TimedMoveStopsJustShortOfItsTarget) {
    struct Case {
        double x0, y0, tx, ty;
        int n;
    };
    // The last row shows the limit of the rule: with one step the shortfall is the whole distance,
    // so the boss stays at x = 0 although the target is 10.
    const Case cases[] = {
        {192, -30, 192, 112, 60}, {100, 100, 300, 50, 80}, {50, 60, 50, 60, 10}, {0, 0, 10, 0, 1}};
    for (const Case& c : cases) {
        boss.x = c.x0;
        boss.y = c.y0;
        MoveBossTo(c.tx, c.ty, c.n);
        for (int i = 0; i < c.n; ++i) {
            ASSERT_EQ(boss.moving, 1);
            StepBossMove();
        }
        EXPECT_EQ(boss.moving, 0);
        const double n2 = static_cast<double>(c.n) * c.n;
        EXPECT_NEAR(boss.x, c.tx + (c.x0 - c.tx) / n2, 1e-9);
        EXPECT_NEAR(boss.y, c.ty + (c.y0 - c.ty) / n2, 1e-9);
    }
}

TEST_F(BossTest, RandomMoveFindsAPointAtTheDistanceInsideTheBox) {
    boss.x = 192;
    boss.y = 112;
    ASSERT_EQ(MoveBossRandom(40, 50, 344, 75, 100), 0);
    EXPECT_EQ(boss.moving, 1);
    EXPECT_EQ(boss.move_frames, 80);
    for (int i = 0; i < 80; ++i) StepBossMove();
    // 80 steps end (start - target) / 6400 short of the target.
    const double tx = (boss.x * 6400 - 192) / 6399;
    const double ty = (boss.y * 6400 - 112) / 6399;
    EXPECT_NEAR(std::hypot(tx - 192, ty - 112), 100.0, 1e-6);
    EXPECT_GE(tx, 40);
    EXPECT_LE(tx, 344);
    EXPECT_GE(ty, 50);
    EXPECT_LE(ty, 75);
}

TEST_F(BossTest, RandomMoveGivesUpAfterAThousandTriesAndStays) {
    Reseed();
    boss.x = 192;
    boss.y = 112;
    // The box is the whole field, but its farthest corner is about 387 pixels from (192, 112), so
    // no point at distance 1000 can be found.
    EXPECT_EQ(MoveBossRandom(0, 0, 384, 448, 1000), -1);  // nothing within reach
    EXPECT_EQ(boss.moving, 0);
    EXPECT_EQ(boss.x, 192);
    EXPECT_EQ(boss.y, 112);
    // The next draw marks how far the generator has gone. Replaying 1000 draws from the same start
    // must lead to the same number, so a failed search costs one draw per try.
    const int next = RandomUpTo(10000);
    Reseed();
    for (int i = 0; i < 1000; ++i) RandomUpTo(10000);
    EXPECT_EQ(RandomUpTo(10000), next) << "exactly 1000 draws";
}

TEST_F(BossTest, PhaseEndsByKillOrTimeoutTheSameWay) {
    struct Case {
        const char* what;
        int hp, time_left;
    };
    // Zero hit points, fewer than zero and an expired timer each end the phase alone; the other
    // value is set so that it cannot be the cause.
    const Case cases[] = {{"beaten", 0, 3000}, {"overkill", -250, 3000}, {"timed out", 1234, 0}};
    for (const Case& c : cases) {
        Fresh();
        Attacking(0, c.hp, c.time_left);
        for (int i = 0; i < 5; ++i) {
            boss_shot.bullet[i * 10].in_use = 1;
            boss_shot.bullet[i * 10].x = 100 + i;
            boss_shot.bullet[i * 10].y = 200;
        }
        laser[2].in_use = 1;
        fade = Fade{1, 10, FADE_OUT, 90, 100.0};
        UpdateBoss();
        EXPECT_EQ(se_request[SE_IMPACT], 1) << c.what;
        EXPECT_EQ(LiveBossBullets(), 0) << c.what;
        EXPECT_EQ(CountInUse(item), 5) << c.what << ": every bullet became an item";
        EXPECT_EQ(laser[2].in_use, 0) << c.what;
        EXPECT_EQ(fade.active, 0) << c.what << ": the veil is cut off";
        EXPECT_EQ(boss.active, 1) << c.what;
        EXPECT_EQ(boss.phase, 1) << c.what;
        EXPECT_EQ(boss.state, BOSS_WAITING) << c.what;
        EXPECT_EQ(boss.wait_count, 1) << c.what;
        EXPECT_EQ(boss.time_left, BOSS_PHASE_FRAMES) << c.what;
        // The old value, 0 or below after a kill, stays until the pause is over, so hit points
        // must not end a phase while the boss is waiting.
        EXPECT_EQ(boss.hp, c.hp) << c.what << ": the bar keeps the old value during the pause";
        EXPECT_EQ(boss.moving, 1) << c.what;
        EXPECT_EQ(se_request[SE_BOSS_DOWN], 0) << c.what;
        EXPECT_EQ(shake.active, 0) << c.what;
    }
}

TEST_F(BossTest, LastPatternFrameRunsThenThePhaseEndsNextFrame) {
    // The end of a phase is checked before the pattern runs. With one frame left the pattern still
    // fires and the timer reaches 0; the next call sees that and ends the phase.
    Attacking(0, 500, 1);
    UpdateBoss();
    EXPECT_EQ(boss.time_left, 0);
    EXPECT_EQ(boss.phase, 0);
    EXPECT_EQ(LiveBossBullets(), 13);
    UpdateBoss();
    EXPECT_EQ(boss.phase, 1);
}

TEST_F(BossTest, AppearanceEndsAfterItsLastPhase) {
    struct Case {
        int phase;
        int func_state_after;
    };
    const Case cases[] = {{1, STATE_PLAY}, {5, STATE_CLEAR}};
    for (const Case& c : cases) {
        Fresh();
        Attacking(c.phase, 0, 100);
        item[4].in_use = 1;
        item[9].in_use = 1;
        boss_shot.bullet[0].in_use = 1;
        boss_shot.bullet[0].x = 50;
        UpdateBoss();
        ApplySceneRequest();  // as the loop does when the step ends
        EXPECT_EQ(boss.active, 0) << c.phase;
        // The phase is not advanced on leaving. The second entry counts on from this value.
        EXPECT_EQ(boss.phase, c.phase) << c.phase;
        EXPECT_EQ(se_request[SE_IMPACT], 1);
        EXPECT_EQ(se_request[SE_BOSS_DOWN], 1);
        int homing = 0;
        for (const Item& it : item) homing += it.in_use > 0 && it.homing == 1;
        // Bullets have to become items before the items are told to home in, or the one made from
        // the bullet would stay behind.
        EXPECT_EQ(homing, 3) << "two items and the bullet's item all home in";
        EXPECT_EQ(shake.active, 1);
        EXPECT_EQ(shake.count, 0);
        EXPECT_EQ(shake.length, 40);
        EXPECT_EQ(shake.size, 10);
        EXPECT_EQ(func_state, c.func_state_after) << c.phase;
        const int count_before = boss_shot.frame;
        UpdateBoss();
        EXPECT_EQ(boss_shot.frame, count_before) << "a boss that has left does nothing";
    }
}

TEST_F(BossTest, BossBulletsLeaveFiftyPixelsOutside) {
    struct Case {
        double x, y;
        bool stays;
    };
    // The field is 384 by 448, so the limits are -50 to 434 across and -50 to 498 down. A bullet
    // exactly on a limit stays. These bullets have no speed, so they are judged where they were
    // put.
    const Case cases[] = {
        {434, 0, true}, {434.001, 0, false}, {-50, -50, true},    {-50.001, 0, false},
        {0, 498, true}, {0, 498.001, false}, {200, -50.5, false}, {384 + 49, 448 + 49, true}};
    boss.time_left = 10;
    for (int i = 0; i < 8; ++i) {
        Bullet& b = boss_shot.bullet[i];
        b = Bullet{};
        b.in_use = 1;
        b.x = cases[i].x;
        b.y = cases[i].y;
    }
    Bullet& mover = boss_shot.bullet[10];
    mover = Bullet{};
    mover.in_use = 1;
    mover.x = 100;
    mover.y = 100;
    mover.angle = 3.1415926535898 / 2;
    mover.speed = 3.0;
    MoveBossBullets();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(boss_shot.bullet[i].in_use, cases[i].stays ? 1 : 0)
            << cases[i].x << ", " << cases[i].y;
    }
    EXPECT_NEAR(mover.x, 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(mover.y, 103.0);
    EXPECT_EQ(mover.frame, 1);
    // One call moves the bullets and also advances the pattern clock and counts the phase timer
    // down, so it must run once per frame.
    EXPECT_EQ(boss_shot.frame, 1);
    EXPECT_EQ(boss.time_left, 9);
}

TEST_F(BossTest, FreeBossBulletIsTheLowestOrNone) {
    EXPECT_EQ(FindFreeBossBullet(), 0);
    for (Bullet& b : boss_shot.bullet) b.in_use = 1;
    EXPECT_EQ(FindFreeBossBullet(), -1);
    // The higher slot is freed first, and the lower one still wins.
    boss_shot.bullet[2999].in_use = 0;
    boss_shot.bullet[1500].in_use = 0;
    EXPECT_EQ(FindFreeBossBullet(), 1500);
}

TEST_F(BossTest, PatternTableFollowsThePhases) {
    // The table goes one entry past phase 5, and that entry repeats the first pattern.
    const BossPattern expected[] = {BossPattern0, BossPattern1, BossPattern2, BossPattern3,
                                    BossPattern4, BossPattern5, BossPattern0};
    for (int i = 0; i < BOSS_PATTERN_COUNT; ++i) EXPECT_EQ(boss_pattern[i], expected[i]) << i;
}

TEST_F(BossTest, PatternCountersSurviveANewGame) {
    spray_count = 7;
    floor_count = 11;
    burst_count = 22;
    rain_count = 33;
    fan_count = 44;
    laser_count = 5;
    SetDefaults();
    ResetGame();
    // ResetGame clears the boss and its bullets but leaves these alone, so a pattern that does not
    // zero its counter goes on from the previous game's value.
    EXPECT_EQ(spray_count, 7);
    EXPECT_EQ(floor_count, 11);
    EXPECT_EQ(burst_count, 22);
    EXPECT_EQ(rain_count, 33);
    EXPECT_EQ(fan_count, 44);
    EXPECT_EQ(laser_count, 5);
    EXPECT_EQ(boss.active, 0);
    EXPECT_EQ(boss_shot.in_use, 0);
}

}  // namespace
