// Everything the render pass draws inside the playfield: the boss backdrop,
// effects, items, the boss, enemies, shots, the ship, lasers and bullets.
// Positions are playfield coordinates; the shake moves the whole picture.
#include <cmath>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "core/game_state.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/screen_effects.h"
#include "fx/sprite_effects.h"
#include "input/input.h"
#include "maths/game_math.h"
#include "platform/platform.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "profile/settings.h"
#include "render/render.h"
#include "render/render_layers.h"

namespace {

constexpr double TWO_PI = 2.0 * PI;
constexpr double HALF_PI = PI / 2.0;
constexpr int BACKDROP_PERIOD = 480;     // the boss backdrop repeats every 480 frames
constexpr double HP_BAR_WIDTH = 376.32;  // pixels of the bar at full health
constexpr int HP_BAR_COLUMNS = 377;      // columns drawn at full health
constexpr int HP_BAR_X = 35;
constexpr int HP_BAR_Y = 18;
constexpr int BALL_SPREAD = 30;       // balls beside the ship, pixels
constexpr int BALL_SPREAD_SLOW = 15;  // closer in slow mode
constexpr int ITEM_SPIN_PERIOD = 120;
constexpr int PLAYER_BOB_PERIOD = 50;
constexpr double PLAYER_BOB = 3.0;

double ScreenX(double x) {
    return x + PLAYFIELD_X + shake.dx;
}
double ScreenY(double y) {
    return y + PLAYFIELD_Y + shake.dy;
}

// A playfield sprite centred at (x, y), transparent, not mirrored.
void Sprite(double x, double y, double scale, double angle, int image) {
    DrawImageRotated(ScreenX(x), ScreenY(y), scale, angle, image, true);
}

// Angle of a turn that takes `period` frames, at the animation clock.
double Spin(int period) {
    return TWO_PI * (frame_count % period) / period;
}

// Blend strength of an effect, cut to the byte the blender takes.
int Strength(double brightness) {
    if (!(brightness > 0.0)) return 0;
    if (brightness > 255.0) return 255;
    return static_cast<int>(brightness);
}

// A blend strength of an effect or the boss aura after the player's effect
// brightness; at 100 % it is the strength itself.
int Faded(int strength) {
    return strength * settings.effect_brightness / 100;
}

// An effect drawn without blending becomes see-through when effects are
// turned down; otherwise it stays unblended.
void SetUnblendedEffect() {
    if (settings.effect_brightness != 100) {
        SetBlend(BLEND_ALPHA, Faded(255));
    } else {
        SetBlend(BLEND_NONE, 0);
    }
}

// One bullet picture, along its motion: the sprites point up.
void DrawBullet(const Bullet& b) {
    if (b.kind < 0 || b.kind >= BULLET_KIND_COUNT) return;
    if (b.colour < 0 || b.colour >= BULLET_COLOUR_SLOTS) return;
    const bool add = b.blend == BULLET_BLEND_ADD;
    if (add) SetBlend(BLEND_ADD, 255);
    Sprite(b.x, b.y, 1.0, b.angle + HALF_PI, img_bullet[b.kind][b.colour]);
    if (add) SetBlend(BLEND_NONE, 0);
}

// Boss aura: two large turning discs and three small orbs that wander on
// periods chosen not to line up. The factors are 2 pi / period.
double Wave(int period, int offset, double factor) {
    return GameSin(factor * ((frame_count + offset) % period));
}

void DrawBossAura() {
    const double x = boss.draw_x;
    const double y = boss.draw_y;
    const double pulse = GameSin((frame_count % 360) * 0.017453292519943334);
    const double s120 = Wave(120, 0, 0.05235987755983);
    // The discs are drawn larger than their pictures and always turning: smoothed.
    SetFilter(1);
    SetBlend(BLEND_ALPHA, Faded(150));
    Sprite(x, y, (0.05 * pulse + 0.4) * 3.0, Spin(580), img_boss_light_rays);
    Sprite(x, y, (0.1 * pulse + 0.5) * 2.0, Spin(340), img_boss_magic_circle);
    Sprite(x + 60.0 * Wave(153, 0, 0.04106657063516079), y + 80.0 * s120, 0.05 * s120 + 0.4,
           Spin(30), img_boss_foam_swirl);
    Sprite(x + 60.0 * Wave(200, 20, 0.031415926535898),
           y + 80.0 * Wave(177, 20, 0.03549822207446102), 0.05 * s120 + 0.3, Spin(35),
           img_boss_foam_swirl);
    SetUnblendedEffect();
    Sprite(x + 60.0 * Wave(230, 40, 0.027318196987737395),
           y + 80.0 * Wave(189, 40, 0.03324436670465397), 0.05 * s120 + 0.6, Spin(40),
           img_boss_foam_swirl);
    SetBlend(BLEND_NONE, 0);
    SetFilter(0);
}

void DrawBossHpBar() {
    if (boss.hp_max == 0) {
        WriteLog("graph_boss内0割り\n");
        return;
    }
    const double w = boss.hp * HP_BAR_WIDTH / boss.hp_max;
    const int bar = BossBackdropShown() ? img_hp_bar_blue : img_hp_bar_red;
    // More hit points than the scale never draw past the bar's full width.
    for (int i = 0; i < w && i < HP_BAR_COLUMNS; ++i) {
        DrawImage(HP_BAR_X + i + shake.dx, HP_BAR_Y + shake.dy, bar, false);
    }
}

}  // namespace

