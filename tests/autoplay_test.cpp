// The driver's built-in player on hand-built situations: it steers clear of
// bullets and beams, settles low under its target, saves a struck ship with the
// bomb, and walks the menus with fresh presses.
#include "autoplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/defaults.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "input/key_codes.h"
#include "main/game_loop.h"
#include "platform/platform.h"
#include "player/hits.h"
#include "player/player.h"
#include "test_world.h"

namespace {

struct Keys {
    std::uint8_t k[256];
    bool operator[](int key) const { return k[key] != 0; }
};

class AutoplayTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Reset();
    }
    // A fresh world with the ship low in the middle.
    static void Reset() {
        NewWorld();
        ShipAt(192, 400);
    }

    // A bullet of group 0, whose owner is gone, that has already moved once.
    static void AddBullet(double x, double y, double angle, double speed, int kind) {
        shot[0].status = SHOT_OWNER_GONE;
        Bullet& b = PlaceBullet(0, shot[0].bullet_end, x, y, kind);
        b.angle = angle;
        b.speed = speed;
    }

    Keys Press(int pass) {
        Keys keys;
        autoplay_.Keys(pass, keys.k);
        return keys;
    }

    // The ship's steering as the arrow keys and slow drive it.
    static void Steer(const Keys& keys) {
        const int dx = keys[KEY_RIGHT] - keys[KEY_LEFT];
        const int dy = keys[KEY_DOWN] - keys[KEY_UP];
        double step = keys[KEY_LSHIFT] ? PLAYER_STEP / PLAYER_SLOW_DIVISOR : PLAYER_STEP;
        if (dx != 0 && dy != 0) step /= std::sqrt(2.0);
        const double nx = player.x + dx * step, ny = player.y + dy * step;
        if (nx >= PLAYER_MIN_X && nx <= PLAYER_MAX_X) player.x = nx;
        if (ny >= PLAYER_MIN_Y && ny <= PLAYER_MAX_Y) player.y = ny;
    }

    bool AnyBulletHits() {
        for (int i = 0; i < shot[0].bullet_end; ++i) {
            if (shot[0].bullet[i].in_use == 1 && BulletHitsPlayer(0, i)) return true;
        }
        return false;
    }

    // Plays `passes` passes: keys, ship, bullets, then the game's own hit test.
    // Returns the first pass on which a bullet struck, or -1.
    int PlayAgainstBullets(int passes) {
        for (int pass = 0; pass < passes; ++pass) {
            Steer(Press(pass));
            if (shot[0].status != SHOT_FREE) MoveShotBullets(0);
            if (AnyBulletHits()) return pass;
        }
        return -1;
    }

    Autoplay autoplay_;
};

struct BulletCase {
    const char* name;
    double x, y, angle, speed;
    int kind;
};

// Each of these strikes a ship that stands still.
const BulletCase kIncoming[] = {
    {"slow, straight down", 192, 330, PI / 2, 2.0, 1},
    {"fast, straight down", 192, 250, PI / 2, 7.0, 3},
    {"big, straight down", 192, 300, PI / 2, 3.0, 0},
    {"from the upper left", 122, 330, PI / 4, 3.0, 5},
    {"from the upper right", 262, 330, 3 * PI / 4, 4.0, 1},
    {"from the left, level", 100, 400, 0.0, 5.0, 8},
    {"needle from above", 192, 100, PI / 2, 12.0, 2},
};

TEST_F(AutoplayTest, EverySituationStrikesAShipThatStandsStill) {
    for (const BulletCase& c : kIncoming) {
        Reset();
        AddBullet(c.x, c.y, c.angle, c.speed, c.kind);
        bool struck = false;
        for (int pass = 0; pass < 200 && !struck; ++pass) {
            MoveShotBullets(0);
            struck = AnyBulletHits();
        }
        EXPECT_TRUE(struck) << c.name;
    }
}

TEST_F(AutoplayTest, SteersOutOfTheWayOfABulletComingAtTheShip) {
    for (const BulletCase& c : kIncoming) {
        Reset();
        autoplay_ = Autoplay{};
        AddBullet(c.x, c.y, c.angle, c.speed, c.kind);
        EXPECT_EQ(PlayAgainstBullets(200), -1) << c.name;
    }
}

