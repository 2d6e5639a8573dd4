/*
 * Plays the bomb frame by frame without a game loop: a test writes the button's hold count and the
 * global tables, calls UpdateBomb or UpdateBombStart by hand, then reads the same globals back.
 * UpdateBomb grows a square round the ship while the button is held, spends gauge, and damages or
 * erases what it meets during that growth. UpdateBombStart handles the press itself: sounds,
 * effects and the rescue of a struck ship. Reach and gauge left by one call carry into the next
 * within a test, so the order of writes and calls matters.
 */
#include "player/bomb.h"

#include <gtest/gtest.h>

#include <cstring>

#include "assets/catalogue.h"
#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/sprite_effects.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "player/items.h"
#include "player/player.h"
#include "test_world.h"

namespace {

// The expected numbers rest on the base world: ship at 192, 336 with three lives, a gauge of 10,
// and a power that a fifth of, truncated, makes 60 damage.
class BombTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Free enemy slots far from the ship, so only the enemies a test places are inside.
        for (Enemy& e : enemy) {
            e.x = -1000.0;
            e.y = -1000.0;
        }
    }
    // Writes the count straight into the pad table: 0 is released, 1 is the frame of the press,
    // and larger counts mean the button is still held.
    static void HoldBomb(int count) { pad_hold[button_map.bomb] = count; }
    // An enemy the bomb cannot defeat.
    static Enemy& Target(int j, double x, double y) { return PlaceEnemy(j, x, y, 10000); }
    // Checks in_use as well as kind, because a freed slot may still carry its old kind.
    static int CountEffects(int kind) {
        int n = 0;
        for (const Effect& e : effect) n += e.in_use == 1 && e.kind == kind;
        return n;
    }
};

TEST_F(BombTest, SquareGrowsThirtyStepsAFrameAndVanishesOnRelease) {
    HoldBomb(1);
    UpdateBomb();
    // The reach grows 0.015 for each enemy slot swept, so 30 slots give 0.45. The repeated
    // additions round, hence the tolerance.
    EXPECT_NEAR(bomb_reach, 0.45, 1e-9);
    HoldBomb(2);
    UpdateBomb();
    EXPECT_NEAR(bomb_reach, 0.90, 1e-9);
    EXPECT_NEAR(player.spell_gauge, 10.0 - 2 * 0.083, 1e-12);
    HoldBomb(0);
    UpdateBomb();
    EXPECT_EQ(bomb_reach, 0.0);
    // The release frame costs nothing: the gauge still shows two payments of 0.083.
    EXPECT_NEAR(player.spell_gauge, 10.0 - 2 * 0.083, 1e-12);
}

TEST_F(BombTest, BossUnderAttackAddsAThirtyFirstStep) {
    boss.active = 1;
    boss.state = BOSS_ATTACKING;
    boss.x = 192.0;
    boss.y = 0.0;
    boss.hp = 1000;
    HoldBomb(1);
    UpdateBomb();
    EXPECT_NEAR(bomb_reach, 0.465, 1e-9);
    EXPECT_EQ(boss.hp, 1000);  // far outside the square
    boss.state = BOSS_WAITING;
    // Cleared by hand, or the next call would grow on from 0.465 and the missing step could not be
    // read off.
    bomb_reach = 0.0;
    UpdateBomb();
    EXPECT_NEAR(bomb_reach, 0.45, 1e-9);
}

TEST_F(BombTest, StruckShipBombRestartsItsSquareEveryFrame) {
    // While the ship is struck the reach does not build up: three held frames end at 0.45 each,
    // not at 0.45, 0.90 and 1.35.
    player.state = PLAYER_HIT;
    HoldBomb(5);
    for (int f = 0; f < 3; ++f) {
        UpdateBomb();
        EXPECT_NEAR(bomb_reach, 0.45, 1e-9);
    }
}

