#include "render/render.h"

#include <cstdint>
#include <cstdio>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "boss/boss.h"
#include "boss/boss_patterns.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/pacing.h"
#include "platform/platform.h"
#include "player/player.h"
#include "profile/settings.h"
#include "render/background.h"
#include "render/render_layers.h"

// DrawScene reads the other subsystems' tables and keeps nothing between frames
// but the scenery's place.

namespace {

// The world layers darken around a struck ship and under the bomb; the
// ship, the bright effects, the frame and the panel never do. At full
// brightness no call is made at all.
void Dim() {
    if (world_brightness != WORLD_BRIGHT) {
        SetBrightness(world_brightness, world_brightness, world_brightness);
    }
}

void Undim() {
    if (world_brightness != WORLD_BRIGHT) SetBrightness(255, 255, 255);
}

// The scenery, darker by the player's background brightness on top of the
// world's own dimming; the brightness is back to the world's after it.
void DrawScenery() {
    const int level = world_brightness * settings.background_brightness / 100;
    if (level != world_brightness) SetBrightness(level, level, level);
    if (BossBackdropShown()) {
        DrawBossBackdrop();
    } else {
        DrawBackground();
    }
    if (level != world_brightness) {
        SetBrightness(world_brightness, world_brightness, world_brightness);
    }
}

// The player may hide them (COUNTERS): nothing is drawn outside the frame then.
void DrawDebugCounters() {
    if (settings.counters == 0) return;
    PutTextFormat(0, 0, MakeColor(255, 255, 255), "%d", stage_count);
    if (frame_time_avg != 0.0) {
        PutTextFormat(0, 465, color_white, "[%.1f]", 1000.0 / frame_time_avg);
    }
}

constexpr int PHASE_NAME_CHAR_WIDTH = 8;  // the 16 px gothic's Latin letters
constexpr int PHASE_NAME_STRIP_ALPHA = 160;

// A phase practised alone shows its name in the field's lower left corner
// while that phase runs (the pause before its pattern included).
void DrawPracticedPhaseName() {
    const int phase = PracticedPhase(practice_start);
    if (phase < 0 || boss.active != 1 || boss.phase != phase) return;
    const char* name = InLanguage(boss_phase_name_ja[phase], boss_phase_name[phase]);
    const int x = PLAYFIELD_X + 8;
    const int y = PLAYFIELD_BOTTOM - 24;
    // A dark strip under the words keeps them legible over a field of bullets.
    // A Latin letter is one byte and 8 pixels wide, a Japanese character
    // three bytes (UTF-8) and twice as wide.
    int width = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte < 0x80) width += PHASE_NAME_CHAR_WIDTH;
        if (byte >= 0xC0) width += 2 * PHASE_NAME_CHAR_WIDTH;
    }
    SetBlend(BLEND_ALPHA, PHASE_NAME_STRIP_ALPHA);
    DrawRect(x - 4, y - 2, x + width + 4, y + 18, color_black, true);
    SetBlend(BLEND_NONE, 0);
    PutText(x, y, name, MakeColor(255, 224, 128));
}

constexpr int BOSS_TIMER_X = PLAYFIELD_X + 8;  // under the boss's hit-point bar
constexpr int BOSS_TIMER_Y = PLAYFIELD_Y + 12;
constexpr int BOSS_TIMER_STRIP_W = 200;
constexpr double FRAMES_PER_SECOND = 60.0;

// BOSS TIMER on: in the fight, the phase (of the six) and the seconds its
// pattern has left before the boss moves on by itself.
void DrawBossTimer() {
    if (settings.boss_timer == 0 || boss.active != 1) return;
    if (boss.phase < 0 || boss.phase >= BOSS_NAMED_PHASES) return;
    char text[64];
    std::snprintf(text, sizeof text,
                  InLanguage("フェーズ %d/%d   残り %.1f秒", "PHASE %d/%d   TIME %.1f"),
                  boss.phase + 1, BOSS_NAMED_PHASES, boss.time_left / FRAMES_PER_SECOND);
    SetBlend(BLEND_ALPHA, PHASE_NAME_STRIP_ALPHA);
    DrawRect(BOSS_TIMER_X - 4, BOSS_TIMER_Y - 1, BOSS_TIMER_X + BOSS_TIMER_STRIP_W,
             BOSS_TIMER_Y + 18, color_black, true);
    SetBlend(BLEND_NONE, 0);
    PutTextFormatFont(BOSS_TIMER_X, BOSS_TIMER_Y, MakeColor(255, 240, 200), LineFontInLanguage(),
                      "%s", text);
}

}  // namespace

bool BossBackdropShown() {
    if (boss.active != 1) return false;
    // phase is -1 just before the first phase: that reads as the stage scenery.
    if (boss.phase < 0 || boss.phase >= BOSS_TABLE_SIZE) return false;
    return boss.phase_backdrop[boss.phase] == 1;
}

void DrawScene() {
    // Without a picture only the scenery moves on, as it would have drawn.
    if (!PictureDrawn()) {
        if (!BossBackdropShown()) MoveBackground();
        return;
    }
    Dim();
    DrawScenery();
    DrawEffectLayer(EFFECT_ENEMY_BURST);

    Undim();
    DrawEffectLayer(EFFECT_BOSS_BURST);
    DrawEffectLayer(EFFECT_PLAYER_VANISH);

    Dim();
    DrawItems();
    graph_boss();
    DrawEnemies();
    DrawPlayerShots();

    Undim();
    if (settings.ship_on_top == 0) DrawPlayer();

    Dim();
    DrawLasers();
    DrawBullets();

    Undim();
    DrawEffectLayer(EFFECT_BOMB_GLOW);
    DrawEffectLayer(EFFECT_BOMB_CUTIN);
    DrawEffectLayer(EFFECT_BOMB_RING);
    DrawEffectLayer(EFFECT_BOSS_CUTIN);
    // The player's choice: nothing hides the ship and its hitbox marker.
    if (settings.ship_on_top != 0) DrawPlayer();

    DrawTitleCard();
    DrawScreenFrame();
    DrawPracticedPhaseName();
    DrawBossTimer();
    DrawStatusPanel();
    DrawFadeVeil();
    DrawDebugCounters();
}
