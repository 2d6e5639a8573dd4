// Items: dropping, their fall, the slow-mode pull, homing, pickup and caps.
#include "player/items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "audio/sound.h"
#include "boss/boss.h"
#include "input/input.h"
#include "player/player.h"
#include "test_world.h"

namespace {

// Y 400 keeps the ship out of the top band, so items are not called to it unless a test moves it
// there.
constexpr double kShipX = 192, kShipY = 400;

class ItemsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ShipAt(kShipX, kShipY);
    }
    // A falling item at (x, y), as if dropped there.
    Item& Place(double x, double y, int kind = ITEM_POINT) {
        const int k[1] = {kind};
        // The slot is looked up before the drop because DropItems fills the first free one;
        // afterwards the same call would name the next slot. The table must have room, since a
        // full one gives -1, which is no valid index here.
        const int slot = FindFreeItem();
        DropItems(1, x, y, k);
        return item[slot];
    }
    static int LiveItems() { return CountInUse(item); }
};

TEST_F(ItemsTest, DropsLandAroundTheSpotAndSkipKindsOutsideTheTable) {
    // Kinds -1, 6 and -7 are skipped without using up a slot, so the three valid ones land in
    // slots 0, 1 and 2.
    const int kinds[6] = {ITEM_POWER, -1, ITEM_POINT_BIG, 6, -7, ITEM_GAUGE};
    DropItems(6, 100, 200, kinds);
    ASSERT_EQ(LiveItems(), 3);
    EXPECT_EQ(item[0].kind, ITEM_POWER);
    EXPECT_DOUBLE_EQ(item[0].x, 100);
    EXPECT_DOUBLE_EQ(item[0].y, 200);
    EXPECT_DOUBLE_EQ(item[0].scale, 0.6);
    EXPECT_DOUBLE_EQ(item[0].fall_speed, -3.5);
    EXPECT_EQ(item[0].homing, 0);
    EXPECT_EQ(item[1].kind, ITEM_POINT_BIG);
    EXPECT_DOUBLE_EQ(item[1].scale, 1.0);
    EXPECT_EQ(item[2].kind, ITEM_GAUGE);
    // Only the first entry lands on the spot itself. Later ones are scattered by up to 40 pixels
    // on each axis, so the test checks a range and not a position.
    for (int i = 1; i < 3; ++i) {
        EXPECT_LE(std::fabs(item[i].x - 100), 40);
        EXPECT_LE(std::fabs(item[i].y - 200), 40);
        EXPECT_FALSE(item[i].x == 100 && item[i].y == 200);
    }
    // A skipped first entry does not make the second one land on the spot.
    std::memset(static_cast<void*>(item), 0, sizeof item);
    const int second_only[2] = {-1, ITEM_SCORE};
    DropItems(2, 100, 200, second_only);
    EXPECT_FALSE(item[0].x == 100 && item[0].y == 200);
    // A null list drops nothing even with a count of 3; the one live item is from the drop before.
    DropItems(3, 0, 0, nullptr);
    EXPECT_EQ(LiveItems(), 1);
}

TEST_F(ItemsTest, FullTableDropsNothing) {
    for (Item& it : item) it.in_use = 1;
    const int kinds[2] = {ITEM_POWER, ITEM_POWER};
    DropItems(2, 100, 200, kinds);
    EXPECT_EQ(FindFreeItem(), -1);
    // With only the last slot free, the first of the two drops takes it and the second is lost.
    item[2999].in_use = 0;
    DropItems(2, 100, 200, kinds);
    EXPECT_EQ(item[2999].kind, ITEM_POWER);
    EXPECT_DOUBLE_EQ(item[2999].x, 100);
}

TEST_F(ItemsTest, ADroppedItemRisesThenFallsAtTerminalSpeedAndLeaves) {
    player.y = 440;  // far below, and never in the top band
    player.x = 10;
    Item& it = Place(300, 200);
    double last_y = it.y;
    // Each frame adds 0.06 to the speed before the move. From -3.5 that gives -0.02 on frame 58,
    // the last rise, and 0.04 on frame 59. The 58 moves add up to -203 + 0.06 * 1711 = -100.34.
    for (int f = 1; f <= 58; ++f) {
        MoveItems();
        EXPECT_LT(it.y, last_y) << f;
        last_y = it.y;
    }
    EXPECT_NEAR(it.y, 200 - 100.34, 1e-9);  // about 100 pixels up
    MoveItems();
    EXPECT_GT(it.y, last_y);
    // Frame 100 is where the speed first reaches its limit: -3.5 + 100 * 0.06 = 2.5.
    for (int f = 60; f <= 100; ++f) MoveItems();
    EXPECT_NEAR(it.fall_speed, 2.5, 1e-9);
    for (int f = 0; f < 20; ++f) MoveItems();
    EXPECT_NEAR(it.fall_speed, 2.5, 1e-9);  // no faster
    EXPECT_EQ(it.frame, 120);
    while (it.in_use) {
        // Allows one full step past the edge at 498, and ends the loop if the item is never
        // removed.
        ASSERT_LE(it.y, 498 + 2.5);
        MoveItems();
    }
    EXPECT_GT(it.y, 498);
}

