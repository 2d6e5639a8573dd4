// What a game starts from: the stage's beginning, or in practice one of the
// boss's appearances or one of its six phases alone. The practice list, the
// driver and the replay player choose it; the new-game pass applies it right
// after the reset; replays store it.
#pragma once

#include <cstdint>

enum GameStart : std::uint8_t {
    GAME_START_STAGE = 0,        // a new game, or practice from the stage's beginning
    GAME_START_BOSS_FIRST = 1,   // practice from the boss's first appearance
    GAME_START_BOSS_SECOND = 2,  // practice from the boss's second appearance
    GAME_START_PHASE_FIRST = 3,  // practice of boss phase 0 alone; phase p is 3 + p
};
constexpr int PRACTICE_PHASE_COUNT = 6;  // the boss's phases, each practised alone
constexpr int kGameStartCount = GAME_START_PHASE_FIRST + PRACTICE_PHASE_COUNT;

constexpr int PRACTICE_NONE = -1;  // a normal game
// PRACTICE_NONE, or the GameStart of a practice game.
extern int practice_start;

// The boss phase (0-5) a start practises alone, or -1 for any other start.
constexpr int PracticedPhase(int start) {
    const int phase = start - GAME_START_PHASE_FIRST;
    return phase >= 0 && phase < PRACTICE_PHASE_COUNT ? phase : -1;
}
