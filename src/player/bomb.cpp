#include "player/bomb.h"

#include "assets/catalogue.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "core/game_state.h"
#include "core/saturating.h"
#include "core/scene.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/sprite_effects.h"
#include "input/input.h"
#include "player/hits.h"
#include "player/player.h"

double bomb_reach;
int bomb_start;
int bomb_frame;

namespace {

constexpr int GLOW_EVERY = 10;       // a glow at bomb_frame 0, 10, 20, 30 ...
constexpr int GLOW_COUNT = 4;        // ... four of them at most
constexpr int GLOW_IMAGE_SPAN = 30;  // bomb_frame / 30 picks the glow picture

bool BombHeld() {
    return CheckStatePad(button_map.bomb) > 0;
}
bool BombPressed() {
    return CheckStatePad(button_map.bomb) == 1;
}

// Strictly inside the square of half side bomb_reach around the ship.
bool InsideSquare(double x, double y) {
    return x > player.x - bomb_reach && x < player.x + bomb_reach && y > player.y - bomb_reach &&
           y < player.y + bomb_reach;
}

void EraseBulletsInSquare(Bullet* bullets, int count) {
    for (int b = 0; b < count; ++b) {
        Bullet& bullet = bullets[b];
        if (bullet.in_use > 0 && InsideSquare(bullet.x, bullet.y)) bullet.in_use = 0;
    }
}

// Bullets of a group from bullet_end up have never been used since the last clear.
int UsedBullets(const Shot& s) {
    return s.bullet_end < 0 ? 0 : s.bullet_end > SHOT_BULLET_MAX ? SHOT_BULLET_MAX : s.bullet_end;
}

// Groups from shot_high_water up have not been used since the last clear.
void EraseShotBulletsInSquare() {
    for (int g = 0; g < shot_high_water; ++g) {
        if (shot[g].status > 0) EraseBulletsInSquare(shot[g].bullet, UsedBullets(shot[g]));
    }
}

void EraseBossBulletsInSquare() {
    EraseBulletsInSquare(boss_shot.bullet, BOSS_BULLET_MAX);
}

// Fills a free effect slot with a bomb picture; -1 when none is free.
int AddBombEffect(int kind, int image, double x, double y, double scale, double speed,
                  double brightness) {
    const int k = NewEffect(kind, image, EFFECT_BLEND_ALPHA, x, y);
    if (k == -1) return -1;
    Effect& e = effect[k];
    e.scale = scale;
    e.speed = speed;
    e.brightness = brightness;
    return k;
}

// The glow picture for a bomb_frame that is due one.
int GlowImage(int frame) {
    return frame / GLOW_IMAGE_SPAN == 0 ? img_bomb_glow : img_bomb_ring;
}

}  // namespace

bool BombSweepEnemy(int j) {
    bomb_reach += BOMB_GROWTH;
    EraseShotBulletsInSquare();
    return InsideSquare(enemy[j].x, enemy[j].y);
}

bool BombSweepBoss() {
    bomb_reach += BOMB_GROWTH;
    EraseBossBulletsInSquare();
    return InsideSquare(boss.x, boss.y);
}

void DamageBoss(int d) {
    boss.hp = SaturatingAdd(boss.hp, -static_cast<long long>(d));
    player.score = SaturatingAdd(player.score, static_cast<long long>(d) * player.lives / 10);
}

void UpdateBomb() {
    if (!BombHeld() || SceneAtStepEnd() == Scene::Clear) {
        bomb_reach = 0.0;
        return;
    }
    // A struck ship's bomb still works, with a square that restarts every frame.
    if (player.state == PLAYER_HIT) bomb_reach = 0.0;
    if (player.spell_gauge < BOMB_MIN_GAUGE) {
        bomb_reach = 0.0;
        return;
    }
    const int damage = player.power / BOMB_DAMAGE_DIVISOR;
    // The square grows once per enemy slot, free slots too, and each enemy is
    // tested against the square of its own sweep. Bullets do not move between
    // sweeps and the square only grows, so erasing once with the last square
    // removes exactly the bullets the thirty sweeps would.
    for (int j = 0; j < ENEMY_MAX; ++j) {
        bomb_reach += BOMB_GROWTH;
        if (InsideSquare(enemy[j].x, enemy[j].y) && enemy[j].in_use != 0) {
            enemy[j].hp = SaturatingAdd(enemy[j].hp, -static_cast<long long>(damage));
            DamageEnemy(j);
        }
    }
    EraseShotBulletsInSquare();
    if (boss.active == 1 && boss.state == BOSS_ATTACKING && BombSweepBoss()) DamageBoss(damage);
    player.spell_gauge -= BOMB_GAUGE_COST;
}

void StartBomb() {
    if (player.spell_gauge < BOMB_MIN_GAUGE) return;
    bomb_start = 1;
    bomb_frame = 0;
    // Saves a struck ship that has not lost its life yet; its power loss stays.
    player.state = PLAYER_ALIVE;
    se_request[SE_BOMB_RELEASE] = 1;
    se_request[SE_BOMB] = 1;
    AddBombEffect(EFFECT_BOMB_CUTIN, img_bomb_cutin, BOMB_CUTIN_X, BOMB_CUTIN_Y, 0.7, 4.0, 100.0);
    AddBombEffect(EFFECT_BOMB_RING, img_bomb_ring, player.x, player.y, 0.0, 0.0, 80.0);
}

void UpdateBombStart() {
    if ((player.state == PLAYER_ALIVE || player.state == PLAYER_HIT) && bomb_start == 0) {
        if (player.spell_gauge > BOMB_MIN_GAUGE && BombPressed()) StartBomb();
    }
    // The marker lasts this one step: one glow per bomb start. Kept so; the
    // longer glow series and the hit test's bullet wipe never come into play.
    if (bomb_start == 1) {
        if (bomb_frame % GLOW_EVERY == 0 && bomb_frame / GLOW_EVERY < GLOW_COUNT) {
            AddBombEffect(EFFECT_BOMB_GLOW, GlowImage(bomb_frame), player.x, player.y, 0.0, 0.0,
                          0.0);
        }
        bomb_frame += 1;
        bomb_start = 0;
    }
    if (player.spell_gauge < BOMB_MIN_GAUGE) {
        if (BombPressed()) se_request[SE_NO_GAUGE] = 1;
        player.spell_gauge = 0.0;
    }
}
