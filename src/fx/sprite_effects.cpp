/*
 * Fills, moves and ends the records of one fixed pool of effect slots. Creators here take a slot
 * through NewEffect, which zeroes it, then set the brightness, scale and motion their kind starts
 * with. UpdateEffects moves each live slot and passes it to the function of its kind, which ends
 * the effect by clearing in_use. A defeated enemy goes one step earlier, through a marker that
 * keeps adding bursts to the pool. Some updates reach further: the bomb glow and ring set
 * world_brightness, and the ship's burst offers the last-moment bomb.
 */
#include "fx/sprite_effects.h"

#include <cmath>

#include "assets/catalogue.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "core/find_free.h"
#include "core/game_state.h"
#include "core/play_maths.h"
#include "core/random_spread.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/screen_effects.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/bomb.h"
#include "player/player.h"

Effect effect[EFFECT_MAX];
DefeatMarker defeat_marker[DEFEAT_MARKER_MAX];

namespace {

constexpr int VANISH_RANDOM_CELLS = 4;  // the random bursts pick cells 0-4 of img_vanish

bool BombHeld() {
    return CheckStatePad(button_map.bomb) > 0;
}
bool BombPressed() {
    return CheckStatePad(button_map.bomb) == 1;
}

// The burst picture of a colour; a colour outside the picture's cells draws nothing.
int VanishImage(int colour) {
    return colour >= 0 && colour < VANISH_CELLS ? img_vanish[colour] : 0;
}

// Restarts a fade that is already running: the count goes back to 0 and the new kind and length
// replace the old.
void StartFade(int kind, int length) {
    fade.active = 1;
    fade.kind = kind;
    fade.length = length;
    fade.count = 0;
}

bool GaugeEmpty() {
    return player.spell_gauge < BOMB_MIN_GAUGE;
}

// Bomb pictures vanish with the gauge.
void GaugeCheck(Effect& e) {
    if (GaugeEmpty()) {
        e.in_use = 0;
        e.scale = 0.0;
    }
}

// Bullets of a group from bullet_end up have never been used since the last clear.
int UsedBullets(const Shot& s) {
    return s.bullet_end < 0 ? 0 : s.bullet_end > SHOT_BULLET_MAX ? SHOT_BULLET_MAX : s.bullet_end;
}

void EraseAllBullets(Bullet* bullets, int count) {
    for (int b = 0; b < count; ++b) {
        if (bullets[b].in_use > 0) bullets[b].in_use = 0;
    }
}

// Pressing the bomb while the ship's vanishing burst is up wipes every bullet
// of the field and buys one more frame of invincibility (or starts the count).
void LastMomentBomb() {
    // The count of 1 holds only on the first frame of a press, so a button kept down cannot pay
    // twice. The gauge must be above 5 and loses 4, so more than 1 is left.
    if (!(player.spell_gauge > LAST_BOMB_GAUGE && BombPressed())) return;
    player.spell_gauge -= LAST_BOMB_COST;
    StartFade(FADE_OUT, FADE_OUT_LENGTH);
    EraseAllBullets(boss_shot.bullet, BOSS_BULLET_MAX);
    for (int g = 0; g < shot_high_water; ++g) {
        // Groups with no status are passed over, and the scan of the others stops at UsedBullets,
        // which keeps it inside the array.
        if (shot[g].status > 0) EraseAllBullets(shot[g].bullet, UsedBullets(shot[g]));
    }
    player.invincible += 1;
}

void UpdateEnemyBurst(Effect& e) {
    e.frame += 1;
    e.scale += 0.08;
    // With a start of 255, frames 11 to 20 take it down to 5, and frame 21 frees the slot.
    if (e.frame > 10) e.brightness -= 25.0;
    if (e.frame > 20) e.in_use = 0;
}

void UpdateBombGlow(Effect& e) {
    // Dimmed again on each update, and before the checks below, so that a release or an empty
    // gauge in the same update has the last word.
    world_brightness = WORLD_DIMMED;
    e.scale += 0.005;
    e.brightness = 125.0;
    e.x = player.x;
    e.y = player.y;
    // A low gauge ticks every 40 ship frames.
    if (player.spell_gauge < 10.0 && player.frame % 40 == 0) se_request[SE_COUNT] = 1;
    if (!BombHeld()) {
        e.in_use = 0;
        world_brightness = WORLD_BRIGHT;
    }
    if (player.state == PLAYER_HIT) e.scale = 0.0;
    if (GaugeEmpty()) {
        e.in_use = 0;
        e.scale = 0.0;
        world_brightness = WORLD_BRIGHT;
    }
}

// There is no frame limit: the cut-in lasts until the button is released or the gauge runs out.
// Frames 1 to 14 add 210 to the brightness, and from frame 21 it falls by 5 a frame.
void UpdateBombCutin(Effect& e) {
    e.frame += 1;
    if (e.frame < 15) e.brightness += 15.0;
    if (e.frame > 20) e.brightness -= 5.0;
    // Slows to a stop at frame 40 and drifts back left after: kept as it plays.
    e.speed -= 0.1;
    if (!BombHeld()) e.in_use = 0;
    GaugeCheck(e);
}

void UpdateBombRing(Effect& e) {
    if (e.frame < 40) e.scale += 0.1;
    // Starts the next ring at the ship's present position; between restarts the ring does not
    // follow the ship, unlike the glow. The increment below makes the frame 1, so a repeated ring
    // grows 39 times, to 3.9, rests at frame 40 and restarts at 41.
    if (e.frame > 40) {
        e.frame = 0;
        e.x = player.x;
        e.y = player.y;
        e.scale = 0.0;
    }
    e.frame += 1;
    if (!BombHeld()) {
        e.in_use = 0;
        world_brightness = WORLD_BRIGHT;
    }
    if (player.state == PLAYER_HIT) e.scale = 0.0;
    GaugeCheck(e);
}

// A start of 255 loses 5 in each of 50 updates, so the burst is down to 5 when its slot is freed.
void UpdatePlayerVanish(Effect& e) {
    e.brightness -= 5.0;
    if (e.frame < 18) e.scale -= 0.07;
    e.frame += 1;
    if (e.frame > 18) e.scale += 0.2;
    if (e.frame >= PLAYER_VANISH_FRAMES) e.in_use = 0;
    // Still offered in the update that ends the burst.
    LastMomentBomb();
}

// From scale 3.0, 24 updates shrink it to 1.56, then it grows by 0.3 an update until frame 90.
// Brightness passes 0 at update 85, and the drawing clamp covers the rest.
void UpdateBossBurst(Effect& e) {
    e.brightness -= 3.0;
    if (e.frame < 24) e.scale -= 0.06;
    e.frame += 1;
    if (e.frame > 24) e.scale += 0.3;
    if (e.frame >= 90) e.in_use = 0;
}

void UpdateBossCutin(Effect& e) {
    // Moved twice a frame, so it rises 1 pixel per frame at speed 0.5.
    e.x += PlayCos(e.angle) * e.speed;
    e.y += PlaySin(e.angle) * e.speed;
    // Frames 0 to 50 add 204, frames 51 to 79 hold it, and frames 80 to 129 take 200 away again.
    if (e.frame < 51) e.brightness += 4.0;
    if (e.frame > 79) e.brightness -= 4.0;
    e.frame += 1;
    if (e.frame >= 130) e.in_use = 0;
}

}  // namespace

