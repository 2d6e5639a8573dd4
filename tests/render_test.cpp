// The render pass, checked on the picture: panel digits in their places,
// which layers dim, the boss backdrop and bar, bullets, the debug counters,
// and the whole screen drawn from the generated assets.
#include "render/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/font_list.h"
#include "assets/language.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "core/pacing.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/screen_effects.h"
#include "fx/sprite_effects.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "profile/settings.h"
#include "render/background.h"
#include "test_world.h"

namespace {

// ReadScreenPixel hands back a pixel as red, green and blue bytes packed from high to low, the
// same form Rgb builds, so the checks compare whole values. Black doubles as "nothing drawn here",
// because Frame clears the back buffer first.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

std::uint32_t Rgb(int r, int g, int b) {
    // Each channel is expected to be 0 to 255; nothing is masked, so a larger value would spill
    // into the channel above it. Rgb(250, 0, 250) gives 0xFA00FA.
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

// Every digit cell gets a colour of its own, so the picture tells which digit sits where.
std::uint32_t DigitColour(int d) {
    // Red rises by 20 a digit, so no two digits share a colour: 0 is (40, 220, 10) and 9 is (220,
    // 85, 91). All channels stay in range for 0 to 9, and none of the ten equals black or the life
    // icon's colour.
    return Rgb(40 + 20 * d, 220 - 15 * d, 10 + 9 * d);
}

// Which digit cell shows around (x, y): the panel's black ". %" text may
// cover part of a digit, so a 3 x 3 patch is searched. -1 when none.
int DigitAt(int x, int y) {
    // The match is exact, so a blended or filtered pixel counts as no digit. The closest two
    // places a test asks about are 11 pixels apart (power at 536 and 547), so a patch reaching one
    // pixel each way does not overlap the next place's patch.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint32_t c = ReadScreenPixel(x + dx, y + dy);
            for (int d = 0; d < 10; ++d) {
                if (c == DigitColour(d)) return d;
            }
        }
    }
    // No expected digit is -1, so a digit that was not drawn fails the caller's comparison instead
    // of passing as a zero.
    return -1;
}

// Every image handle the render pass reads, set to "nothing".
void ClearImageHandles() {
    // A test then assigns just the handles it needs, and whatever else shows on the picture is its
    // own doing. A new handle that the render pass reads belongs here too, or a picture left by
    // one test could appear in the next.
    for (int* h :
         {&img_frame_top, &img_frame_left, &img_frame_bottom, &img_status_panel, &img_hitmark,
          &img_ball, &img_life, &img_boss_magic_circle, &img_boss_light_rays, &img_boss_foam_swirl,
          &img_hp_bar_red, &img_hp_bar_blue, &img_player_shot, &img_boss_backdrop}) {
        *h = -1;
    }
    for (auto& row : img_bullet)
        for (int& h : row) h = -1;
    for (int& h : img_laser) h = -1;
    for (int& h : img_laser_source) h = -1;
    for (int& h : img_boss) h = -1;
    for (int& h : img_player) h = -1;
    for (int& h : img_enemy) h = -1;
    for (auto& row : img_item)
        for (int& h : row) h = -1;
    for (int& h : img_digit_hud) h = -1;
}

// The field with nothing on it: a new game's tables, the panel's colours.
void NewField() {
    NewWorld();
    // An average of zero keeps the frame rate text off the picture, as the debug counter test
    // below checks.
    frame_time_avg = 0.0;
    color_white = MakeColor(255, 255, 255);
    color_black = MakeColor(0, 0, 0);
}

// Fixture for the render tests that make their own pictures. The base sets up first, then the
// handles are cleared and the field emptied; on the way out the handles are cleared again before
// the base tears down, so no image made in one test stays assigned for the next.
class RenderTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ClearImageHandles();
        NewField();
    }
    void TearDown() override {
        ClearImageHandles();
        TestWorld::TearDown();
    }
    static void Frame() {
        // Without the clear, pixels of an earlier frame would remain where this one draws nothing,
        // and the checks for kBlack would mean nothing.
        ClearBackBuffer();
        DrawScene();
    }
};