TEST_F(BombTest, DoesNothingAfterTheStageIsClearedOrWithoutGauge) {
    Target(0, 192.0, 336.0);
    HoldBomb(3);
    // A leftover reach makes the reset visible; starting from 0 the check would pass even if
    // nothing were cleared.
    bomb_reach = 2.0;
    func_state = STATE_CLEAR;
    UpdateBomb();
    EXPECT_EQ(bomb_reach, 0.0);
    EXPECT_EQ(enemy[0].hp, 10000);
    EXPECT_EQ(player.spell_gauge, 10.0);

    // Back to play first, so that only the gauge, just under 0.1, can be what stops the bomb.
    func_state = STATE_PLAY;
    player.spell_gauge = 0.0999;
    bomb_reach = 2.0;
    UpdateBomb();
    EXPECT_EQ(bomb_reach, 0.0);
    EXPECT_EQ(enemy[0].hp, 10000);
    EXPECT_EQ(player.spell_gauge, 0.0999);
}

TEST_F(BombTest, EachEnemyMeetsTheSquareOfItsOwnSweep) {
    // Enemy j is tested after j + 1 growth steps: half side 0.015 * (j + 1).
    Target(0, 192.0 + 0.010, 336.0);  // inside 0.015
    Target(1, 192.0 + 0.040, 336.0);  // outside 0.030, though inside the final 0.45
    Target(29, 192.0, 336.0 - 0.44);  // inside 0.45
    Target(10, 192.0 + 0.2, 336.0);   // outside 0.165
    HoldBomb(1);
    UpdateBomb();
    EXPECT_EQ(enemy[0].hp, 10000 - 60);
    EXPECT_EQ(enemy[1].hp, 10000);
    EXPECT_EQ(enemy[29].hp, 10000 - 60);
    EXPECT_EQ(enemy[10].hp, 10000);
}

TEST_F(BombTest, DamageIsPowerOverFiveAndSkipsFreeSlots) {
    // 304 / 5 is 60.8, and the fraction is dropped, so the hit is 60.
    player.power = 304;
    Target(3, 192.0, 336.0);
    // The copy sits on the same spot with the same hp, so in_use is the only thing that can spare
    // it.
    enemy[4] = enemy[3];
    enemy[4].in_use = 0;
    HoldBomb(1);
    UpdateBomb();
    EXPECT_EQ(enemy[3].hp, 10000 - 60);
    EXPECT_EQ(enemy[4].hp, 10000);
}

TEST_F(BombTest, ErasesBulletsStrictlyInsideTheSquareOnly) {
    bomb_reach = 9.55;  // held for a while: this frame ends near 10.0
    double reach = bomb_reach;
    // Repeats the sweep's own additions instead of multiplying, so the result can be compared
    // exactly and the edge bullet lies on the final reach.
    for (int j = 0; j < ENEMY_MAX; ++j) reach += BOMB_GROWTH;
    // 9.9 off on both axes is about 14 from the ship, so a circle of radius 10 would miss it; the
    // square does not.
    Bullet& inside = PlaceBullet(0, 5, 192.0 + 9.9, 336.0 - 9.9);
    Bullet& on_edge = PlaceBullet(1, 0, 192.0 + reach, 336.0);
    Bullet& outside = PlaceBullet(2, 999, 192.0, 336.0 + 10.5);
    Bullet& idle_group = PlaceBullet(0, 6, 192.0, 336.0);
    shot[2].status = SHOT_OWNER_GONE;  // a group whose owner is gone still loses bullets
    Bullet& gone_owner = PlaceBullet(2, 0, 191.0, 337.0);
    shot[2].status = SHOT_OWNER_GONE;
    // The edge bullet's group must be active, otherwise it would survive by being skipped and not
    // by its distance.
    shot[1].status = SHOT_ACTIVE;
    HoldBomb(20);
    UpdateBomb();
    ASSERT_EQ(bomb_reach, reach);
    EXPECT_EQ(inside.in_use, 0);
    EXPECT_EQ(on_edge.in_use, 1);
    EXPECT_EQ(outside.in_use, 1);
    EXPECT_EQ(idle_group.in_use, 0);
    EXPECT_EQ(gone_owner.in_use, 0);

    // A free group is not looked at.
    Bullet& free_group = PlaceBullet(1, 1, 192.0, 336.0);
    shot[1].status = SHOT_FREE;
    UpdateBomb();
    EXPECT_EQ(free_group.in_use, 1);
}