TEST_F(AutoplayTest, TheFirstMoveLeavesTheLineOfABulletFallingOnTheShip) {
    AddBullet(192, 384, PI / 2, 6.0, 1);  // strikes in two frames: only a sideways step clears it
    const Keys keys = Press(0);
    EXPECT_NE(keys[KEY_LEFT], keys[KEY_RIGHT]) << "a sideways step, not up or down the same line";
    EXPECT_TRUE(keys[KEY_Z]);
    EXPECT_FALSE(keys[KEY_X]) << "a bullet that can be dodged is no reason to bomb";
}

TEST_F(AutoplayTest, ThreadsARowOfBulletsFallingTogether) {
    // Five bullets abreast, 30 pixels apart, with gaps the ship fits through.
    for (int i = -2; i <= 2; ++i) AddBullet(192 + 30 * i, 300, PI / 2, 3.0, 1);
    AddBullet(192, 200, PI / 2, 3.0, 1);  // and one behind, on the ship's line
    EXPECT_EQ(PlayAgainstBullets(200), -1);
}

TEST_F(AutoplayTest, WithNothingAroundSettlesLowUnderTheTarget) {
    struct Case {
        const char* name;
        double ship_x, ship_y;
        double enemy_x, enemy_y;  // enemy slot 0, or none when enemy_y < 0
        double boss_x;            // the boss on the field, or none when < 0
        double want_x;
    } cases[] = {
        {"an enemy to the right", 100, 250, 300, 100, -1, 300},
        {"an enemy to the left", 300, 430, 60, 150, -1, 60},
        {"the boss", 192, 200, -1, -1, 90, 90},
        {"nothing at all: the middle", 40, 300, -1, -1, -1, 192},
    };
    for (const Case& c : cases) {
        Reset();
        autoplay_ = Autoplay{};
        player.x = c.ship_x;
        player.y = c.ship_y;
        if (c.enemy_y >= 0) {
            enemy[0].in_use = 1;
            enemy[0].x = c.enemy_x;
            enemy[0].y = c.enemy_y;
        }
        if (c.boss_x >= 0) {
            boss.active = 1;
            boss.x = c.boss_x;
            boss.y = 112;
        }
        for (int pass = 0; pass < 150; ++pass) {
            const Keys keys = Press(pass);
            EXPECT_TRUE(keys[KEY_Z]) << c.name << " shoots all along";
            Steer(keys);
        }
        EXPECT_NEAR(player.x, c.want_x, 4.0) << c.name;
        EXPECT_GT(player.y, 360.0) << c.name << " stays in the lower part of the field";
    }
}

TEST_F(AutoplayTest, NeverTouchesTheCoreOfABeamBetweenItAndItsTarget) {
    // A live vertical beam at x 230 from y 100 down to the bottom; the boss,
    // to be shot from below, is beyond it.
    Laser& l = laser[0];
    l.in_use = 1;
    l.hit_ratio = 0.5;
    l.frame = 100;
    l.length = 400;
    const double half = 5.0;
    l.hit_corner[0] = {230 + half, 100};
    l.hit_corner[1] = {230 - half, 100};
    l.hit_corner[2] = {230 - half, 500};
    l.hit_corner[3] = {230 + half, 500};
    boss.active = 1;
    boss.x = 300;
    boss.y = 112;
    for (int pass = 0; pass < 150; ++pass) {
        Steer(Press(pass));
        ASSERT_FALSE(LaserHitsPlayer()) << "pass " << pass << " x " << player.x;
    }
    EXPECT_LT(player.x, 230.0);
    EXPECT_GT(player.x, 200.0) << "it still gets as close to the boss as it safely can";
}

TEST_F(AutoplayTest, KeepsOutOfWhereAWarningBeamIsTurningTo) {
    // A harmless warning beam that swings a quarter turn about (192, 112):
    // from pointing right to pointing straight down at the ship's column.
    Laser& l = laser[0];
    l.in_use = 1;
    l.hit_ratio = 0;
    l.frame = 10;
    l.width = 2;
    l.length = 600;
    l.angle = 0;
    l.x = l.start_x = 222;
    l.y = l.start_y = 112;
    l.pivot_x = 192;
    l.pivot_y = 112;
    l.rotating = 1;
    l.rotate_frames = 80;
    l.base_angle = 0;
    l.rotate_by = PI / 2;
    player.x = 192;
    player.y = 300;  // inside the middle half of where the beam will lie, 142 + 150 ... 142 + 450
    for (int pass = 0; pass < 60; ++pass) Steer(Press(pass));
    EXPECT_GT(std::abs(player.x - 192), 5.0 + SHIP_RADIUS) << "out of the beam's coming core";
}