// Gives each digit image its own solid colour, draws the panel with known counters and looks up
// which colour sits at each place. The second case uses different digits in nearly every place, so
// two places swapped or one read from the wrong counter show up.
TEST_F(RenderTest, PanelShowsEveryDigitInItsPlace) {
    for (int d = 0; d < 10; ++d) img_digit_hud[d] = SolidImage(6, 6, DigitColour(d));
    const std::uint32_t life = Rgb(250, 0, 250);
    img_life = SolidImage(8, 8, life);
    struct Case {
        const char* what;
        int score, power, point, graze, lives;
        double gauge;
        // Expected digits: power at x 513, 536, 547; gauge at 508, 522, 536, 557.
        int power_digits[3];
        int gauge_digits[4];
    };
    // Power 457 is shown as 4, 5, 7, the first digit set apart from the other two. The gauge has
    // three whole places and a tenth: 98.7 gives 0, 9, 8, 7 and 10.0 gives 0, 1, 0, 0, so its
    // leading zero is drawn.
    const Case cases[] = {
        {"start of a game", 0, 300, 0, 0, 3, 10.0, {3, 0, 0}, {0, 1, 0, 0}},
        {"every place different", 123456789, 457, 654321, 9087, 5, 98.7, {4, 5, 7}, {0, 9, 8, 7}},
    };
    // Index 0 is the units place, at the right, so the index grows with the power of ten. For
    // 123456789 the 9 is looked for at x 625 and the 1 at x 505.
    const int score_x[9] = {625, 610, 595, 580, 565, 550, 535, 520, 505};
    const int counter_x[6] = {578, 564, 550, 536, 522, 508};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.score = c.score;
        player.power = c.power;
        player.point = c.point;
        player.graze = c.graze;
        player.lives = c.lives;
        player.spell_gauge = c.gauge;
        Frame();
        // Leading zeros are expected as drawn digits: a score of 0 must show nine of them. The
        // last step leaves place_value at 1,000,000,000, which still fits a 32-bit int; a tenth
        // place would overflow it on the step after.
        int place_value = 1;
        for (int i = 0; i < 9; ++i, place_value *= 10) {
            const int d = c.score / place_value % 10;
            EXPECT_EQ(DigitAt(score_x[i], 35), d) << "score place " << i;
            EXPECT_EQ(DigitAt(score_x[i], 65), d) << "score again " << i;
        }
        place_value = 1;
        for (int i = 0; i < 6; ++i, place_value *= 10) {
            EXPECT_EQ(DigitAt(counter_x[i], 185), c.point / place_value % 10)
                << "point place " << i;
            EXPECT_EQ(DigitAt(counter_x[i], 216), c.graze / place_value % 10)
                << "graze place " << i;
        }
        EXPECT_EQ(DigitAt(513, 125), c.power_digits[0]);
        EXPECT_EQ(DigitAt(536, 126), c.power_digits[1]);
        EXPECT_EQ(DigitAt(547, 126), c.power_digits[2]);
        EXPECT_EQ(DigitAt(508, 155), c.gauge_digits[0]);
        EXPECT_EQ(DigitAt(522, 155), c.gauge_digits[1]);
        EXPECT_EQ(DigitAt(536, 155), c.gauge_digits[2]);
        EXPECT_EQ(DigitAt(557, 156), c.gauge_digits[3]);
        // The icons stand 17 pixels apart from x 499, and the sample lies 3 pixels inside each.
        // With 3 lives, icons 0 to 2 must show and places 3 to 7 must be black, so one icon too
        // many fails as well as one too few.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(ReadScreenPixel(499 + 17 * i + 3, 89), i < c.lives ? life : kBlack)
                << "life icon " << i;
        }
    }
}