void DrawBossBackdrop() {
    SetClipRect(PLAYFIELD_X, PLAYFIELD_Y, PLAYFIELD_RIGHT, PLAYFIELD_BOTTOM);
    const int s = -(frame_count % BACKDROP_PERIOD);
    DrawImage(PLAYFIELD_X + shake.dx, PLAYFIELD_Y + s + shake.dy, img_boss_backdrop, false);
    DrawImage(PLAYFIELD_X + shake.dx, PLAYFIELD_Y + BACKDROP_PERIOD + s + shake.dy,
              img_boss_backdrop, false);
    SetClipRect(0, 0, kScreenW, kScreenH);
}

// Effects grow, shrink and turn (a boss burst is three times its picture):
// they are drawn smoothed.
void DrawEffectLayer(EffectKind kind) {
    SetFilter(1);
    for (const Effect& e : effect) {
        if (e.in_use <= 0 || e.kind != kind) continue;
        if (e.blend == EFFECT_BLEND_ADD) {
            SetBlend(BLEND_ADD, Faded(Strength(e.brightness)));
        } else if (e.blend == EFFECT_BLEND_ALPHA) {
            SetBlend(BLEND_ALPHA, Faded(Strength(e.brightness)));
        } else {
            SetUnblendedEffect();
        }
        Sprite(e.x, e.y, e.scale, e.rotation, PictureInLanguage(e.image));
        SetBlend(BLEND_NONE, 0);
    }
    SetFilter(0);
}

void DrawItems() {
    const double a = Spin(ITEM_SPIN_PERIOD);
    for (const Item& it : item) {
        if (it.in_use != 1) continue;
        if (it.kind < 0 || it.kind >= ITEM_KIND_COUNT) continue;
        const int halo = img_item[it.kind][1];
        Sprite(it.x, it.y, it.scale, a, halo);
        Sprite(it.x, it.y, 0.8 * it.scale, -a, halo);
        Sprite(it.x, it.y, it.scale, 0.0, img_item[it.kind][0]);
    }
}

void graph_boss() {
    if (boss.active == 0) return;
    DrawBossAura();
    if (boss.image >= 0 && boss.image < BOSS_CELLS) {
        Sprite(boss.draw_x, boss.draw_y, 1.0, 0.0, img_boss[boss.image]);
    }
    DrawBossHpBar();
}

