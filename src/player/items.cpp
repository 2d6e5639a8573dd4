#include "player/items.h"

#include <algorithm>
#include <cmath>

#include "audio/sound.h"
#include "boss/boss.h"
#include "core/find_free.h"
#include "core/play_maths.h"
#include "core/random_spread.h"
#include "core/saturating.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/player.h"

Item item[ITEM_MAX];

namespace {

bool ValidKind(int kind) {
    return kind >= 0 && kind < ITEM_KIND_COUNT;
}

void NewItem(int i, int kind, double x, double y) {
    Item& it = item[i];
    it.fall_speed = ITEM_START_SPEED;
    it.in_use = 1;
    it.homing = 0;
    it.frame = 0;
    it.x = x;
    it.y = y;
    it.kind = kind;
    it.scale = item_scale[kind];
}

double DistanceSquaredToShip(const Item& it) {
    const double dx = it.x - player.x, dy = it.y - player.y;
    return dx * dx + dy * dy;
}

// The boss's 30th pause frame before a phase calls every item to the ship,
// so the field can be collected before the pattern starts.
bool CallItems() {
    return player.y < ITEM_HOMING_LINE ||
           (boss.state == BOSS_WAITING && boss.wait_count == BOSS_CALL_ITEMS_WAIT);
}

void Collect(const Item& it) {
    // clang-format off
    switch (it.kind) {
        case ITEM_POWER: player.power += 5; break;
        case ITEM_GAUGE: player.spell_gauge += 5; break;
        case ITEM_SCORE: player.score = SaturatingAdd(player.score, 10); break;
        case ITEM_POINT: player.point += 3; break;
        case ITEM_POWER_BIG: player.power += 50; break;
        case ITEM_POINT_BIG: player.point += 25; break;
        default: break;  // a kind outside the table gives nothing
    }
    // clang-format on
    player.power = std::min(player.power, POWER_MAX);
    player.spell_gauge = std::min(player.spell_gauge, GAUGE_MAX);
    player.point = std::min(player.point, POINT_MAX);
    player.score = std::min(player.score, SCORE_MAX);
}

}  // namespace

int FindFreeItem() {
    return FindFree(item);
}

void DropItems(int n, double x, double y, const int* kinds) {
    if (kinds == nullptr) return;
    for (int i = 0; i < n; ++i) {
        // -1 is no item; any other kind outside the table is a data error, skipped alike.
        if (!ValidKind(kinds[i])) continue;
        const int slot = FindFreeItem();
        if (slot == -1) continue;
        double ix = x, iy = y;
        // The first entry lands exactly on the spot, the rest scatter around it.
        if (i > 0) {
            ix += RandomSpread(ITEM_SCATTER);
            iy += RandomSpread(ITEM_SCATTER);
        }
        NewItem(slot, kinds[i], ix, iy);
    }
}

void BossBulletsToItems() {
    for (Bullet& b : boss_shot.bullet) {
        if (b.in_use != 1) continue;
        const int slot = FindFreeItem();
        if (slot != -1) NewItem(slot, ITEM_SCORE, b.x, b.y);
        b.in_use = 0;  // removed whether or not an item could take its place
    }
}

void PullItem(int i) {
    Item& it = item[i];
    const double step = it.homing == 1 ? ITEM_HOMING_SPEED : ITEM_PULL_SPEED;
    const double angle = PlayAtan2(player.y - it.y, player.x - it.x);
    it.x += PlayCos(angle) * step;
    it.y += PlaySin(angle) * step;
}

void MoveItems() {
    const bool call = CallItems();
    int slow = -1;  // the slow button is read once, when a falling item first needs it
    for (int i = 0; i < ITEM_MAX; ++i) {
        Item& it = item[i];
        if (it.in_use <= 0) continue;
        if (it.homing == 0 && call) it.homing = 1;
        if (it.homing == 0 && slow == -1) slow = CheckStatePad(button_map.slow) > 0 ? 1 : 0;
        if (it.homing == 1) {
            PullItem(i);
        } else if (slow == 1 && DistanceSquaredToShip(it) < ITEM_PULL_DIST2) {
            // Pulled in without gravity; it falls on from the same speed when released.
            PullItem(i);
        } else {
            if (it.fall_speed < ITEM_MAX_FALL) it.fall_speed += ITEM_GRAVITY;
            it.y += it.fall_speed;
        }
        it.frame += 1;
        // Items above the top edge stay: they come back down.
        if (it.y > ITEM_LEAVE_Y) it.in_use = 0;
    }
}

void PickUpItems() {
    for (Item& it : item) {
        if (it.in_use <= 0 || DistanceSquaredToShip(it) >= ITEM_PICKUP_DIST2) continue;
        // A struck or invincible ship collects too.
        Collect(it);
        it.in_use = 0;
        se_request[SE_ITEM] = 1;
    }
}