// Puts one white sprite of each layer on its own spot of the field, so the colour read there is
// the brightness that layer was drawn with. At world_brightness 80 a world layer reads 0x505050
// and the others stay 0xFFFFFF.
TEST_F(RenderTest, DimmingTouchesOnlyTheWorldLayers) {
    const int white = SolidImage(8, 8, kWhite);
    img_enemy[0] = white;
    img_player[0] = white;
    img_item[ITEM_SCORE][0] = white;
    img_bullet[0][0] = white;
    img_player_shot = white;
    img_status_panel = SolidImage(224, 480, kWhite);
    enemy[0] = Enemy{};
    enemy[0].in_use = 1;
    enemy[0].x = 100;
    enemy[0].y = 100;
    player.x = 200;
    player.y = 300;
    item[0].in_use = 1;
    item[0].kind = ITEM_SCORE;
    item[0].scale = 1.0;
    item[0].x = 100;
    item[0].y = 200;
    player_shot[0].in_use = 1;
    player_shot[0].x = 50;
    player_shot[0].y = 400;
    shot[0].status = SHOT_ACTIVE;
    // A bullet shows when both its group's status and its own in_use say so; setting one alone
    // would leave the spot black.
    shot[0].bullet[0].in_use = 1;
    shot[0].bullet[0].x = 300;
    shot[0].bullet[0].y = 300;
    struct Layer {
        const char* what;
        int kind;  // effect kind, or -1 for a fixed sprite
        double x, y;
        bool world;
    };
    const Layer layers[] = {
        {"effect layer 0", 0, 40, 40, true},   {"effect layer 5", 5, 80, 40, false},
        {"effect layer 4", 4, 120, 40, false}, {"effect layer 1", 1, 160, 40, false},
        {"effect layer 2", 2, 200, 40, false}, {"effect layer 3", 3, 240, 40, false},
        {"effect layer 6", 6, 280, 40, false}, {"enemy", -1, 100, 100, true},
        {"ship", -1, 200, 300, false},         {"item", -1, 100, 200, true},
        {"player shot", -1, 50, 400, true},    {"bullet", -1, 300, 300, true},
    };
    // Effects take consecutive slots whatever their kind, so e counts separately from the layer
    // index. Entries with kind -1 are the sprites placed by hand above.
    int e = 0;
    for (const Layer& l : layers) {
        if (l.kind < 0) continue;
        effect[e].in_use = 1;
        effect[e].kind = l.kind;
        effect[e].image = white;
        effect[e].scale = 1.0;
        effect[e].x = l.x;
        effect[e].y = l.y;
        ++e;
    }
    // At 255 the dimmed and undimmed colours are both white, so the first pass proves that each
    // sprite is drawn where the table says. Only then does 80 tell the two groups apart.
    for (int brightness : {255, 80}) {
        SCOPED_TRACE(brightness);
        world_brightness = static_cast<std::uint8_t>(brightness);
        Frame();
        const std::uint32_t dim = Rgb(brightness, brightness, brightness);
        for (const Layer& l : layers) {
            EXPECT_EQ(ReadScreenPixel(static_cast<int>(l.x) + 32, static_cast<int>(l.y) + 16),
                      l.world ? dim : kWhite)
                << l.what;
        }
        EXPECT_EQ(ReadScreenPixel(630, 470), kWhite) << "the panel is never dimmed";
    }
}

// The player's readability choices each change their own layer and nothing
// else: the ship over a bullet and an effect, the boss backdrop darker, the
// effects weaker; bullets keep their colour, the struck ship's dimming still
// applies to the world layers under them.
TEST_F(RenderTest, ReadabilityChoicesChangeOnlyTheirOwnLayers) {
    // Ship, bullet and backdrop each keep to one channel (green, red, blue), so a single pixel
    // tells which layer is on top and how strong it is.
    const std::uint32_t ship = Rgb(0, 255, 0);
    const std::uint32_t bullet = Rgb(255, 0, 0);
    img_player[0] = SolidImage(8, 8, ship);
    img_bullet[1][0] = SolidImage(4, 4, bullet);
    img_boss_backdrop = SolidImage(384, 480, Rgb(0, 0, 200));
    boss.active = 1;
    boss.phase = 0;
    boss.phase_backdrop[0] = 1;
    // The scale must not be zero, or the bar is skipped and a line goes to the log.
    boss.hp_max = boss.hp = 100;
    boss.draw_x = -200;  // the boss itself off the field
    ShipAt(200, 300);
    PlaceBullet(0, 0, 200, 300);  // on the ship's middle
    PlaceBullet(0, 1, 300, 300);  // alone
    auto place_effect = [](int slot, int kind, int blend, double x, double y, int image) {
        effect[slot] = Effect{};
        effect[slot].in_use = 1;
        effect[slot].kind = kind;
        effect[slot].blend = blend;
        effect[slot].brightness = 255.0;
        effect[slot].image = image;
        effect[slot].scale = 1.0;
        effect[slot].x = x;
        effect[slot].y = y;
    };
    // A bomb ring over the ship's top left corner, a bomb glow alone on the backdrop.
    place_effect(0, EFFECT_BOMB_RING, EFFECT_BLEND_ALPHA, 196, 296, SolidImage(4, 4, kWhite));
    // The glow is added over a backdrop that has no red, so the red channel at its spot is the
    // glow's strength alone: 60 % gives 255 * 60 / 100 = 153.
    place_effect(1, EFFECT_BOMB_GLOW, EFFECT_BLEND_ADD, 100, 100, SolidImage(8, 8, kWhite));
    struct Case {
        const char* what;
        int ship_on_top, background, effects;  // the settings
        int world;                             // world_brightness
    };
    const Case cases[] = {
        {"defaults", 0, 100, 100, 255},
        {"ship on top", 1, 100, 100, 255},
        {"background 75 %", 0, 75, 100, 255},
        {"background 50 % while the world is dimmed", 0, 50, 100, 80},
        {"effects 60 %", 0, 100, 60, 255},
        {"all three", 1, 50, 60, 255},
    };
    // One step either way is allowed, because blending may round differently from the integer
    // arithmetic of the expected value.
    auto near = [](int got, int want) { return got >= want - 1 && got <= want + 1; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.ship_on_top = c.ship_on_top;
        settings.background_brightness = c.background;
        settings.effect_brightness = c.effects;
        world_brightness = static_cast<std::uint8_t>(c.world);
        Frame();
        const bool on_top = c.ship_on_top != 0;
        // The field starts at (32, 16) on the screen, so this is field (200, 300), the middle of
        // both ship and bullet. The next check, at field (197, 297), lies inside the ring's 4 x 4
        // square, and the third, at (202, 302), is covered by the ship but by neither of the
        // others.
        EXPECT_EQ(ReadScreenPixel(232, 316) == ship, on_top) << "the bullet on the ship";
        EXPECT_EQ(ReadScreenPixel(229, 313) == ship, on_top) << "the ring on the ship";
        EXPECT_EQ(ReadScreenPixel(234, 318), ship) << "the ship's free corner";
        EXPECT_EQ(ReadScreenPixel(332, 316), Rgb(c.world, 0, 0)) << "a bullet keeps its colour";
        // The two dimmings multiply, each step cut to a whole number: world 80 and background 50
        // give 80 * 50 / 100 = 40, then 200 * 40 / 255 = 31. With the world at 255 and the
        // background at 75 it is 191, then 149.
        const int backdrop = 200 * (c.world * c.background / 100) / 255;
        const std::uint32_t back = ReadScreenPixel(60, 440);
        EXPECT_TRUE(near(back & 0xff, backdrop) && back >> 8 == 0) << std::hex << back;
        const std::uint32_t glow = ReadScreenPixel(132, 116);
        EXPECT_TRUE(near(glow >> 16, 255 * c.effects / 100)) << std::hex << glow;
    }
    // The settings are shared by the tests, so they go back to the defaults here. The checks above
    // are EXPECTs, which do not leave the test, so this line is reached after a failed one too.
    settings = DefaultSettings();
}

