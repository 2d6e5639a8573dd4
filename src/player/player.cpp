#include "player/player.h"

#include <cmath>

#include "input/input.h"
#include "player/items.h"

Player player;
std::uint8_t world_brightness;

namespace {

// A lost ship leaves this much power behind.
constexpr int DOWN_DROP_KINDS[PLAYER_DOWN_DROPS] = {ITEM_POWER_BIG, ITEM_POWER_BIG, ITEM_POWER_BIG,
                                                    ITEM_POWER_BIG};

bool Held(std::int32_t button) {
    return CheckStatePad(button) > 0;
}

// Takes a life and leaves the power items where the ship was.
void TakeLife() {
    player.lives -= 1;
    DropItems(PLAYER_DOWN_DROPS, player.x, player.y, DOWN_DROP_KINDS);
}

// One direction's step; refused as a whole when the ship would leave the
// allowed area (no sliding to the edge: a ship at x 11 stays at 11).
void TryStep(double dx, double dy, double divisor) {
    if (Held(button_map.slow)) {
        dx /= PLAYER_SLOW_DIVISOR;
        dy /= PLAYER_SLOW_DIVISOR;
    }
    const double nx = player.x + dx / divisor;
    const double ny = player.y + dy / divisor;
    if (nx >= PLAYER_MIN_X && nx <= PLAYER_MAX_X && ny >= PLAYER_MIN_Y && ny <= PLAYER_MAX_Y) {
        player.x = nx;
        player.y = ny;
    }
}

}  // namespace

void UpdatePlayerState() {
    bool went_down = false;
    if (player.state == PLAYER_HIT) {
        world_brightness = WORLD_DIMMED;
        if (player.frame > PLAYER_HIT_FRAMES) {
            player.state = PLAYER_DOWN;
            player.frame = 0;
            world_brightness = WORLD_BRIGHT;
            TakeLife();
            went_down = true;
        }
    }
    // Set at the end of the previous call: the ship re-enters now, a frame after the loss.
    if (player.state == PLAYER_RESPAWN) {
        player.invincible += 1;
        player.x = PLAYER_RESPAWN_X;
        player.y = PLAYER_RESPAWN_Y;
        player.state = PLAYER_ALIVE;
    }
    if (player.invincible > 0) {
        player.invincible += 1;
        if (player.invincible > PLAYER_INVINCIBLE_END) player.invincible = 0;
    }
    player.frame += 1;
    player.image = (player.frame % (PLAYER_ANIM_CELLS * PLAYER_ANIM_FRAMES)) / PLAYER_ANIM_FRAMES;
    if (went_down) player.state = PLAYER_RESPAWN;
}

void MovePlayer() {
    const bool left = Held(button_map.left);
    const bool right = Held(button_map.right);
    const bool down = Held(button_map.down);
    const bool up = Held(button_map.up);
    if (player.state == PLAYER_HIT) return;

    if (left) {
        player.image += PLAYER_ROW_LEFT;
    } else if (right) {
        player.image += PLAYER_ROW_RIGHT;
    }

    const double divisor = (left || right) && (down || up) ? std::sqrt(2.0) : 1.0;
    // Left and right held together both apply, so the ship stands still
    // sideways (and at x 12 only the right step is taken): kept as it plays.
    if (left) TryStep(-PLAYER_STEP, 0.0, divisor);
    if (right) TryStep(PLAYER_STEP, 0.0, divisor);
    if (down) TryStep(0.0, PLAYER_STEP, divisor);
    if (up) TryStep(0.0, -PLAYER_STEP, divisor);
}