TEST_F(BombTest, BossBulletsGoOnlyWhileTheBossIsTested) {
    boss_shot.bullet[7] = Bullet{};
    boss_shot.bullet[7].in_use = 1;
    boss_shot.bullet[7].x = 192.0;
    boss_shot.bullet[7].y = 336.0;
    HoldBomb(1);
    UpdateBomb();
    EXPECT_EQ(boss_shot.bullet[7].in_use, 1);  // no boss fight: its pool is not swept
    boss.active = 1;
    boss.state = BOSS_ATTACKING;
    boss.x = 192.0;
    boss.y = 336.2;  // inside 0.465 only: the boss sweep is the 31st
    boss.hp = 5000;
    UpdateBomb();
    EXPECT_EQ(boss_shot.bullet[7].in_use, 0);
    EXPECT_EQ(boss.hp, 5000 - 60);
    // With three lives the boss hit scores 60 * 3 / 10 = 18.
    EXPECT_EQ(player.score, 60 * 3 / 10);
}

// want_score is the gain alone, damage times lives over ten with the fraction dropped: 23 with 3
// lives is 69 / 10, so 6, and 9 with 1 life gives 0.
struct DamageBossCase {
    int d, lives, want_score;
};

TEST_F(BombTest, DamageBossScoresByLives) {
    for (const DamageBossCase& c :
         {DamageBossCase{60, 3, 18}, DamageBossCase{23, 3, 6}, DamageBossCase{23, 0, 0},
          DamageBossCase{9, 1, 0}, DamageBossCase{100, 7, 70}}) {
        boss.hp = 1000;
        // A non-zero start shows that the gain is added to the score and does not replace it.
        player.score = 5;
        player.lives = c.lives;
        DamageBoss(c.d);
        EXPECT_EQ(boss.hp, 1000 - c.d) << c.d << " x " << c.lives;
        EXPECT_EQ(player.score, 5 + c.want_score) << c.d << " x " << c.lives;
    }
}

// 0.1 is still enough for UpdateBomb, which leaves 0.1 - 0.083 = 0.017. UpdateBombStart then
// clears that unusable rest, so the next held frame has no square and does no damage.
TEST_F(BombTest, GaugeAtExactlyOneTenthWorksOneFrameThenEmpties) {
    player.spell_gauge = 0.1;
    Target(0, 192.0, 336.0);
    HoldBomb(4);
    UpdateBomb();
    EXPECT_NEAR(player.spell_gauge, 0.017, 1e-12);
    EXPECT_EQ(enemy[0].hp, 10000 - 60);
    UpdateBombStart();
    EXPECT_EQ(player.spell_gauge, 0.0);
    EXPECT_EQ(se_request[SE_NO_GAUGE], 0);  // held, not pressed: silent
    HoldBomb(5);
    UpdateBomb();
    EXPECT_EQ(bomb_reach, 0.0);
    EXPECT_EQ(enemy[0].hp, 10000 - 60);
}

TEST_F(BombTest, PressWithEmptyGaugeBeepsAndZeroesIt) {
    player.spell_gauge = 0.05;
    HoldBomb(1);
    UpdateBombStart();
    EXPECT_EQ(se_request[SE_NO_GAUGE], 1);
    EXPECT_EQ(player.spell_gauge, 0.0);
    EXPECT_EQ(bomb_frame, 0);
    EXPECT_EQ(se_request[SE_BOMB], 0);
}