// The 3-D scenery goes darker by the same factor.
TEST_F(RenderTest, BackgroundBrightnessDarkensTheScenery) {
    AddObject(BACK_FACING, SolidImage(16, 16, kWhite), 312, 300, 400, 300.0f, 400.0f, 1000.0f,
              400.0f, -200.0f, -400.0f, 330.0f, 0.0f, 11);
    // DrawScene moves the scenery as it draws. Each brightness level therefore starts from this
    // copy; otherwise the pixels would differ by the motion and not just by the brightness.
    BackObject start[BACK_OBJECT_MAX];
    std::copy(std::begin(Object), std::end(Object), start);
    // Filled on the pass at level 100, which must stay first in the list, since the darker levels
    // are compared with it.
    std::uint32_t full[4] = {};
    const int xs[4] = {100, 224, 300, 380};
    for (int level : {100, 75, 50}) {
        SCOPED_TRACE(level);
        settings.background_brightness = level;
        std::copy(std::begin(start), std::end(start), Object);  // the same frame of scenery
        Frame();
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t p = ReadScreenPixel(xs[i], 240);
            if (level == 100) {
                full[i] = p;
                EXPECT_GT(p & 0xff, 100u) << "scenery lit at x " << xs[i];
                continue;
            }
            // Channels are compared one by one. A channel of 200 at level 75 should be 200 * 191 /
            // 255 = 149, and at level 50 it should be 200 * 127 / 255 = 99; two steps of rounding
            // are allowed.
            for (int shift : {0, 8, 16}) {
                const int want =
                    static_cast<int>(full[i] >> shift & 0xff) * (255 * level / 100) / 255;
                const int got = static_cast<int>(p >> shift & 0xff);
                EXPECT_NEAR(got, want, 2) << "x " << xs[i] << " channel " << shift;
            }
        }
    }
    settings = DefaultSettings();
}

TEST_F(RenderTest, ShakeMovesTheField) {
    img_enemy[0] = SolidImage(2, 2, kWhite);
    enemy[0].in_use = 1;
    enemy[0].x = 100;
    enemy[0].y = 100;
    shake.dx = 5;
    shake.dy = -3;
    Frame();
    // Field (100, 100) is screen (132, 116), and the shake of (5, -3) moves it to (137, 113). The
    // sprite is only 2 pixels wide, so its unshaken place must be black.
    EXPECT_EQ(ReadScreenPixel(137, 113), kWhite);
    EXPECT_EQ(ReadScreenPixel(132, 116), kBlack);
}

