// The player's ship and every per-game counter of the player.
// UpdatePlayerState runs the struck / down / re-entry states; MovePlayer steers.
#pragma once

#include <cstdint>

#include "core/game_state.h"

enum PlayerState {
    PLAYER_ALIVE = 0,    // moves, shoots, can be struck
    PLAYER_HIT = 1,      // struck: frozen, a bomb can still save it
    PLAYER_DOWN = 2,     // a life is being taken (inside one UpdatePlayerState)
    PLAYER_RESPAWN = 3,  // re-enters at the next UpdatePlayerState
};

constexpr double PLAYER_STEP = 4.0;           // pixels per frame along one axis
constexpr double PLAYER_SLOW_DIVISOR = 3.0;   // slow mode divides the step by this
constexpr double PLAYER_MIN_X = 10.0;         // allowed ship centre, inclusive
constexpr double PLAYER_MAX_X = PLAYFIELD_W;  // the full field width, not 374: kept as it plays
constexpr double PLAYER_MIN_Y = 5.0;
constexpr double PLAYER_MAX_Y = 443.0;
constexpr double PLAYER_START_X = 192.0;  // new game
constexpr double PLAYER_START_Y = 336.0;
constexpr double PLAYER_RESPAWN_X = 192.0;  // re-entry after a lost life
constexpr double PLAYER_RESPAWN_Y = 432.0;
constexpr int PLAYER_HIT_FRAMES = 25;       // down step once frame is above this
constexpr int PLAYER_INVINCIBLE_END = 150;  // invincible counts 1 ... 150, then 0
constexpr int PLAYER_DOWN_DROPS = 4;        // items left at a lost life, all of kind 4
constexpr int PLAYER_ANIM_CELLS = 4;        // cells per row of img_player
constexpr int PLAYER_ANIM_FRAMES = 6;       // frames per cell
constexpr int PLAYER_ROW_RIGHT = 4;         // cell offset of the bank-right row
constexpr int PLAYER_ROW_LEFT = 8;          // cell offset of the bank-left row
constexpr int PLAYER_START_POWER = 300;
constexpr double PLAYER_START_GAUGE = 10.0;
constexpr int PLAYER_START_LIVES = 3;
constexpr std::uint8_t WORLD_BRIGHT = 255;  // world layers drawn normally
constexpr std::uint8_t WORLD_DIMMED = 80;   // around a struck ship or a running bomb

struct Player {
    int state;           // PlayerState
    int frame;           // ship frame counter; 0 when struck and when a life is taken
    int power;           // shot power 0-500
    double spell_gauge;  // bomb gauge in percent, 0-100
    int score;
    int lives;       // ships left, counting the one in play
    int invincible;  // 0: can be struck; otherwise hits are ignored and grazes don't count
    int point;       // point items, 0-999999
    int image;       // cell of img_player: base from UpdatePlayerState, row from MovePlayer
    double x;        // ship centre
    double y;
    int fire_frame;  // frames the shot button has been held
    int graze;       // grazes this game
};

// The ship. Written here, and also by: the hit tests (struck, power, score,
// graze, extra lives), the bomb (state back to alive, gauge), items (power,
// gauge, score, point), the last-moment bomb (gauge, invincible) and the
// game-over continue (lives, gauge, score, graze).
extern Player player;

// Brightness of the world layers behind the ship; 255 normal. Set here while
// the ship is struck and by the bomb glow effect.
extern std::uint8_t world_brightness;

void UpdatePlayerState();
// Must follow UpdatePlayerState: it adds the row to the base cell written there.
void MovePlayer();
