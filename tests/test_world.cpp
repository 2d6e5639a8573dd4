/*
 * Sets up and tears down the global game state that tests play in. NewWorld resets the tables,
 * input and scene, the placing helpers then write single entries straight into those tables, and
 * LeaveWorld clears up afterwards. The helpers return references into the globals, so a test can
 * go on adjusting what it placed.
 */
#include "test_world.h"

#include <algorithm>
#include <cstring>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "fx/screen_effects.h"
#include "input/input.h"
#include "main/new_game.h"
#include "player/bomb.h"

void NewWorld(std::int32_t state) {
    Scene stale;  // a request a test left unapplied
    TakeSceneRequest(&stale);
    title_page = Scene::Title;
    SetDefaults();
    ResetGame();
    std::memset(key_hold, 0, sizeof key_hold);
    std::memset(pad_hold, 0, sizeof pad_hold);
    std::memset(se_request, 0, sizeof se_request);
    fade = Fade{};
    bomb_reach = 0.0;
    frame_count = 0;
    func_state = state;
}

void LeaveWorld() {
    // The picture goes first, because clearing the card would lose its handle.
    if (title_card.active > 0) FreeImage(title_card.image);
    title_card = TitleCard{};
    ClearShotPool();
    func_state = STATE_STARTUP;
}

Player& ShipAt(double x, double y) {
    player.x = x;
    player.y = y;
    return player;
}

Enemy& PlaceEnemy(int slot, double x, double y, int hp) {
    Enemy& e = enemy[slot];
    e = Enemy{};
    e.in_use = 1;
    e.x = x;
    e.y = y;
    e.hp = hp;
    e.hp_max = hp;
    // A drop entry of -1 means nothing is dropped, so each one is set by hand after the reset.
    for (int& d : e.drop) d = -1;
    return e;
}

namespace {

Bullet& StillBullet(Bullet& b, double x, double y, int kind) {
    b = Bullet{};
    b.in_use = 1;
    b.kind = kind;
    b.frame = 1;
    b.x = x;
    b.y = y;
    b.grazable = 1;
    return b;
}

}  // namespace

Bullet& PlaceBullet(int group, int index, double x, double y, int kind) {
    Shot& g = shot[group];
    if (g.status == SHOT_FREE) g.status = SHOT_ACTIVE;
    // The end is one past the last index: bullet 4 raises it to at least 5, and a lower index
    // never shrinks it.
    g.bullet_end = std::max(g.bullet_end, index + 1);
    shot_high_water = std::max(shot_high_water, group + 1);
    return StillBullet(g.bullet[index], x, y, kind);
}

Bullet& PlaceBossBullet(int index, double x, double y, int kind) {
    boss_shot.in_use = 1;
    return StillBullet(boss_shot.bullet[index], x, y, kind);
}