// Walks the boss through phases with and without a backdrop of their own and checks three things
// together: what fills the field, whether the scenery advances, and which bar picture is used and
// how long it is.
TEST_F(RenderTest, BossBackdropReplacesTheSceneryAndSwapsTheBar) {
    const std::uint32_t scroll = Rgb(0, 0, 200);
    const std::uint32_t bar = Rgb(200, 0, 0);
    const std::uint32_t bar_boss = Rgb(0, 200, 0);
    img_boss_backdrop = SolidImage(384, 480, scroll);
    img_hp_bar_red = SolidImage(1, 4, bar);
    img_hp_bar_blue = SolidImage(1, 4, bar_boss);
    const int white = SolidImage(16, 16, kWhite);
    AddObject(BACK_FACING, white, 312, 300, 400, 300.0f, 400.0f, 1000.0f, 400.0f, -200.0f, -400.0f,
              330.0f, 0.0f, 11);
    boss.active = 1;
    boss.phase_backdrop[0] = 0;
    boss.phase_backdrop[1] = 1;
    boss.hp_max = 30000;
    boss.draw_x = 192;
    boss.draw_y = 300;
    frame_count = 100;
    struct Case {
        const char* what;
        int phase;
        int hp;
        bool backdrop;
        int last_column;  // screen x of the bar's last column
    };
    // The bar runs from x 35 to 35 + 376 * hp / hp_max, both ends drawn. One point of 30000 rounds
    // down to 0 and still leaves one column, 15000 ends at 35 + 188 and full health at 35 + 376.
    // Phase -1 has no entry in phase_backdrop and must show the stage scenery.
    const Case cases[] = {
        {"boss backdrop, one hit point", 1, 1, true, 35},
        {"boss backdrop, full health", 1, 30000, true, 35 + 376},
        {"stage scenery, half health", 0, 15000, false, 35 + 188},
        {"before the first phase", -1, 30000, false, 35 + 376},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boss.phase = c.phase;
        boss.hp = c.hp;
        // Taken afresh for each case, since every frame with the scenery showing moves it on.
        const float z_before = Object[0].strip[5].z;
        Frame();
        const std::uint32_t want_bar = c.backdrop ? bar_boss : bar;
        EXPECT_EQ(ReadScreenPixel(35, 19), want_bar);
        EXPECT_EQ(ReadScreenPixel(c.last_column, 19), want_bar);
        EXPECT_NE(ReadScreenPixel(c.last_column + 1, 19), want_bar);
        if (c.backdrop) {
            EXPECT_EQ(Object[0].strip[5].z, z_before) << "the scenery stands still";
            EXPECT_EQ(ReadScreenPixel(100, 440), scroll);
            EXPECT_EQ(ReadScreenPixel(100, 30), scroll);
            EXPECT_EQ(ReadScreenPixel(20, 200), kBlack) << "clipped to the playfield";
            EXPECT_EQ(ReadScreenPixel(420, 200), kBlack);
        } else {
            EXPECT_NE(Object[0].strip[5].z, z_before) << "the scenery moves";
            EXPECT_NE(ReadScreenPixel(224, 240), scroll);
        }
    }
    // No case has a zero hp_max, so the message about it must be absent.
    EXPECT_EQ(LogText().find("graph_boss"), std::string::npos);
}

TEST_F(RenderTest, BossWithoutHitPointScaleLogsAndSkipsOnlyTheBar) {
    img_boss[0] = SolidImage(10, 10, kWhite);
    img_hp_bar_red = SolidImage(1, 4, Rgb(200, 0, 0));
    boss.active = 1;
    boss.hp = 100;
    // The bar's length is a share of hp_max, so zero leaves nothing to divide by. The bar alone is
    // given up; the boss at (100, 100) must still appear.
    boss.hp_max = 0;
    boss.draw_x = 100;
    boss.draw_y = 100;
    Frame();
    EXPECT_EQ(ReadScreenPixel(132, 116), kWhite) << "the boss is still drawn";
    EXPECT_EQ(ReadScreenPixel(35, 19), kBlack);
    // The second frame meets the same zero. The message must not be added again, or it would fill
    // the log at one line a frame.
    Frame();
    const std::string log = LogText();
    const std::string line = "graph_boss内0割り\n";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "said once a start";
}

