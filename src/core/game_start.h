// What a game starts from: the stage's beginning, or in practice one of the
// boss's appearances. The practice list and the replay player choose it; the
// new-game pass applies it right after the reset; replays store it.
#pragma once

#include <cstdint>

enum GameStart : std::uint8_t {
    GAME_START_STAGE = 0,        // a new game, or practice from the stage's beginning
    GAME_START_BOSS_FIRST = 1,   // practice from the boss's first appearance
    GAME_START_BOSS_SECOND = 2,  // practice from the boss's second appearance
};
constexpr int kGameStartCount = 3;

constexpr int PRACTICE_NONE = -1;  // a normal game
// PRACTICE_NONE, or the GameStart of a practice game.
extern int practice_start;
