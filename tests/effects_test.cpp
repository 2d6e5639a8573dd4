/*
 * Checks the short-lived pictures of the game and the state changed along with them: defeat
 * bursts, the bomb's pictures, the struck ship's burst and the boss's phase change. Each test
 * writes the game's global tables directly, runs one or more per-frame update functions, then
 * reads the same tables back. Effects share one fixed table of slots, so the tests find them by
 * slot and kind. The bomb tests depend on the order of the updates, because the spell gauge
 * drained in one step is what the next step judges. Sounds are checked as pending requests and
 * screen fades as fields of the fade record, so neither has to be played or drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assets/catalogue.h"
#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/screen_effects.h"
#include "fx/sprite_effects.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "player/bomb.h"
#include "player/player.h"
#include "test_world.h"

namespace {

// Keep the digits as they are. This value lies about 7e-15 above the closest double to pi, some 16
// units in the last place, while EXPECT_DOUBLE_EQ on the boss cut-in's angle allows only 4.
constexpr double kPi = 3.1415926535898;

// Common ground for the effect tests: a ship at (150, 400) with half of 100 on the gauge, which is
// plenty for the bomb tests that do not set their own. The expected positions of the glow, ring
// and vanishing burst come from this place.
class EffectsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ShipAt(150.0, 400.0).spell_gauge = 50.0;
    }
    // Writes the hold counter itself instead of feeding key input. The tests use 0 for released, 1
    // for the frame of the press and larger counts for a button held on.
    static void HoldBomb(int count) { pad_hold[button_map.bomb] = count; }
    // Overwrites the chosen slot with a zeroed effect, so whatever the test does not set starts at
    // 0, including frame, speed and scale. It skips the game's search for a free slot, so the test
    // knows the index in advance.
    static Effect& Make(int slot, int kind) {
        effect[slot] = Effect{};
        effect[slot].in_use = 1;
        effect[slot].kind = kind;
        return effect[slot];
    }
    // Slots come back in ascending order, so element 0 is the lowest live slot of that kind.
    static std::vector<int> Live(int kind) {
        std::vector<int> slots;
        for (int i = 0; i < EFFECT_MAX; ++i) {
            if (effect[i].in_use == 1 && effect[i].kind == kind) slots.push_back(i);
        }
        return slots;
    }
    // The steps of a playing frame that touch the bomb and the ship's burst, in their order.
    static void BombFrame() {
        // UpdateBomb takes its 0.083 from the gauge before UpdateEffects decides on the
        // last-moment bomb, so that decision sees the reduced gauge. AddPlayerDownEffect comes
        // last, so a burst made here gets its first update in the next frame.
        UpdateBomb();
        UpdateEffects();
        UpdateBombStart();
        AddPlayerDownEffect();
    }
};

// ---- enemy defeat bursts ---------------------------------------------------------

TEST_F(EffectsTest, DefeatMakesFiveBurstsOverNineFrames) {
    enemy[4].burst_colour = 3;
    enemy[4].x = 100.0;
    enemy[4].y = 50.0;
    AddDefeatMarker(4);
    std::vector<int> burst_frames;
    int marker_ended = -1;
    for (int f = 0; f < 12; ++f) {
        // Counting before and after shows a new burst only if none ends in between. That holds
        // here: a burst lasts 21 updates and the loop runs 12 frames.
        const int before = static_cast<int>(Live(EFFECT_ENEMY_BURST).size());
        UpdateDefeatMarkers();
        if (static_cast<int>(Live(EFFECT_ENEMY_BURST).size()) > before) burst_frames.push_back(f);
        if (marker_ended < 0 && defeat_marker[0].in_use == 0) marker_ended = f;
        UpdateEffects();
    }
    EXPECT_EQ(burst_frames, (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(marker_ended, 9);
    // The first burst went into slot 0 of an empty table. It has been updated 12 times by now, but
    // with speed 0 it still stands where the enemy fell.
    const Effect& first = effect[0];
    EXPECT_EQ(first.colour, 3);
    EXPECT_EQ(first.image, img_vanish[3]);
    EXPECT_EQ(first.blend, EFFECT_BLEND_ADD);
    EXPECT_EQ(first.x, 100.0);
    EXPECT_EQ(first.y, 50.0);
    EXPECT_EQ(first.speed, 0.0);
    // Each burst turns its own random way, within -pi ... pi.
    bool differ = false;
    // The angles are random, so only their range is fixed, and one burst that differs from the
    // first is enough to show they are not shared.
    for (int k : Live(EFFECT_ENEMY_BURST)) {
        EXPECT_GE(effect[k].rotation, -kPi);
        EXPECT_LE(effect[k].rotation, kPi);
        differ = differ || effect[k].rotation != first.rotation;
    }
    EXPECT_TRUE(differ);
}

TEST_F(EffectsTest, MarkerTableFullAndEffectTableFull) {
    for (DefeatMarker& m : defeat_marker) m.in_use = 1;
    // Any value but 0 will do: had the marker been written over a used slot, its x would no longer
    // be 0.
    enemy[0].x = 7.0;
    AddDefeatMarker(0);  // nowhere to go: nothing changes
    for (const DefeatMarker& m : defeat_marker) EXPECT_EQ(m.x, 0.0);

    std::memset(defeat_marker, 0, sizeof defeat_marker);
    // The table is filled with another kind, so a defeat burst found afterwards could only have
    // come from the marker.
    for (Effect& e : effect) {
        e.in_use = 1;
        e.kind = EFFECT_BOSS_CUTIN;
    }
    AddDefeatMarker(0);
    // Ten updates cover frames 0 to 9, and frame 9 is the one on which a marker ends when its
    // bursts do find room.
    for (int f = 0; f < 10; ++f) UpdateDefeatMarkers();
    EXPECT_EQ(defeat_marker[0].in_use, 0);  // the skipped bursts do not hold the marker
    EXPECT_TRUE(Live(EFFECT_ENEMY_BURST).empty());
}

// ---- fixed-length effects ----------------------------------------------------------

struct Checkpoint {
    // Counted from 1 and compared after the update has run. A list of checkpoints must be in
    // ascending order, because the test waits for one before it looks at the next.
    int updates;
    double scale;
    double brightness;
};

// One effect kind with its starting values and the course it should take. The life includes the
// update that clears in_use, so the last checkpoint can be at most one update earlier.
struct LifeCase {
    const char* name;
    int kind;
    double scale, brightness, speed, angle;
    int life;  // updates until it is gone
    std::vector<Checkpoint> checks;
};
// Parameterised tests print a case by its name, not its bytes.
void PrintTo(const LifeCase& c, std::ostream* os) {
    *os << c.name;
}

class EffectLifeTest : public EffectsTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(EffectLifeTest, ShapeOverTime) {
    const LifeCase& c = GetParam();
    Effect& e = Make(0, c.kind);
    e.scale = c.scale;
    e.brightness = c.brightness;
    e.speed = c.speed;
    e.angle = c.angle;
    int updates = 0;
    size_t next = 0;
    // The limit of 1000 turns an effect that never ends into a failed life check instead of a
    // hang.
    while (e.in_use == 1 && updates < 1000) {
        UpdateEffects();
        ++updates;
        if (next < c.checks.size() && c.checks[next].updates == updates) {
            EXPECT_NEAR(e.scale, c.checks[next].scale, 1e-9) << "after " << updates;
            EXPECT_NEAR(e.brightness, c.checks[next].brightness, 1e-9) << "after " << updates;
            ++next;
        }
    }
    EXPECT_EQ(updates, c.life);
    // A checkpoint that was never reached would otherwise pass unnoticed, since its comparisons
    // would not have run.
    EXPECT_EQ(next, c.checks.size());
}

// The checkpoints sit on both sides of each change of pace. The enemy burst grows by 0.08 per
// update and loses 25 brightness from update 11 on: 255 - 10 * 25 = 5 at update 20. The boss burst
// shrinks by 0.06 for 24 updates, 3 - 1.44 = 1.56, then grows by 0.3. The boss cut-in gains 4 per
// update up to 51 * 4 = 204, holds until update 80, then loses 4: 204 - 49 * 4 = 8 at update 129.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EffectLifeTest,
    ::testing::Values(
        // Full strength for 10 frames, last drawn at strength 5 and scale 1.6.
        LifeCase{"EnemyBurst",
                 EFFECT_ENEMY_BURST,
                 0.0,
                 255.0,
                 0.0,
                 0.0,
                 21,
                 {{10, 0.8, 255.0}, {11, 0.88, 230.0}, {20, 1.6, 5.0}}},
        // Shrinks 18 frames (below 0), then grows by 0.2.
        LifeCase{"PlayerVanish",
                 EFFECT_PLAYER_VANISH,
                 1.0,
                 255.0,
                 0.0,
                 0.0,
                 50,
                 {{18, 1.0 - 18 * 0.07, 165.0},
                  {19, 1.0 - 18 * 0.07 + 0.2, 160.0},
                  {49, 1.0 - 18 * 0.07 + 31 * 0.2, 10.0}}},
        LifeCase{"BossBurst",
                 EFFECT_BOSS_BURST,
                 3.0,
                 255.0,
                 0.0,
                 0.0,
                 90,
                 {{24, 1.56, 183.0}, {25, 1.86, 180.0}}},
        LifeCase{"BossCutin",
                 EFFECT_BOSS_CUTIN,
                 1.0,
                 0.0,
                 0.5,
                 -kPi / 2,
                 130,
                 {{51, 1.0, 204.0}, {80, 1.0, 204.0}, {81, 1.0, 200.0}, {129, 1.0, 8.0}}}),
    [](const ::testing::TestParamInfo<LifeCase>& param_info) {
        return std::string(param_info.param.name);
    });

// A speed of 0.5 has to give 100 pixels in 100 updates, so this kind covers twice its speed per
// update. The unknown kind in the next test covers its speed once. The angle of -pi/2 points up,
// towards smaller y.
TEST_F(EffectsTest, BossCutinRisesOnePixelPerFrame) {
    Effect& e = Make(0, EFFECT_BOSS_CUTIN);
    e.x = BOSS_CUTIN_X;
    e.y = BOSS_CUTIN_Y;
    e.speed = 0.5;
    e.angle = -kPi / 2;
    for (int f = 0; f < 100; ++f) UpdateEffects();
    EXPECT_NEAR(e.y, BOSS_CUTIN_Y - 100.0, 1e-6);
    EXPECT_NEAR(e.x, BOSS_CUTIN_X, 1e-6);
}

TEST_F(EffectsTest, UnknownKindLogsEveryFrameAndStillMoves) {
    Effect& e = Make(3, 9);
    e.speed = 2.0;
    e.brightness = 77.0;
    UpdateEffects();
    UpdateEffects();
    EXPECT_EQ(e.in_use, 1);
    EXPECT_NEAR(e.x, 4.0, 1e-12);
    EXPECT_EQ(e.brightness, 77.0);
    const std::string log = LogText();
    const std::string line = "effect設定エラー\n";
    // The second search starts one byte after the first hit, so it would find a further copy of
    // the line. Two updates have run, yet only one copy may be in the log.
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "said once a start";
}

// ---- bomb pictures -------------------------------------------------------------------

TEST_F(EffectsTest, BombGlowFollowsShipDimsWorldAndTicksOnLowGauge) {
    Effect& glow = Make(0, EFFECT_BOMB_GLOW);
    glow.blend = EFFECT_BLEND_ALPHA;
    HoldBomb(5);
    // On frame 41 with a gauge of 50 there is no tick. The next steps lower the gauge to 9.9 and
    // tick on frame 40 but not on 41, so both the gauge and the ship's frame count matter.
    player.frame = 41;
    UpdateEffects();
    EXPECT_EQ(world_brightness, WORLD_DIMMED);
    EXPECT_EQ(glow.x, 150.0);
    EXPECT_EQ(glow.y, 400.0);
    EXPECT_EQ(glow.brightness, 125.0);
    EXPECT_NEAR(glow.scale, 0.005, 1e-12);
    EXPECT_EQ(se_request[SE_COUNT], 0);  // full enough gauge

    player.spell_gauge = 9.9;
    player.frame = 40;
    UpdateEffects();
    EXPECT_EQ(se_request[SE_COUNT], 1);
    // The request stays set until something clears it, so it is reset by hand to let the next
    // check see only its own update.
    se_request[SE_COUNT] = 0;
    player.frame = 41;
    UpdateEffects();
    EXPECT_EQ(se_request[SE_COUNT], 0);

    // A struck ship only shrinks the glow to nothing. The slot stays in use, unlike when the bomb
    // ends.
    player.state = PLAYER_HIT;
    UpdateEffects();
    EXPECT_EQ(glow.scale, 0.0);
    EXPECT_EQ(glow.in_use, 1);
}

struct BombEndCase {
    const char* name;
    int hold;
    double gauge;
};
// Parameterised tests print a case by its name, not its bytes.
void PrintTo(const BombEndCase& c, std::ostream* os) {
    *os << c.name;
}

class BombPictureEndTest : public EffectsTest, public ::testing::WithParamInterface<BombEndCase> {};

// The first update, with the button held and gauge left, dims the world, so the return to full
// brightness in the second is a real change. The enemy burst in slot 3 shows that only the bomb's
// pictures are removed.
TEST_P(BombPictureEndTest, GlowCutinAndRingGoTogether) {
    const BombEndCase& c = GetParam();
    Make(0, EFFECT_BOMB_GLOW);
    Make(1, EFFECT_BOMB_CUTIN).speed = 4.0;
    Make(2, EFFECT_BOMB_RING);
    Make(3, EFFECT_ENEMY_BURST);
    HoldBomb(3);
    UpdateEffects();
    ASSERT_EQ(world_brightness, WORLD_DIMMED);
    HoldBomb(c.hold);
    player.spell_gauge = c.gauge;
    UpdateEffects();
    EXPECT_EQ(effect[0].in_use, 0);
    EXPECT_EQ(effect[1].in_use, 0);
    EXPECT_EQ(effect[2].in_use, 0);
    EXPECT_EQ(effect[3].in_use, 1);
    EXPECT_EQ(world_brightness, WORLD_BRIGHT);
}

// Each case breaks one condition and keeps the other: the button is up with 50 on the gauge, or
// still held with the gauge just under 0.1.
INSTANTIATE_TEST_SUITE_P(Ends, BombPictureEndTest,
                         ::testing::Values(BombEndCase{"Released", 0, 50.0},
                                           BombEndCase{"GaugeDry", 9, 0.0999}),
                         [](const ::testing::TestParamInfo<BombEndCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

// Brightness climbs by 15 per update from 100 to 100 + 14 * 15 = 310, holds through update 20,
// then falls by 5. It is meant to pass 255 here, so a clamp in the update would break these
// numbers.
TEST_F(EffectsTest, BombCutinFadesInSlidesAndStops) {
    Effect& e = Make(0, EFFECT_BOMB_CUTIN);
    e.x = 192.0;
    e.brightness = 100.0;
    e.speed = 4.0;
    HoldBomb(1);
    for (int f = 1; f <= 40; ++f) {
        UpdateEffects();
        if (f == 14) {
            EXPECT_NEAR(e.brightness, 310.0, 1e-9);
        }
        if (f == 20) {
            EXPECT_NEAR(e.brightness, 310.0, 1e-9);
        }
        if (f == 21) {
            EXPECT_NEAR(e.brightness, 305.0, 1e-9);
        }
    }
    EXPECT_NEAR(e.speed, 0.0, 1e-9);
    const double stop_x = e.x;
    // The speed has just reached 0, so update 41 does not move the picture. By update 42 the speed
    // has dropped below 0 and x decreases.
    UpdateEffects();
    EXPECT_NEAR(e.x, stop_x, 1e-9);
    UpdateEffects();
    EXPECT_LT(e.x, stop_x);  // drifts back left
}

TEST_F(EffectsTest, BombRingGrowsToFourThenRestartsAtTheShip) {
    Effect& e = Make(0, EFFECT_BOMB_RING);
    e.x = 150.0;
    e.y = 400.0;
    HoldBomb(1);
    for (int f = 0; f < 40; ++f) UpdateEffects();
    EXPECT_NEAR(e.scale, 4.0, 1e-9);
    // The ring keeps the place where it started while the ship moves away, and takes the new
    // position only at its restart.
    player.x = 60.0;
    UpdateEffects();  // holds one frame
    EXPECT_NEAR(e.scale, 4.0, 1e-9);
    EXPECT_EQ(e.x, 150.0);
    UpdateEffects();  // restarts where the ship is now
    EXPECT_EQ(e.scale, 0.0);
    EXPECT_EQ(e.x, 60.0);
    EXPECT_EQ(e.frame, 1);
    int cycle = 1;
    double top = 0.0;
    // The frame is already 1 on entry, so the test on cycle lets the first pass in. The restart
    // leaves frame at 1 and not 0, which costs a later cycle one growing step: 39 steps of 0.1
    // give 3.9, then one update holds and the 41st restarts.
    while (e.frame != 1 || cycle == 1) {
        top = std::max(top, e.scale);
        UpdateEffects();
        ++cycle;
        ASSERT_LT(cycle, 100);
    }
    EXPECT_NEAR(top, 3.9, 1e-9);
    EXPECT_EQ(cycle - 1, 41);  // later cycles last 41 frames
}

// ---- ship's vanishing burst and the last-moment bomb ------------------------------------

TEST_F(EffectsTest, StruckShipGetsAVanishingBurstOnTheFrameOfTheHit) {
    struct Case {
        int state, frame;
        bool burst;
    };
    // The case that makes a burst must stay last, since the live count is checked after each case
    // and a burst made earlier would remain in the table.
    for (const Case& c : {Case{PLAYER_HIT, 1, false}, Case{PLAYER_ALIVE, 0, false},
                          Case{PLAYER_RESPAWN, 0, false}, Case{PLAYER_HIT, 0, true}}) {
        player.state = c.state;
        player.frame = c.frame;
        AddPlayerDownEffect();
        EXPECT_EQ(Live(EFFECT_PLAYER_VANISH).size(), c.burst ? 1u : 0u) << c.state << c.frame;
    }
    const Effect& e = effect[0];
    EXPECT_EQ(e.x, 150.0);
    EXPECT_EQ(e.y, 400.0);
    EXPECT_EQ(e.scale, 1.0);
    EXPECT_EQ(e.brightness, 255.0);
    EXPECT_EQ(e.blend, EFFECT_BLEND_ALPHA);
    EXPECT_EQ(e.speed, 0.0);
    // The picture may be any of the vanish cells, so only membership in the array is checked.
    EXPECT_NE(std::find(img_vanish, img_vanish + VANISH_CELLS, e.image), img_vanish + VANISH_CELLS);
}

class LastMomentBombTest : public EffectsTest {
protected:
    // Struck in this frame: the burst is up, and there are bullets everywhere.
    void SetUp() override {
        EffectsTest::SetUp();
        player.state = PLAYER_HIT;
        player.frame = 0;
        AddPlayerDownEffect();
        // Bullets whose owner has gone are still in flight, so the wipe has to reach this group as
        // well as an active one.
        shot[1].status = SHOT_OWNER_GONE;
        for (int b : {0, 500, 999}) {
            PlaceBullet(0, b, 10.0, 0.0);  // far from the ship: only a wipe removes them
            PlaceBullet(1, b, 0.0, 0.0);
            boss_shot.bullet[b].in_use = 1;  // the boss's table itself stays switched off
        }
        // Makes sure the group's end mark takes in bullet 999, so that the last bullet counts as
        // part of the group.
        ASSERT_EQ(shot[0].bullet_end, SHOT_BULLET_MAX);
        boss_shot.bullet[2999].in_use = 1;
        // Moves past the frame of the hit. At frame 0 a further AddPlayerDownEffect would add a
        // second burst.
        player.frame = 5;
    }
    // Ten after SetUp: three in each of the two groups and four in the boss's table. The boss's
    // bullets are counted whether or not its table is switched on.
    static int LiveBullets() {
        int n = 0;
        for (int g = 0; g < 2; ++g) {
            for (const Bullet& b : shot[g].bullet) n += b.in_use;
        }
        for (const Bullet& b : boss_shot.bullet) n += b.in_use;
        return n;
    }
};

TEST_F(LastMomentBombTest, PressWithNineWipesEveryBulletAndLeaves4Point917) {
    player.spell_gauge = 9.0;
    HoldBomb(1);
    BombFrame();
    // The normal bomb's 0.083 goes first, and the 8.917 left is enough for the last-moment bomb to
    // take its 4.
    EXPECT_NEAR(player.spell_gauge, 9.0 - 0.083 - 4.0, 1e-12);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(fade.active, 1);
    EXPECT_EQ(fade.kind, FADE_OUT);
    EXPECT_EQ(fade.length, 90);
    EXPECT_EQ(fade.count, 0);
    EXPECT_EQ(player.invincible, 1);
    EXPECT_EQ(player.state, PLAYER_ALIVE);  // the normal bomb of the same press saves the ship
}

TEST_F(LastMomentBombTest, PressWith5Point05OnlyStartsANormalBomb) {
    player.spell_gauge = 5.05;
    HoldBomb(1);
    BombFrame();
    // After the 0.083 only 4.967 is left, which is too little for the wipe although it exceeds the
    // price of 4. All ten bullets stay and no fade starts.
    EXPECT_NEAR(player.spell_gauge, 5.05 - 0.083, 1e-12);
    EXPECT_EQ(LiveBullets(), 10);
    EXPECT_EQ(fade.active, 0);
    EXPECT_EQ(player.invincible, 0);
    EXPECT_EQ(player.state, PLAYER_ALIVE);
    EXPECT_EQ(se_request[SE_BOMB], 1);
}

TEST_F(LastMomentBombTest, HeldNotPressedDoesNothing) {
    player.spell_gauge = 50.0;
    // A count of 2 means the button went down a frame earlier. The burst is up and the gauge is
    // ample, so the missing press is the only thing that prevents the wipe.
    HoldBomb(2);
    UpdateEffects();
    EXPECT_EQ(LiveBullets(), 10);
    EXPECT_EQ(player.spell_gauge, 50.0);
}

TEST_F(LastMomentBombTest, TwoBurstsWithNineOnlyTheFirstTriggers) {
    // SetUp has already made one burst, and going back to the frame of the hit makes the second.
    player.state = PLAYER_HIT;
    player.frame = 0;
    AddPlayerDownEffect();
    ASSERT_EQ(Live(EFFECT_PLAYER_VANISH).size(), 2u);
    player.spell_gauge = 9.0;
    player.invincible = 100;  // an invincible ship loses a frame of it
    HoldBomb(1);
    UpdateBomb();
    UpdateEffects();
    // The first burst leaves 4.917, too little for the second. Had both triggered, the gauge would
    // be at 0.917 and the invincibility count at 102.
    EXPECT_NEAR(player.spell_gauge, 4.917, 1e-9);
    EXPECT_EQ(player.invincible, 101);
}

TEST_F(LastMomentBombTest, OfferedInTheUpdateThatEndsTheBurst) {
    Effect& burst = effect[Live(EFFECT_PLAYER_VANISH)[0]];
    // The burst lives for 50 updates, so the next one is its last. The offer must still be made in
    // that same update.
    burst.frame = 49;
    player.spell_gauge = 20.0;
    HoldBomb(1);
    UpdateEffects();
    EXPECT_EQ(burst.in_use, 0);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(player.spell_gauge, 16.0);
    // Once gone, a press does nothing.
    player.spell_gauge = 20.0;
    // The hold counter still reads 1, so this counts as a press with a full enough gauge. Only the
    // burst is missing.
    UpdateEffects();
    EXPECT_EQ(player.spell_gauge, 20.0);
}

// ---- boss phase change -------------------------------------------------------------------

class BossEffectsTest : public EffectsTest {
protected:
    // Sets up the one moment at which AddBossEffects acts: an active boss, waiting, with its pause
    // counter at the trigger value. The tests then choose hp, which separates a beaten phase from
    // one that ran out of time.
    void SetUp() override {
        EffectsTest::SetUp();
        boss.active = 1;
        boss.state = BOSS_WAITING;
        boss.wait_count = BOSS_EFFECT_WAIT;
        boss.x = 192.0;
        boss.y = 112.0;
    }
};

TEST_F(BossEffectsTest, BeatenPhaseBurstsWithSoundFlashAndCutin) {
    boss.hp = 0;
    AddBossEffects();
    ASSERT_EQ(Live(EFFECT_BOSS_BURST).size(), 1u);
    const Effect& burst = effect[Live(EFFECT_BOSS_BURST)[0]];
    EXPECT_EQ(burst.x, 192.0);
    EXPECT_EQ(burst.y, 112.0);
    EXPECT_EQ(burst.scale, 3.0);
    EXPECT_EQ(burst.brightness, 255.0);
    EXPECT_EQ(se_request[SE_ENEMY_DOWN], 1);
    EXPECT_EQ(se_request[SE_BOSS_CHANGE], 1);
    ASSERT_EQ(Live(EFFECT_BOSS_CUTIN).size(), 1u);
    const Effect& cutin = effect[Live(EFFECT_BOSS_CUTIN)[0]];
    EXPECT_EQ(cutin.x, 288.0);
    EXPECT_EQ(cutin.y, 298.0);
    EXPECT_EQ(cutin.image, img_boss_portrait);
    EXPECT_EQ(cutin.brightness, 0.0);
    EXPECT_EQ(cutin.scale, 1.0);
    EXPECT_EQ(cutin.speed, 0.5);
    EXPECT_DOUBLE_EQ(cutin.angle, -kPi / 2);
    EXPECT_EQ(fade.active, 1);
    EXPECT_EQ(fade.kind, FADE_FLASH);
    EXPECT_EQ(fade.length, 30);
    EXPECT_EQ(fade.count, 0);
}

TEST_F(BossEffectsTest, TimedOutPhaseGetsOnlyFlashAndCutin) {
    // A single point of hp left is enough to count as not beaten, so the burst and both sounds are
    // left out.
    boss.hp = 1;
    AddBossEffects();
    EXPECT_TRUE(Live(EFFECT_BOSS_BURST).empty());
    EXPECT_EQ(Live(EFFECT_BOSS_CUTIN).size(), 1u);
    EXPECT_EQ(se_request[SE_ENEMY_DOWN], 0);
    EXPECT_EQ(se_request[SE_BOSS_CHANGE], 0);
    EXPECT_EQ(fade.active, 1);
}

TEST_F(BossEffectsTest, OnlyOnPauseFrame75) {
    boss.hp = 0;
    for (auto [state, wait] : {std::pair{BOSS_WAITING, 74}, std::pair{BOSS_WAITING, 76},
                               std::pair{BOSS_ATTACKING, 75}}) {
        boss.state = state;
        boss.wait_count = wait;
        AddBossEffects();
    }
    // Slot 0 being free after all three calls shows that no effect of any kind was made, not just
    // no burst or cut-in.
    EXPECT_EQ(FindFreeEffect(), 0);
    EXPECT_EQ(fade.active, 0);
    EXPECT_EQ(se_request[SE_BOSS_CHANGE], 0);
}

TEST_F(BossEffectsTest, FullEffectTableStillFlashesAndSounds) {
    // With no free slot the pictures are dropped, but the sounds and the flash do not need one and
    // must still come. The hp of -5 shows that a last hit going below 0 also counts as beaten.
    for (Effect& e : effect) {
        e.in_use = 1;
        e.kind = EFFECT_ENEMY_BURST;
    }
    boss.hp = -5;
    AddBossEffects();
    EXPECT_EQ(se_request[SE_ENEMY_DOWN], 1);
    EXPECT_EQ(fade.active, 1);
    EXPECT_TRUE(Live(EFFECT_BOSS_CUTIN).empty());
}

}  // namespace