TEST_F(RenderTest, BulletsTurnAlongTheirMotionAndTheHiddenBossBulletStaysHidden) {
    // Tall sprites point up; a bullet flying right (angle 0) lies on its side.
    const int tall = SolidImage(4, 16, kWhite);
    img_bullet[2][3] = tall;
    img_bullet[1][0] = tall;
    // Bullets outlive the enemy that fired them, so a group in this state is drawn like an active
    // one.
    shot[3].status = SHOT_OWNER_GONE;
    // Neither the group nor the bullet is the first of its table, so a loop that stops early is
    // noticed. Kind 2 and colour 3 pick img_bullet[2][3].
    Bullet& b = shot[3].bullet[7];
    b.in_use = 1;
    b.kind = 2;
    b.colour = 3;
    b.x = 100;
    b.y = 100;
    b.angle = 0.0;
    boss_shot.in_use = 1;
    // The values follow the order of Bullet's fields: in use, kind, and further on x, y and the
    // angle. Reordering that struct changes what these lines mean. Kind -1 must be skipped before
    // it is used as an index into img_bullet.
    boss_shot.bullet[0] = Bullet{1, -1, 0, 0, 0, 0, 200, 100, 0, 0, 0, 0};
    boss_shot.bullet[1] = Bullet{1, 1, 0, 0, 0, 0, 300, 100, 1.5707963267949, 0, 0, 0};
    Frame();
    // The sprite is 4 by 16, so it reaches 8 pixels from its middle along its length and 2 across.
    // Six pixels away is thus lit on one axis and black on the other, which shows which way it was
    // turned. The angle of the second boss bullet is a quarter turn, and y grows downwards.
    EXPECT_EQ(ReadScreenPixel(132 + 6, 116), kWhite);
    EXPECT_EQ(ReadScreenPixel(132, 116 + 6), kBlack);
    EXPECT_EQ(ReadScreenPixel(232, 116), kBlack) << "kind -1 is never drawn";
    EXPECT_EQ(ReadScreenPixel(332, 116 + 6), kWhite) << "flying down: upright";
    EXPECT_EQ(ReadScreenPixel(332 + 6, 116), kBlack);

    // The bullets keep their own in_use at 1; only the pattern and the group are switched off, so
    // their flags alone must hide everything in them.
    boss_shot.in_use = 0;
    shot[3].status = SHOT_FREE;
    Frame();
    EXPECT_EQ(ReadScreenPixel(332, 116), kBlack) << "boss bullets wait for the pattern";
    EXPECT_EQ(ReadScreenPixel(132, 116), kBlack) << "a free group is skipped whole";
}

// The stage counter top left and the frame rate bottom left, outside the
// frame, unless the player hides them (COUNTERS): then nothing is drawn there.
TEST_F(RenderTest, DebugCountersTopLeftAndBottomLeftUnlessHidden) {
    // Counts the pixels that are not black in the leftmost 80 columns, from row y1 up to but not
    // including y2. The frame pictures are cleared in this fixture, so what is lit there is the
    // counter text.
    auto lit = [](int y1, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = 0; x < 80; ++x) n += ReadScreenPixel(x, y) != kBlack;
        }
        return n;
    };
    stage_count = 1234;
    frame_time_avg = 0.0;
    Frame();
    EXPECT_GT(lit(0, 16), 0) << "stage_count";
    EXPECT_EQ(lit(465, 480), 0) << "no rate before the first full cycle";
    // An average of 16.6 milliseconds a frame is 1000 / 16.6 = 60.2 frames a second.
    frame_time_avg = 16.6;
    Frame();
    EXPECT_GT(lit(465, 480), 0) << "[60.2]";

    settings.counters = 0;
    Frame();
    EXPECT_EQ(lit(0, 16), 0) << "stage_count hidden";
    EXPECT_EQ(lit(465, 480), 0) << "rate hidden";
    settings = DefaultSettings();
}

