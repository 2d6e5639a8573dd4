/*
 * Overwrites power, stage clock and boss phase for the chosen practice start, so a reset run
 * afterwards would undo it.
 */
#include "main/practice.h"

#include "audio/sound.h"
#include "boss/boss.h"
#include "core/game_state.h"
#include "player/items.h"
#include "player/player.h"
#include "replay/replay_file.h"

int practice_start = PRACTICE_NONE;

void ApplyPracticeStart() {
    if (practice_start == PRACTICE_NONE) return;
    player.power = POWER_MAX;
    if (practice_start == REPLAY_START_BOSS_FIRST) {
        stage_count = boss.mid_entry_frame;
    } else if (practice_start == REPLAY_START_BOSS_SECOND) {
        // The second appearance goes on from the first one's last phase.
        stage_count = boss.final_entry_frame;
        boss.phase = boss.mid_last_phase;
    } else {
        // Stage practice keeps the reset's stage_count of 1; only the boss starts, which moved the
        // clock, reach the music call.
        return;
    }
    StartStageMusicAt(stage_count, boss.final_entry_frame);
}
