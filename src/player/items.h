// Items: dropped by defeated enemies, by a lost ship and by the boss's bullets
// at a phase end; they jump up, fall, may home in on the ship, and refill one
// of its counters when collected.
#pragma once

#include "assets/catalogue.h"

constexpr int ITEM_MAX = 3000;

enum ItemKind {
    ITEM_POWER = 0,      // power + 5
    ITEM_GAUGE = 1,      // spell gauge + 5
    ITEM_SCORE = 2,      // score + 10
    ITEM_POINT = 3,      // point + 3
    ITEM_POWER_BIG = 4,  // power + 50
    ITEM_POINT_BIG = 5,  // point + 25
};

constexpr int ITEM_NONE = -1;              // a drop entry without an item
constexpr double ITEM_START_SPEED = -3.5;  // new items jump upward first
constexpr double ITEM_GRAVITY = 0.06;
constexpr double ITEM_MAX_FALL = 2.5;
constexpr double ITEM_PICKUP_DIST2 = 400.0;  // within 20 pixels
constexpr double ITEM_PULL_DIST2 = 4900.0;   // slow-mode pull within 70 pixels
constexpr double ITEM_PULL_SPEED = 3.0;
constexpr double ITEM_HOMING_SPEED = 8.0;
constexpr double ITEM_HOMING_LINE = 100.0;  // ship above this y calls every item
constexpr double ITEM_LEAVE_Y = 498.0;
constexpr int ITEM_SCATTER = 40;  // drops after the first land up to 40 px away
constexpr int POWER_MAX = 500;
constexpr double GAUGE_MAX = 100.0;
constexpr int POINT_MAX = 999999;
constexpr int SCORE_MAX = 999999999;

// Drawing scale of each item kind.
inline constexpr double item_scale[ITEM_KIND_COUNT] = {0.6, 0.6, 1.0, 0.6, 1.0, 1.0};

struct Item {
    int in_use;         // 0 free, 1 live
    int frame;          // frames since created
    int kind;           // ItemKind
    int homing;         // 1 once it flies to the ship; never back to 0
    double fall_speed;  // vertical speed while falling
    double x;
    double y;
    double scale;  // item_scale[kind]
};

// Cleared by the new-game reset. The boss fight also sets homing on every live
// item when an appearance ends.
extern Item item[ITEM_MAX];

int FindFreeItem();  // lowest free slot, or -1
// n entries of kinds (-1 = none) around (x, y); the first lands exactly there.
void DropItems(int n, double x, double y, const int* kinds);
// Every live boss bullet becomes a score item (and is removed in any case).
void BossBulletsToItems();
void MoveItems();
void PickUpItems();
// One step toward the ship: 8 pixels when homing, else 3.
void PullItem(int i);