// BOSS TIMER on: in the fight, the phase count and the time its pattern has
// left under the hit-point bar; off (the default), or with no boss or
// before its first phase, nothing there. The time is read from the boss:
// another second left draws other digits.
TEST_F(RenderTest, BossTimerShowsThePhaseAndItsTimeLeftOnlyWhenAsked) {
    // This fixture does not load the game's assets, so the font that the timer's line needs is
    // made here. Without a valid one the later checks for lit pixels could not hold, hence the
    // ASSERT after it.
    font_line_latin = MakeFont(kLatinLineFont.face, kLatinLineFont.size, kLatinLineFont.thickness,
                               kLatinLineFont.type);
    ASSERT_GT(font_line_latin, 0);
    SetLanguage(LANGUAGE_ENGLISH);
    // Copies the area below the hit-point bar pixel by pixel, so that two frames can be compared
    // whole.
    auto strip = [] {
        std::vector<std::uint32_t> pixels;
        for (int y = PLAYFIELD_Y + 10; y < PLAYFIELD_Y + 32; ++y) {
            for (int x = PLAYFIELD_X; x < PLAYFIELD_X + 210; ++x) {
                pixels.push_back(ReadScreenPixel(x, y));
            }
        }
        return pixels;
    };
    // The packed value is compared as one number, so red weighs most: a dark pixel stays under the
    // limit, and so does pure blue, while light text passes.
    auto lit = [](const std::vector<std::uint32_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(),
                             [](std::uint32_t p) { return p > 0x404040u; });
    };
    boss.active = 1;
    boss.phase = 2;
    boss.hp_max = boss.hp = 100;
    boss.draw_x = -200;
    // The time is held in frames, 60 to the second, so this is 42 seconds.
    boss.time_left = 60 * 42;
    Frame();
    EXPECT_EQ(lit(strip()), 0) << "off by default";

    settings.boss_timer = 1;
    Frame();
    const std::vector<std::uint32_t> at_42 = strip();
    EXPECT_GT(lit(at_42), 100);
    // One second less and nothing else changed, so any difference in the strip comes from the
    // digits of the time.
    boss.time_left = 60 * 41;
    Frame();
    EXPECT_NE(strip(), at_42) << "the time left is the boss's";
    boss.phase = -1;  // just before the first phase
    Frame();
    EXPECT_EQ(lit(strip()), 0);
    boss.phase = 2;
    // The phase is back at 2 and time_left still holds a value, so it is the missing boss alone
    // that must hide the timer.
    boss.active = 0;
    Frame();
    EXPECT_EQ(lit(strip()), 0) << "no boss, no timer";
    settings = DefaultSettings();
    SetLanguage(LANGUAGE_JAPANESE);
}

// A picture with words shows its English twin in English, and the Japanese
// picture while the twin is missing; a picture without words stays itself.
TEST_F(RenderTest, PicturesWithWordsFollowTheLanguage) {
    const std::uint32_t ja = Rgb(250, 250, 250), en = Rgb(250, 0, 0);
    const int portrait = SolidImage(16, 16, ja);
    img_boss_portrait = portrait;
    img_status_panel = SolidImage(224, 480, ja);
    img_status_panel_en = SolidImage(224, 480, en);
    effect[0] = Effect{};
    effect[0].in_use = 1;
    effect[0].kind = EFFECT_BOSS_CUTIN;
    effect[0].blend = EFFECT_BLEND_ALPHA;
    effect[0].brightness = 255.0;
    effect[0].image = img_boss_portrait;  // as the cut-in stores it, whatever the language
    effect[0].scale = 1.0;
    effect[0].x = 200;
    effect[0].y = 200;
    struct Case {
        const char* what;
        int language;
        int portrait_en;  // the English twin's handle
        std::uint32_t portrait, panel;
    };
    // The last case lacks only the portrait's twin, so each picture must fall back by itself: the
    // portrait stays Japanese while the panel beside it is English.
    const Case cases[] = {
        {"japanese", LANGUAGE_JAPANESE, SolidImage(16, 16, en), ja, ja},
        {"english", LANGUAGE_ENGLISH, SolidImage(16, 16, en), en, en},
        {"english, the boss's twin missing", LANGUAGE_ENGLISH, -1, ja, en},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLanguage(c.language);
        img_boss_portrait_en = c.portrait_en;
        Frame();
        EXPECT_EQ(ReadScreenPixel(232, 216), c.portrait) << "the field is offset by the frame";
        EXPECT_EQ(ReadScreenPixel(520, 300), c.panel);
        // The twin is chosen while drawing and must not be written back, or the effect would keep
        // the English handle after a change of language.
        EXPECT_EQ(effect[0].image, portrait) << "play's tables never hold the twin";
    }
    SetLanguage(LANGUAGE_JAPANESE);
    // ClearImageHandles does not cover these two, so they are reset by hand.
    img_boss_portrait_en = 0;
    img_status_panel_en = 0;
}

