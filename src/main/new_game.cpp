#include "main/new_game.h"

#include <cstring>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "boss/boss_patterns.h"
#include "boss/lasers.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "enemy/schedule.h"
#include "fx/screen_effects.h"
#include "fx/sprite_effects.h"
#include "platform/platform.h"
#include "player/bomb.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "render/background.h"
#include "replay/new_game_carry.h"

int practice_start = PRACTICE_NONE;

namespace {

// Sets every byte of a table to zero.
template <typename T>
void Zero(T& table) {
    std::memset(static_cast<void*>(&table), 0, sizeof table);
}

void ClearGameTables() {
    Zero(player);
    Zero(enemy);
    Zero(laser);
    Zero(enemy_order);
    // 3000 groups of 1000 bullets: only the groups used since the last clear
    // are touched, so a new game stays cheap and never-used pages stay unmapped.
    ClearShotPool();
    Zero(player_shot);
    Zero(effect);
    Zero(defeat_marker);
    bomb_start = 0;
    bomb_frame = 0;
    Zero(shake);
    Zero(boss);
    // A game abandoned while the title card shows would otherwise keep its
    // picture for the rest of the run.
    if (title_card.active > 0) FreeImage(title_card.image);
    Zero(title_card);
    Zero(item);
    music_phase = 0;
    stage_loop_ms = 0;
    boss_loop_ms = 0;
    title_music_on = 0;
    music_sound = 0;
    Zero(boss_shot);
}

void SetStartingValues() {
    player.x = PLAYER_START_X;
    player.y = PLAYER_START_Y;
    player.spell_gauge = PLAYER_START_GAUGE;
    player.power = PLAYER_START_POWER;
    player.lives = PLAYER_START_LIVES;

    title_card.start_frame = title_card_frame[stage_no];

    boss.mid_entry_frame = BOSS_MID_ENTRY_FRAME;
    boss.final_entry_frame = BOSS_FINAL_ENTRY_FRAME;
    boss.mid_last_phase = BOSS_MID_LAST_PHASE;
    boss.final_last_phase = BOSS_FINAL_LAST_PHASE;
    std::memcpy(boss.phase_hp, BOSS_PHASE_HP_DEFAULTS, sizeof boss.phase_hp);
    std::memcpy(boss.phase_backdrop, BOSS_PHASE_BACKDROP_DEFAULTS, sizeof boss.phase_backdrop);
    boss.hp_max = boss.phase_hp[0];

    music_phase = MUSIC_NONE;
    title_music_on = 0;
    music_sound = 0;
    stage_loop_ms = STAGE_LOOP_MS_DEFAULT;
    boss_loop_ms = BOSS_LOOP_MS_DEFAULT;

    world_brightness = WORLD_BRIGHT;
}

}  // namespace

void ResetGame() {
    SetupBackground();
    stage_count = 1;
    ClearGameTables();
    SetStartingValues();
    ResetCarryRows();
}

namespace {

static_assert(PRACTICE_PHASE_COUNT == BOSS_FINAL_LAST_PHASE + 1 &&
              PRACTICE_PHASE_COUNT == BOSS_NAMED_PHASES);

// One phase alone, begun as the first fight of a sitting reaches it: the
// appearance's entry frame, the phase's pattern counter as at program start,
// and either the entry itself (the first phase of an appearance) or the
// boss with the phase before just beaten.
void ApplyPhaseStart(int phase) {
    const bool first_appearance = phase <= boss.mid_last_phase;
    stage_count = first_appearance ? boss.mid_entry_frame : boss.final_entry_frame;
    ResetPatternCounter(phase);
    if (phase == 0 || phase == boss.mid_last_phase + 1) {
        boss.phase = phase - 1;  // the entry on the first pass goes on from here
    } else {
        PlaceBossBeforePhase(phase);
    }
}

}  // namespace

void ApplyPracticeStart() {
    if (practice_start == PRACTICE_NONE) return;
    player.power = POWER_MAX;
    if (PracticedPhase(practice_start) >= 0) {
        ApplyPhaseStart(PracticedPhase(practice_start));
    } else if (practice_start == GAME_START_BOSS_FIRST) {
        stage_count = boss.mid_entry_frame;
    } else if (practice_start == GAME_START_BOSS_SECOND) {
        // The second appearance goes on from the first one's last phase.
        stage_count = boss.final_entry_frame;
        boss.phase = boss.mid_last_phase;
    } else {
        return;
    }
    StartStageMusicAt(stage_count, boss.final_entry_frame);
}

void StartNewGame() {
    // Every picture a game draws is in place before it starts, not decoded
    // by the first frame that draws it.
    FinishImageDecodes();
    // And every sound effect and track, for the same reason.
    FinishSoundLoads();
    FreeSound(music_sound);
    ResetGame();
    LoadEnemyOrders();
    ApplyPracticeStart();
    RequestScene(Scene::Play);
}
