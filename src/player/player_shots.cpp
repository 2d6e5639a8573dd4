#include "player/player_shots.h"

#include <cmath>

#include "audio/sound.h"
#include "core/find_free.h"
#include "core/game_state.h"
#include "core/play_maths.h"
#include "input/input.h"
#include "player/player.h"

PlayerShot player_shot[PLAYER_SHOT_MAX];

namespace {

constexpr int SHOT_MARGIN_X = 5;   // shots leave speed + 5 pixels beside the field ...
constexpr int SHOT_MARGIN_Y = 27;  // ... and speed + 27 above or below it

// One volley from the ship's current position; the shot sound is asked for
// even when every slot was taken.
void FireVolley(const ShotOffset* offsets) {
    const int n = player.power < shot_layout.four_shot_power ? 2 : 4;
    for (int i = 0; i < n; ++i) {
        const int k = FindFreePlayerShot();
        if (k == -1) continue;
        PlayerShot& s = player_shot[k];
        s.in_use = 1;
        s.damage = PLAYER_SHOT_DAMAGE;
        s.frame = 0;
        s.kind = 0;
        s.angle = PLAYER_SHOT_ANGLE;
        s.speed = PLAYER_SHOT_SPEED;
        s.x = player.x + offsets[i].dx;
        s.y = player.y + offsets[i].dy;
    }
    se_request[SE_SHOT] = 1;
}

}  // namespace

int FindFreePlayerShot() {
    return FindFree(player_shot);
}

void FireNormalShot() {
    FireVolley(shot_layout.normal);
}

void FireFocusedShot() {
    FireVolley(shot_layout.focused);
}

void FirePlayerShots() {
    if (CheckStatePad(button_map.shot) <= 0) {
        player.fire_frame = 0;
        return;
    }
    player.fire_frame += 1;
    // The first volley leaves on the third frame of holding.
    if (player.fire_frame % PLAYER_SHOT_INTERVAL != 0) return;
    if (CheckStatePad(button_map.slow) > 0) {
        FireFocusedShot();
    } else {
        FireNormalShot();
    }
}

void MovePlayerShots() {
    for (PlayerShot& s : player_shot) {
        if (s.in_use != 1) continue;
        const int mx = static_cast<int>(s.speed + SHOT_MARGIN_X);
        const int my = static_cast<int>(s.speed + SHOT_MARGIN_Y);
        s.x += PlayCos(s.angle) * s.speed;
        s.y += PlaySin(s.angle) * s.speed;
        s.frame += 1;
        if (s.x < -mx || s.x > PLAYFIELD_W + mx || s.y < -my || s.y > PLAYFIELD_H + my) {
            s.in_use = 0;
        }
    }
}
