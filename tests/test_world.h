// The game world a test plays in: a headless platform, the tables as a new
// game leaves them (the game's own SetDefaults and ResetGame), and helpers to
// put the ship, enemies and bullets where a test wants them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "headless_platform.h"
#include "main/game_loop.h"
#include "player/player.h"

// The tables a new game starts from, plus what a new game leaves to the frame
// loop: no keys or buttons held, no sound requested, no screen fade, the
// animation clock at 0 and the scene `state`. Needs a running platform.
void NewWorld(std::int32_t state = STATE_PLAY);

// Gives back what a world holds on the platform (the title card's picture) and
// the bullet groups a test used, so the next test starts from zero bytes.
void LeaveWorld();

// The ship at (x, y); everything else about it as a new game sets it.
Player& ShipAt(double x, double y);

// Enemy slot `slot` alive at (x, y) with `hp` hit points and nothing to drop.
Enemy& PlaceEnemy(int slot, double x, double y, int hp);

// Bullet `index` of group `group` at (x, y), of kind `kind`, grazable, having
// moved once (frame 1) and standing still. A free group becomes active; the
// group's end and the pool's high-water mark grow to cover the bullet.
Bullet& PlaceBullet(int group, int index, double x, double y, int kind = 1);

// Boss bullet `index` at (x, y), as PlaceBullet; the boss's bullet table is
// switched on.
Bullet& PlaceBossBullet(int index, double x, double y, int kind = 1);

// Entries of a game table whose in_use is set.
template <typename T, int N>
int CountInUse(const T (&table)[N]) {
    int n = 0;
    for (const T& entry : table) n += entry.in_use != 0;
    return n;
}

// A test on a fresh world over an empty game folder.
class TestWorld : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        NewWorld();
    }
    void TearDown() override {
        LeaveWorld();
        HeadlessPlatform::TearDown();
    }
};