TEST_F(AutoplayTest, AStruckShipGetsAFreshBombPressWhileTheGaugeLasts) {
    player.state = PLAYER_HIT;
    player.spell_gauge = 10;
    std::vector<bool> x;
    for (int pass = 0; pass < 4; ++pass) x.push_back(Press(pass)[KEY_X]);
    EXPECT_EQ(x, (std::vector<bool>{true, false, true, false}))
        << "down, then up again so that the next press is a fresh one";

    Reset();
    autoplay_ = Autoplay{};
    player.state = PLAYER_HIT;
    player.spell_gauge = 0.05;  // below what the bomb needs
    for (int pass = 0; pass < 4; ++pass) EXPECT_FALSE(Press(pass)[KEY_X]) << pass;
}

TEST_F(AutoplayTest, HoldsTheBombOnlyWhenNoPathIsFreeAndTheGaugeAllows) {
    struct Case {
        double gauge;
        bool ring;  // bullets closing in from every side
        bool want_bomb;
    } cases[] = {
        {60, true, true},
        {3, true, false},
        {60, false, false},
    };
    for (const Case& c : cases) {
        Reset();
        autoplay_ = Autoplay{};
        player.spell_gauge = c.gauge;
        if (c.ring) {
            for (int i = 0; i < 24; ++i) {
                const double a = 2 * PI * i / 24;
                AddBullet(192 + 24 * std::cos(a), 400 + 24 * std::sin(a), a + PI, 2.0, 1);
            }
        } else {
            AddBullet(192, 340, PI / 2, 3.0, 1);
        }
        const Keys keys = Press(0);
        EXPECT_EQ(autoplay_.unavoidable, c.ring) << c.gauge;
        EXPECT_EQ(keys[KEY_X], c.want_bomb) << c.gauge << (c.ring ? " ring" : " one bullet");
        // Once started the bomb stays down for a while, not a single tap.
        if (c.want_bomb) {
            EXPECT_TRUE(Press(1)[KEY_X]);
        }
    }
}

TEST_F(AutoplayTest, SameSituationSameKeys) {
    for (int i = 0; i < 12; ++i)
        AddBullet(40 + 30 * i, 150 + 7 * i, PI / 2 - 0.1 + 0.02 * i, 3.0, 1);
    std::vector<std::uint8_t> first, second;
    for (std::vector<std::uint8_t>* out : {&first, &second}) {
        Reset();
        for (int i = 0; i < 12; ++i)
            AddBullet(40 + 30 * i, 150 + 7 * i, PI / 2 - 0.1 + 0.02 * i, 3.0, 1);
        autoplay_ = Autoplay{};
        for (int pass = 0; pass < 80; ++pass) {
            const Keys keys = Press(pass);
            for (int key : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LSHIFT, KEY_X}) {
                out->push_back(keys.k[key]);
            }
            Steer(keys);
            MoveShotBullets(0);
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(AutoplayTest, MenusGetFreshPressesAndTheRunEndsOnTheTitleAfterAClear) {
    struct Case {
        std::int32_t state;
        int most_passes_between;  // a press at least this often
    } cases[] = {{STATE_TITLE, 10}, {STATE_GAME_OVER, 10}, {STATE_CLEAR, 10}, {STATE_STORY, 4}};
    for (const Case& c : cases) {
        autoplay_ = Autoplay{};
        func_state = c.state;
        bool was_down = false;
        int since = 0;
        for (int pass = 0; pass < 60; ++pass) {
            const bool down = Press(pass)[KEY_Z];
            EXPECT_FALSE(down && was_down)
                << c.state << ": Z held on passes " << pass - 1 << "-" << pass;
            since = down ? 0 : since + 1;
            EXPECT_LT(since, c.most_passes_between) << c.state << " pass " << pass;
            was_down = down;
        }
        EXPECT_FALSE(autoplay_.finished) << c.state;
    }

    autoplay_ = Autoplay{};
    func_state = STATE_TITLE;
    Press(0);
    EXPECT_FALSE(autoplay_.finished) << "the first title is the start of the run";
    for (std::int32_t s : {STATE_STORY, STATE_PLAY, STATE_CLEAR}) {
        func_state = s;
        Press(1);
        EXPECT_FALSE(autoplay_.finished) << s;
    }
    func_state = STATE_TITLE;
    Press(2);
    EXPECT_TRUE(autoplay_.finished);
}

}  // namespace