int NewEffect(int kind, int image, int blend, double x, double y) {
    const int k = FindFreeEffect();
    if (k == -1) return -1;
    Effect& e = effect[k];
    // Wipes what the last user of the slot left. Scale, speed and brightness are then 0, so a
    // creator must set whichever its kind does not build up itself.
    e = Effect{};
    e.in_use = 1;
    e.kind = kind;
    e.image = image;
    e.blend = blend;
    e.x = x;
    e.y = y;
    return k;
}

int FindFreeEffect() {
    return FindFree(effect);
}

// Copies the place and colour, so the marker no longer depends on enemy[j]. The index is not
// checked, and with all markers busy the defeat gets no bursts.
void AddDefeatMarker(int j) {
    for (DefeatMarker& m : defeat_marker) {
        if (m.in_use != 0) continue;
        m.in_use = 1;
        m.frame = 0;
        m.colour = enemy[j].burst_colour;
        m.x = enemy[j].x;
        m.y = enemy[j].y;
        return;
    }
}

void UpdateDefeatMarkers() {
    for (DefeatMarker& m : defeat_marker) {
        if (m.in_use <= 0) continue;
        if (m.frame % 2 == 0) {
            const int k =
                NewEffect(EFFECT_ENEMY_BURST, VanishImage(m.colour), EFFECT_BLEND_ADD, m.x, m.y);
            // With the pool full this burst is skipped, but the marker still advances, so it is
            // not made up later.
            if (k != -1) {
                effect[k].colour = m.colour;
                effect[k].brightness = 255.0;
                effect[k].rotation = RandomSpread(PI);
            }
        }
        // Tested before the increment: frame 8 still bursts, and frame 9 frees the marker without
        // a burst.
        if (m.frame > DEFEAT_MARKER_LAST) m.in_use = 0;
        m.frame += 1;
    }
}