TEST_F(ItemsTest, ItemsNearTheEdgesStay) {
    Item& low = Place(300, 495);    // rises first, so it is not removed at once
    Item& high = Place(300, -200);  // above the top edge: kept, it will fall back
    player.x = 10;
    MoveItems();
    EXPECT_EQ(low.in_use, 1);
    EXPECT_EQ(high.in_use, 1);
}

TEST_F(ItemsTest, SlowButtonPullsItemsWithinSeventyPixels) {
    Item& near = Place(kShipX + 69, kShipY);
    Item& far = Place(kShipX - 71, kShipY);
    near.fall_speed = 1.0;
    far.fall_speed = 1.0;
    // Set straight into the counter, as if the button had been held for five frames; no input is
    // read in this test.
    pad_hold[button_map.slow] = 5;
    MoveItems();
    EXPECT_NEAR(near.x, kShipX + 66, 1e-9);  // 3 pixels toward the ship, no gravity
    EXPECT_NEAR(near.y, kShipY, 1e-9);
    EXPECT_DOUBLE_EQ(near.fall_speed, 1.0);
    EXPECT_DOUBLE_EQ(far.x, kShipX - 71);
    EXPECT_NEAR(far.y, kShipY + 1.06, 1e-9);
    EXPECT_EQ(near.homing, 0);
    pad_hold[button_map.slow] = 0;  // released: it falls on from its old speed
    MoveItems();
    EXPECT_NEAR(near.y, kShipY + 1.06, 1e-9);
}

TEST_F(ItemsTest, TheTopBandCallsEveryItemForGood) {
    Item& a = Place(100, 300);
    Item& b = Place(300, 200);
    player.y = 99.5;
    MoveItems();
    EXPECT_EQ(a.homing, 1);
    EXPECT_EQ(b.homing, 1);
    // Homing moves 8 pixels straight at the ship, also after it leaves the band.
    player.y = 300;
    player.x = 192;
    const double before = std::hypot(b.x - player.x, b.y - player.y);
    MoveItems();
    EXPECT_NEAR(std::hypot(b.x - player.x, b.y - player.y), before - 8, 1e-9);
    EXPECT_EQ(b.homing, 1);
    // It follows a ship moving 4 pixels a frame and catches it.
    int frames = 0;
    // The ship's step widens the gap by at most 4 and the item then closes 8, so it shrinks by at
    // least 4 a frame. From about 140 pixels down to 20 takes some 30 frames at most, well under
    // the 60 allowed; the 200 only stops an endless chase.
    while (std::hypot(b.x - player.x, b.y - player.y) >= 20 && frames < 200) {
        player.x += 4;
        MoveItems();
        ++frames;
    }
    EXPECT_LT(frames, 60);
}

TEST_F(ItemsTest, BossPauseFrameThirtyCallsItemsToo) {
    player.y = 400;
    Item& it = Place(100, 300);
    boss.state = BOSS_WAITING;
    boss.wait_count = 29;
    MoveItems();
    EXPECT_EQ(it.homing, 0);
    boss.wait_count = 30;
    MoveItems();
    EXPECT_EQ(it.homing, 1);
    // The count is still 30 here, so this shows that the call needs the waiting state as well as
    // the frame number.
    boss.state = BOSS_ATTACKING;
    Item& later = Place(100, 300);
    MoveItems();
    EXPECT_EQ(later.homing, 0);
}

// One row of the pickup table: the item kind, the four counters before the pickup, then the same
// four after it. Since each row states all four, an item that changes a second counter fails too.
struct PickupCase {
    const char* name;
    int kind;
    int power;
    double gauge;
    int score, point;
    int power_after;
    double gauge_after;
    int score_after, point_after;
};