TEST_F(RenderTest, LeavesTheDrawingStateClean) {
    // Everything that sets a blend, a filter, a clip or a brightness is on.
    const int white = SolidImage(8, 8, kWhite);
    // Below full brightness, with a fade, a title card, an additive effect and a laser, so that
    // the frame changes the drawing state in several ways that must be undone by its end.
    world_brightness = 80;
    fade.active = 1;
    fade.alpha = 128;
    title_card.active = 1;
    title_card.alpha = 100;
    title_card.image = white;
    effect[0] = Effect{};
    effect[0].in_use = 1;
    effect[0].kind = 1;
    effect[0].blend = EFFECT_BLEND_ADD;
    effect[0].brightness = 300.0;
    effect[0].image = white;
    effect[0].scale = 1.0;
    laser[0].in_use = 1;
    img_laser[0] = white;
    Frame();
    // A plain draw afterwards lands at full strength, unblended, anywhere on screen.
    DrawImage(0, 0, white, false);
    DrawImage(600, 470, white, false);
    // Both spots lie outside the playfield, so a clip left behind would cut the squares off, and a
    // leftover blend or brightness would make them less than full white.
    EXPECT_EQ(ReadScreenPixel(2, 2), kWhite);
    EXPECT_EQ(ReadScreenPixel(602, 472), kWhite);
}

// The whole screen from the generated assets, as the game shows it.
class RenderSceneTest : public GeneratedAssetsPlatform {
protected:
    void SetUp() override {
        GeneratedAssetsPlatform::SetUp();
        // A skip or a fatal failure in the base's SetUp returns from that function only, so
        // without this check the code would go on to load assets with no platform ready.
        if (IsSkipped() || HasFatalFailure()) return;
        NewField();
        LoadAssets();
    }
    void TearDown() override {
        if (started_) {
            // The base here is not TestWorld, so the world is left by hand, and only when the
            // platform did start.
            ClearImageHandles();
            LeaveWorld();
        }
        GeneratedAssetsPlatform::TearDown();
    }
};

TEST_F(RenderSceneTest, PanelDigitsAndSceneryShow) {
    for (int d = 0; d < 10; ++d) {
        // A handle below 1 is a picture that was not loaded; without the digits there is nothing
        // to compare, so the test is skipped rather than failed.
        if (img_digit_hud[d] < 1) GTEST_SKIP() << "panel digits missing";
    }
    SetupBackground();
    player.lives = 3;
    player.power = 300;
    player.spell_gauge = 10.0;
    player.x = 192;
    player.y = 336;
    for (int frame = 0; frame < 30; ++frame) {
        ClearBackBuffer();
        DrawScene();
    }
    // The digits' places, once with the digits and once without.
    const int score_x[9] = {625, 610, 595, 580, 565, 550, 535, 520, 505};
    std::uint32_t with[9][9];
    // Reads nine pixels across each of the nine score places, from 4 left of the given x to 4
    // right of it, all on row 35.
    auto grab = [&](std::uint32_t out[9][9]) {
        for (int i = 0; i < 9; ++i) {
            for (int k = 0; k < 9; ++k) out[i][k] = ReadScreenPixel(score_x[i] - 4 + k, 35);
        }
    };
    grab(with);
    // A grid of 28 rows by 24 columns gives 672 samples. More than 504 of them must be lit, which
    // leaves room for dark spots in the scenery but not for an empty field.
    int lit = 0, samples = 0;
    for (int y = 24; y < 464; y += 16) {
        for (int x = 40; x < 416; x += 16) {
            ++samples;
            if (ReadScreenPixel(x, y) != kBlack) ++lit;
        }
    }
    // The picture is written only when the variable is set, and before the digits are taken away,
    // so it shows the complete screen.
    if (const char* out = std::getenv("QUORVEL_SHOT_DIR")) {
        SaveScreenPng((std::string(out) + "/scene.png").c_str());
    }
    EXPECT_GT(lit, samples * 3 / 4) << lit << " of " << samples << " playfield samples lit";

    // The handles are kept aside and put back straight after the one frame drawn without digits,
    // before any check.
    int saved[10];
    std::memcpy(saved, img_digit_hud, sizeof saved);
    for (int& h : img_digit_hud) h = -1;
    ClearBackBuffer();
    DrawScene();
    std::memcpy(img_digit_hud, saved, sizeof saved);
    std::uint32_t without[9][9];
    grab(without);
    for (int i = 0; i < 9; ++i) {
        int differ = 0;
        // One differing pixel of the nine is enough, since a digit's strokes cover just part of
        // the row. A place where nothing changes had no digit drawn on it.
        for (int k = 0; k < 9; ++k) differ += with[i][k] != without[i][k];
        EXPECT_GT(differ, 0) << "score digit " << i << " at x " << score_x[i];
    }
}

}  // namespace