void UpdateEffects() {
    for (Effect& e : effect) {
        if (e.in_use <= 0) continue;
        e.x += PlayCos(e.angle) * e.speed;
        e.y += PlaySin(e.angle) * e.speed;
        // clang-format off
        switch (e.kind) {
            case EFFECT_ENEMY_BURST: UpdateEnemyBurst(e); break;
            case EFFECT_BOMB_GLOW: UpdateBombGlow(e); break;
            case EFFECT_BOMB_CUTIN: UpdateBombCutin(e); break;
            case EFFECT_BOMB_RING: UpdateBombRing(e); break;
            case EFFECT_PLAYER_VANISH: UpdatePlayerVanish(e); break;
            case EFFECT_BOSS_BURST: UpdateBossBurst(e); break;
            case EFFECT_BOSS_CUTIN: UpdateBossCutin(e); break;
            // An unknown kind keeps its slot and logs again on each update.
            default: WriteLog("effect設定エラー\n"); break;
        }
        // clang-format on
    }
}

void AddPlayerDownEffect() {
    // Frame 0 of the hit state is the trigger, so one call per frame gives one burst per hit.
    if (player.state != PLAYER_HIT || player.frame != 0) return;
    const int k = NewEffect(EFFECT_PLAYER_VANISH, 0, EFFECT_BLEND_ALPHA, player.x, player.y);
    // Without a burst there is no last-moment bomb for this hit, as only the burst's update offers
    // it.
    if (k == -1) return;
    effect[k].image = VanishImage(RandomUpTo(VANISH_RANDOM_CELLS));
    effect[k].brightness = 255.0;
    effect[k].scale = 1.0;
    effect[k].rotation = RandomSpread(PI);
}

void AddBossEffects() {
    // An exact match, so the effects start once per pause only if this is called once for each
    // value of wait_count.
    if (boss.state != BOSS_WAITING || boss.wait_count != BOSS_EFFECT_WAIT) return;
    // Only a beaten phase bursts; one that ran out of time gets the flash and cut-in alone.
    if (boss.active != 0 && boss.hp <= 0) {
        const int k = NewEffect(EFFECT_BOSS_BURST, 0, EFFECT_BLEND_ALPHA, boss.x, boss.y);
        if (k != -1) {
            effect[k].image = VanishImage(RandomUpTo(VANISH_RANDOM_CELLS));
            effect[k].brightness = 255.0;
            effect[k].scale = 3.0;
            effect[k].rotation = RandomSpread(PI);
        }
        se_request[SE_ENEMY_DOWN] = 1;
        se_request[SE_BOSS_CHANGE] = 1;
    }
    // Started before the cut-in asks for a slot, so a full pool cannot suppress the flash.
    StartFade(FADE_FLASH, FADE_FLASH_LENGTH);
    const int k = NewEffect(EFFECT_BOSS_CUTIN, img_boss_portrait, EFFECT_BLEND_ALPHA, BOSS_CUTIN_X,
                            BOSS_CUTIN_Y);
    if (k == -1) return;
    // Brightness stays at the 0 NewEffect gave it, because UpdateBossCutin fades the portrait in.
    effect[k].scale = 1.0;
    effect[k].speed = 0.5;
    effect[k].angle = -PI / 2.0;
}
