#include "boss/boss.h"

#include <cmath>
#include <cstring>

#include "audio/sound.h"
#include "boss/lasers.h"
#include "core/find_free.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/play_maths.h"
#include "core/random_spread.h"
#include "core/scene.h"
#include "enemy/enemies.h"
#include "fx/screen_effects.h"
#include "platform/platform.h"
#include "player/items.h"

Boss boss;
BossShot boss_shot;

namespace {

constexpr double BOB_SIZE = 10.0;                 // pixels up and down
constexpr int BOB_PERIOD = 130;                   // frames of one bob
constexpr double BOB_STEP = 0.04833219467061231;  // 2 pi / 130

void ClearLasers() {
    std::memset(laser, 0, sizeof laser);
}

void ClearBossShot() {
    std::memset(&boss_shot, 0, sizeof boss_shot);
}

// Every live boss bullet becomes a score item, the beams go, and a veil still
// running is cut off at once.
void EndPhase() {
    se_request[SE_IMPACT] = 1;
    BossBulletsToItems();
    ClearLasers();
    fade.active = 0;
}

// A phase practice ends with its one phase, as the last phase ends a game.
bool LastPhaseOfGame() {
    return boss.phase == boss.final_last_phase || boss.phase == PracticedPhase(practice_start);
}

// The boss leaves: items fly to the ship, the field shakes, and after the
// last phase the stage is cleared.
void EndAppearance() {
    se_request[SE_IMPACT] = 1;
    for (Item& it : item) {
        if (it.in_use > 0) it.homing = 1;
    }
    boss.active = 0;
    shake.active = 1;
    shake.count = 0;
    shake.length = SHAKE_LENGTH;
    shake.size = SHAKE_SIZE;
    se_request[SE_BOSS_DOWN] = 1;
    if (LastPhaseOfGame()) {
        FreeSound(music_sound);
        RequestScene(Scene::Clear);
    }
}

// A phase out of the table's range runs nothing rather than jumping wild.
void RunPattern() {
    if (boss.phase >= 0 && boss.phase < BOSS_PATTERN_COUNT) boss_pattern[boss.phase]();
    MoveBossBullets();
}

}  // namespace

void UpdateBoss() {
    if ((stage_count == boss.mid_entry_frame || stage_count == boss.final_entry_frame) &&
        boss.active == 0) {
        EnterBoss(0);
    }
    if (boss.active == 0) return;
    boss.draw_x = boss.x;
    boss.draw_y = boss.y + BOB_SIZE * PlaySin((frame_count % BOB_PERIOD) * BOB_STEP);
    // Kept: the drawn position is taken before the move, so it lags by a frame.
    if (boss.moving == 1) StepBossMove();
    if (boss.state == BOSS_ATTACKING) {
        if (boss.hp > 0 && boss.time_left > 0) {
            RunPattern();
            return;
        }
        // A phase that times out ends exactly like a beaten one.
        EndPhase();
        if (boss.phase == boss.mid_last_phase || LastPhaseOfGame()) {
            EndAppearance();
            return;
        }
        EnterBoss(1);
    }
    if (boss.state == BOSS_WAITING) WaitBossPhase();
    if (boss.state == BOSS_ATTACKING) RunPattern();  // the pause has just ended
}

void EnterBoss(int next_phase) {
    if (next_phase == 0) {
        std::memset(enemy, 0, sizeof enemy);
        ClearShotPool();
        boss.x = BOSS_ENTRY_X;
        boss.y = BOSS_ENTRY_Y;
        // On the second entry the phase count simply goes on from the first.
        if (stage_count == boss.mid_entry_frame) boss.phase = -1;
    }
    boss.phase += 1;
    boss.active = 1;
    boss.time_left = BOSS_PHASE_FRAMES;
    boss.state = BOSS_WAITING;
    boss.wait_count = 0;
    ClearLasers();
    MoveBossTo(BOSS_HOME_X, BOSS_HOME_Y, BOSS_HOME_MOVE_FRAMES);
}

void PlaceBossBeforePhase(int phase) {
    // Where its entry move ends; the phases before never move it but the third.
    boss.x = BOSS_ENTRY_X;
    boss.y = BOSS_ENTRY_Y;
    MoveBossTo(BOSS_HOME_X, BOSS_HOME_Y, BOSS_HOME_MOVE_FRAMES);
    while (boss.moving == 1) StepBossMove();
    boss.active = 1;
    boss.phase = phase - 1;
    boss.state = BOSS_ATTACKING;
    const bool known = boss.phase >= 0 && boss.phase < BOSS_TABLE_SIZE;
    boss.hp_max = known ? boss.phase_hp[boss.phase] : 0;
    boss.hp = 0;
    boss_shot.in_use = 1;
}

void WaitBossPhase() {
    boss.wait_count += 1;
    if (boss.wait_count > BOSS_WAIT_FRAMES) {
        ClearBossShot();
        boss.wait_count = 0;
        boss.state = BOSS_ATTACKING;
        const bool known = boss.phase >= 0 && boss.phase < BOSS_TABLE_SIZE;
        boss.hp = boss.hp_max = known ? boss.phase_hp[boss.phase] : 0;
        boss_shot.in_use = 1;
    }
}

void MoveBossTo(double tx, double ty, int n) {
    boss.moving = 1;
    boss.move_count = 0;
    boss.move_frames = n;
    boss.move_from_x = boss.x;
    boss.move_from_y = boss.y;
    const double dx = (boss.x - tx) * 2;
    const double dy = (boss.y - ty) * 2;
    boss.move_vx = dx / n;
    boss.move_ax = dx / (static_cast<double>(n) * n);
    boss.move_vy = dy / n;
    boss.move_ay = dy / (static_cast<double>(n) * n);
}

void StepBossMove() {
    const double c = boss.move_count;
    // Kept: the last step stops (start - target) / n^2 short of the target.
    boss.x = boss.move_from_x - (boss.move_vx * c - 0.5 * boss.move_ax * c * c);
    boss.y = boss.move_from_y - (boss.move_vy * c - 0.5 * boss.move_ay * c * c);
    boss.move_count += 1;
    if (boss.move_count >= boss.move_frames) boss.moving = 0;
}

int MoveBossRandom(double x_min, double y_min, double x_max, double y_max, double distance) {
    for (int tries = 0; tries < BOSS_RANDOM_MOVE_TRIES; ++tries) {
        const double r = RandomSpread(PI);
        const double nx = boss.x + PlayCos(r) * distance;
        const double ny = boss.y + PlaySin(r) * distance;
        if (x_min <= nx && nx <= x_max && y_min <= ny && ny <= y_max) {
            MoveBossTo(nx, ny, BOSS_RANDOM_MOVE_FRAMES);
            return 0;
        }
    }
    return -1;
}

void MoveBossBullets() {
    boss.time_left -= 1;
    for (Bullet& b : boss_shot.bullet) {
        if (b.in_use <= 0) continue;
        b.x += PlayCos(b.angle) * b.speed;
        b.y += PlaySin(b.angle) * b.speed;
        b.frame += 1;
        // Exactly on a limit stays.
        if (b.x < -BOSS_BULLET_MARGIN || b.x > PLAYFIELD_W + BOSS_BULLET_MARGIN ||
            b.y < -BOSS_BULLET_MARGIN || b.y > PLAYFIELD_H + BOSS_BULLET_MARGIN) {
            b.in_use = 0;
        }
    }
    boss_shot.frame += 1;
}

int FindFreeBossBullet() {
    return FindFree(boss_shot.bullet);
}