TEST_F(BombTest, PressStartsOneBombWithGlowCutInAndRing) {
    // Moves the ship off its usual place, so effects that start at the ship can be told from the
    // cut-in, which has a fixed position.
    player.x = 100.0;
    player.y = 200.0;
    HoldBomb(1);
    UpdateBombStart();
    EXPECT_EQ(bomb_start, 0);  // the marker lasts one step
    EXPECT_EQ(bomb_frame, 1);
    EXPECT_EQ(se_request[SE_BOMB], 1);
    EXPECT_EQ(se_request[SE_BOMB_RELEASE], 1);
    // Cut-in and ring come first from StartBomb, the glow after them.
    EXPECT_EQ(effect[0].kind, EFFECT_BOMB_CUTIN);
    EXPECT_EQ(effect[0].x, 192.0);
    EXPECT_EQ(effect[0].y, 224.0);
    EXPECT_EQ(effect[0].scale, 0.7);
    EXPECT_EQ(effect[0].speed, 4.0);
    EXPECT_EQ(effect[0].brightness, 100.0);
    EXPECT_EQ(effect[0].image, img_bomb_cutin);
    EXPECT_EQ(effect[1].kind, EFFECT_BOMB_RING);
    EXPECT_EQ(effect[1].x, 100.0);
    EXPECT_EQ(effect[1].brightness, 80.0);
    EXPECT_EQ(effect[1].image, img_bomb_ring);
    EXPECT_EQ(effect[2].kind, EFFECT_BOMB_GLOW);
    EXPECT_EQ(effect[2].y, 200.0);
    EXPECT_EQ(effect[2].brightness, 0.0);
    EXPECT_EQ(effect[2].image, img_bomb_glow);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(effect[k].in_use, 1);
        EXPECT_EQ(effect[k].blend, EFFECT_BLEND_ALPHA);
        EXPECT_EQ(effect[k].frame, 0);
    }

    // Holding on starts nothing more.
    std::memset(se_request, 0, sizeof se_request);
    // The sound requests were cleared above, so a second start would show up as a new SE_BOMB.
    // bomb_frame stays at 1 because UpdateBombStart does not advance it.
    for (int hold = 2; hold < 40; ++hold) {
        HoldBomb(hold);
        UpdateBombStart();
    }
    EXPECT_EQ(se_request[SE_BOMB], 0);
    EXPECT_EQ(CountEffects(EFFECT_BOMB_GLOW), 1);
    EXPECT_EQ(bomb_frame, 1);
}

TEST_F(BombTest, NoStartWithoutPressOrWhileReenteringOrAtExactlyOneTenth) {
    struct Case {
        int hold;
        int state;
        double gauge;
    };
    // Each case breaks one condition and leaves the others good. The last shows that starting
    // needs more than 0.1, although a held bomb still works at exactly that value.
    for (const Case& c :
         {Case{2, PLAYER_ALIVE, 10.0}, Case{0, PLAYER_ALIVE, 10.0}, Case{1, PLAYER_RESPAWN, 10.0},
          Case{1, PLAYER_DOWN, 10.0}, Case{1, PLAYER_ALIVE, 0.1}}) {
        player.state = c.state;
        player.spell_gauge = c.gauge;
        HoldBomb(c.hold);
        UpdateBombStart();
        EXPECT_EQ(se_request[SE_BOMB], 0) << c.hold << " " << c.state << " " << c.gauge;
        // Slot 0 still being free means no effect was placed, by this case or an earlier one.
        EXPECT_EQ(FindFreeEffect(), 0);
    }
}

TEST_F(BombTest, FullEffectTableStillStartsTheBomb) {
    // With no slot free, the burst count at the end proves that none was overwritten, while the
    // rescue and the sound must happen regardless.
    for (Effect& e : effect) {
        e.in_use = 1;
        e.kind = EFFECT_ENEMY_BURST;
    }
    player.state = PLAYER_HIT;
    HoldBomb(1);
    UpdateBombStart();
    EXPECT_EQ(player.state, PLAYER_ALIVE);
    EXPECT_EQ(se_request[SE_BOMB], 1);
    EXPECT_EQ(CountEffects(EFFECT_ENEMY_BURST), EFFECT_MAX);
}

TEST_F(BombTest, BombTenFramesAfterAHitSavesTheShip) {
    player.state = PLAYER_HIT;
    player.frame = 0;
    player.power = 0;  // the hit already took its power
    for (int f = 1; f <= 40; ++f) {
        HoldBomb(f == 10 ? 1 : 0);
        // The state update comes before the bomb, so the press on frame 10 follows ten updates of
        // the struck ship.
        UpdatePlayerState();
        UpdateBombStart();
    }
    EXPECT_EQ(player.state, PLAYER_ALIVE);
    EXPECT_EQ(player.lives, 3);
    EXPECT_EQ(FindFreeItem(), 0);  // no power items dropped
    EXPECT_EQ(player.power, 0);
    EXPECT_EQ(player.frame, 40);  // kept counting through the rescue
    EXPECT_EQ(player.x, 192.0);
}

}  // namespace
