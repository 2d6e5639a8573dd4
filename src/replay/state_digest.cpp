/*
 * Folds chosen game-state values into one running 64-bit hash. GameStateDigest adds the scene and
 * clocks, then the player, the boss, the live field objects and, if asked, the carry table, all
 * through one Digest that widens each value to eight bytes. Each step hashes onto the last result,
 * so adding, dropping or reordering a field makes new digests disagree with stored ones.
 */
#include "replay/state_digest.h"

#include <cstring>

#include "boss/boss.h"
#include "boss/lasers.h"
#include "core/game_state.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "platform/platform.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "replay/new_game_carry.h"
#include "replay/replay_file.h"

namespace {

// Fields are added one by one, never whole records, so padding bytes never
// reach the digest.
class Digest {
public:
    void Int(std::int64_t v) { value_ = DigestBytes(value_, &v, sizeof v); }
    // Hashes the exact bits, so 0.0 and -0.0 give different digests though they compare equal.
    void Real(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        value_ = DigestBytes(value_, &bits, sizeof bits);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = kDigestStart;
};

void AddPlayer(Digest& d) {
    d.Int(player.state);
    d.Int(player.frame);
    d.Int(player.power);
    d.Real(player.spell_gauge);
    d.Int(player.score);
    d.Int(player.lives);
    d.Int(player.invincible);
    d.Int(player.point);
    d.Real(player.x);
    d.Real(player.y);
    d.Int(player.graze);
}

void AddBoss(Digest& d) {
    d.Int(boss.active);
    d.Int(boss.phase);
    d.Int(boss.state);
    d.Int(boss.wait_count);
    d.Int(boss.time_left);
    d.Int(boss.hp);
    d.Real(boss.x);
    d.Real(boss.y);
    d.Int(boss_shot.in_use);
    d.Int(boss_shot.frame);
}

void AddBullets(Digest& d, const Bullet* bullets, int count) {
    for (int b = 0; b < count; ++b) {
        if (bullets[b].in_use == 0) continue;
        // The index is hashed too, so the same position held by another array entry counts as a
        // different state.
        d.Int(b);
        d.Real(bullets[b].x);
        d.Real(bullets[b].y);
    }
}

void AddFieldObjects(Digest& d) {
    for (int e = 0; e < ENEMY_MAX; ++e) {
        if (enemy[e].in_use == 0) continue;
        d.Int(e);
        d.Int(enemy[e].hp);
        d.Real(enemy[e].x);
        d.Real(enemy[e].y);
    }
    // Groups at or past shot_high_water are not visited, so a live one there would not reach the
    // digest.
    for (int g = 0; g < shot_high_water && g < SHOT_MAX; ++g) {
        if (shot[g].status == 0) continue;
        d.Int(g);
        d.Int(shot[g].status);
        AddBullets(d, shot[g].bullet, shot[g].bullet_end);
    }
    // Bullets left in the array after the boss shot ends stay out.
    if (boss_shot.in_use) AddBullets(d, boss_shot.bullet, BOSS_BULLET_MAX);
    for (int k = 0; k < LASER_MAX; ++k) {
        if (laser[k].in_use == 0) continue;
        d.Int(k);
        d.Real(laser[k].x);
        d.Real(laser[k].y);
        d.Real(laser[k].angle);
    }
    for (int k = 0; k < ITEM_MAX; ++k) {
        if (item[k].in_use == 0) continue;
        d.Int(k);
        d.Real(item[k].x);
        d.Real(item[k].y);
    }
    // Only which player shots are live counts, not where they are.
    for (int k = 0; k < PLAYER_SHOT_MAX; ++k) {
        if (player_shot[k].in_use == 0) continue;
        d.Int(k);
    }
}

// Integers as integers, so that a row reads the same whatever its type.
void AddCarry(Digest& d) {
    for (const CarryRow& row : kCarryRows) {
        // A row without a whole pointer must have real set, as it is dereferenced next.
        if (row.whole) {
            d.Int(*row.whole);
        } else {
            d.Real(*row.real);
        }
    }
}

}  // namespace

std::uint64_t GameStateDigest(DigestCarry carry) {
    Digest d;
    d.Int(func_state);
    d.Int(stage_count);
    d.Int(frame_count);
    d.Int(static_cast<std::int64_t>(RandomDrawCount()));
    AddPlayer(d);
    AddBoss(d);
    AddFieldObjects(d);
    // Added last, so Without yields exactly the digest reached before this step.
    if (carry == DigestCarry::With) AddCarry(d);
    return d.value();
}