TEST_F(ItemsTest, PickupAddsToOneCounterWithinItsCap) {
    // Big power adds 50, so 480 would reach 530 and is cut to 500. In the last row all four
    // counters start above their caps and come down together, so a pickup caps every counter, not
    // just the one its item feeds.
    const PickupCase table[] = {
        {"power", ITEM_POWER, 100, 0, 0, 0, 105, 0, 0, 0},
        {"power capped", ITEM_POWER, 498, 0, 0, 0, 500, 0, 0, 0},
        {"gauge 97.5 to 100", ITEM_GAUGE, 0, 97.5, 0, 0, 0, 100.0, 0, 0},
        {"score", ITEM_SCORE, 0, 0, 5, 0, 0, 0, 15, 0},
        {"score capped", ITEM_SCORE, 0, 0, 999999995, 0, 0, 0, 999999999, 0},
        {"point", ITEM_POINT, 0, 0, 0, 10, 0, 0, 0, 13},
        {"big power 480 to 500", ITEM_POWER_BIG, 480, 0, 0, 0, 500, 0, 0, 0},
        {"big point capped", ITEM_POINT_BIG, 0, 0, 0, 999990, 0, 0, 0, 999999},
        {"every cap applies", 9, 600, 150, 1000000000, 1000000, 500, 100, 999999999, 999999},
    };
    for (const PickupCase& c : table) {
        SCOPED_TRACE(c.name);
        // One world serves all the rows, so the table and the sound request are cleared by hand
        // before each.
        std::memset(static_cast<void*>(item), 0, sizeof item);
        se_request[SE_ITEM] = 0;
        player.power = c.power;
        player.spell_gauge = c.gauge;
        player.score = c.score;
        player.point = c.point;
        // Slot 17 with the slots before it empty: the search must go past free slots instead of
        // stopping at the first.
        Item& it = item[17];
        it.in_use = 1;
        it.kind = c.kind;
        it.x = kShipX + 12;
        it.y = kShipY + 15.9;  // 19.9 pixels away
        PickUpItems();
        EXPECT_EQ(it.in_use, 0);
        EXPECT_EQ(se_request[SE_ITEM], 1);
        EXPECT_EQ(player.power, c.power_after);
        EXPECT_DOUBLE_EQ(player.spell_gauge, c.gauge_after);
        EXPECT_EQ(player.score, c.score_after);
        EXPECT_EQ(player.point, c.point_after);
    }
}

TEST_F(ItemsTest, PickupRadiusIsTwentyAndTheShipStateDoesNotMatter) {
    // The limit itself is outside: exactly 20 pixels away stays, 19.99 is taken.
    Item& edge = Place(kShipX, kShipY + 20);
    Item& inside = Place(kShipX - 19.99, kShipY);
    player.state = PLAYER_HIT;
    player.invincible = 40;
    PickUpItems();
    EXPECT_EQ(edge.in_use, 1);
    EXPECT_EQ(inside.in_use, 0);
}

TEST_F(ItemsTest, ALostShipCollectsTheFirstOfItsPowerItemsAtOnce) {
    const int kinds[4] = {ITEM_POWER_BIG, ITEM_POWER_BIG, ITEM_POWER_BIG, ITEM_POWER_BIG};
    player.power = 0;
    DropItems(4, kShipX, kShipY, kinds);
    PickUpItems();
    // The first item lands on the ship itself and is sure to be taken. The other three scatter and
    // may or may not fall within 20 pixels, so the exact total is worked out from how many are
    // left: with two still live it is 50 * 2 = 100. Even all four give 200, below the cap of 500.
    EXPECT_GE(player.power, 50);
    EXPECT_EQ(item[0].in_use, 0);
    EXPECT_EQ(player.power, 50 * (4 - LiveItems()));
}

TEST_F(ItemsTest, BossBulletsTurnIntoScoreItems) {
    boss_shot.in_use = 1;
    for (int b : {3, 40, 2999}) {
        boss_shot.bullet[b].in_use = 1;
        // The x of each bullet is its own index, so an item's x tells which bullet it came from.
        boss_shot.bullet[b].x = b;
        boss_shot.bullet[b].y = 50;
    }
    boss_shot.bullet[41].in_use = 0;
    // A free slot with a position left in it: it must not become an item.
    boss_shot.bullet[41].x = 999;
    for (int i = 0; i < ITEM_MAX - 2; ++i) item[i].in_use = 1;  // room for two only
    BossBulletsToItems();
    EXPECT_EQ(item[ITEM_MAX - 2].kind, ITEM_SCORE);
    EXPECT_DOUBLE_EQ(item[ITEM_MAX - 2].x, 3);
    EXPECT_DOUBLE_EQ(item[ITEM_MAX - 2].y, 50);
    EXPECT_DOUBLE_EQ(item[ITEM_MAX - 2].scale, 1.0);
    EXPECT_DOUBLE_EQ(item[ITEM_MAX - 2].fall_speed, -3.5);
    EXPECT_DOUBLE_EQ(item[ITEM_MAX - 1].x, 40);
    // Bullets are turned in index order, so 3 and 40 take the two free slots. Bullet 2999 finds no
    // room and leaves no item, but it is erased all the same.
    for (int b : {3, 40, 2999}) EXPECT_EQ(boss_shot.bullet[b].in_use, 0) << b;
}

}  // namespace