void DrawEnemies() {
    for (const Enemy& e : enemy) {
        if (e.in_use != 1) continue;
        if (e.image < 0 || e.image >= ENEMY_CELLS) continue;
        Sprite(e.x, e.y, 1.0, 0.0, img_enemy[e.image]);
    }
}

void DrawPlayerShots() {
    // Every shot the ship fires is of kind 0, the only picture drawn.
    for (const PlayerShot& s : player_shot) {
        if (s.in_use <= 0) continue;
        Sprite(s.x, s.y, 1.0, 0.0, img_player_shot);
    }
}

void DrawPlayer() {
    const double bob = PLAYER_BOB * GameSin(Spin(PLAYER_BOB_PERIOD));
    const double a = Spin(ITEM_SPIN_PERIOD);
    const double px = player.x;
    const double py = player.y;
    // Asked twice, as the game always has: a bad button index logs twice.
    const int c = CheckStatePad(button_map.slow) >= 1 ? BALL_SPREAD_SLOW : BALL_SPREAD;
    Sprite(px - c, py + c + bob, 1.0, a, img_ball);
    Sprite(px + c, py + c + bob, 1.0, -a, img_ball);
    // Blinks while the invincibility counter runs: only even counts show the ship.
    if (player.invincible % 2 == 0 && player.image >= 0 && player.image < PLAYER_CELLS) {
        Sprite(px, py, 1.0, 0.0, img_player[player.image]);
    }
    if (CheckStatePad(button_map.slow) >= 1) Sprite(px, py, 1.0, a, img_hitmark);
}

void DrawLasers() {
    SetFilter(1);
    for (const Laser& l : laser) {
        if (l.in_use <= 0) continue;
        const int cell = l.kind * LASER_CELL_SLOTS + l.colour;
        if (cell < 0 || cell >= LASER_CELL_SLOTS) continue;
        SetBlend(BLEND_ADD, 255);
        Sprite(l.x, l.y, 1.0, 0.0, img_laser_source[cell]);
        DrawImageQuad(ScreenX(l.corner[0].x), ScreenY(l.corner[0].y), ScreenX(l.corner[1].x),
                      ScreenY(l.corner[1].y), ScreenX(l.corner[2].x), ScreenY(l.corner[2].y),
                      ScreenX(l.corner[3].x), ScreenY(l.corner[3].y), img_laser[cell], true);
        SetBlend(BLEND_NONE, 0);
    }
}

void DrawBullets() {
    SetFilter(1);
    for (const Shot& group : shot) {
        if (group.status <= 0) continue;
        for (const Bullet& b : group.bullet) {
            if (b.in_use != 0) DrawBullet(b);
        }
    }
    if (boss_shot.in_use > 0) {
        // Kind -1 is the hidden bullet of the first boss pattern.
        for (const Bullet& b : boss_shot.bullet) {
            if (b.in_use != 0 && b.kind != BULLET_HIDDEN) DrawBullet(b);
        }
    }
    SetFilter(0);
}

void DrawTitleCard() {
    if (title_card.active <= 0) return;
    SetBlend(BLEND_ALPHA, title_card.alpha);
    DrawImage(TITLE_CARD_X, TITLE_CARD_Y, title_card.image, true);
    SetBlend(BLEND_NONE, 0);
}

void DrawScreenFrame() {
    DrawImage(0, 0, img_frame_top, false);
    DrawImage(0, PLAYFIELD_Y, img_frame_left, false);
    DrawImage(0, PLAYFIELD_BOTTOM, img_frame_bottom, false);
    DrawImage(PLAYFIELD_RIGHT, 0, PictureInLanguage(img_status_panel), false);
}

void DrawFadeVeil() {
    if (fade.active <= 0) return;
    SetBlend(BLEND_ALPHA, Strength(fade.alpha));
    DrawRect(PLAYFIELD_X, PLAYFIELD_Y, PLAYFIELD_RIGHT, PLAYFIELD_BOTTOM, color_white, true);
    SetBlend(BLEND_NONE, 0);
}
