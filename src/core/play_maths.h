// The sine, cosine and arc tangent play moves by. Every game is played with
// the game's own (maths/game_math.h), which give the same bits on every
// machine; a replay recorded before they came in (file format version 4 and
// older) was played with the C library's, and is watched with them, so that
// it still follows its game on the kind of machine it was recorded on.
// Pictures that are not part of play (the scenery's bobbing and turning) call
// the game's own directly.
#pragma once

#include <cmath>
#include <cstdint>

#include "maths/game_math.h"

enum PlayMaths : std::uint8_t {
    PLAY_MATHS_OWN = 0,        // every game played, every replay of version 5 or newer
    PLAY_MATHS_C_LIBRARY = 1,  // only while an older replay is watched or checked
};
extern PlayMaths play_maths;

inline double PlaySin(double x) {
    return play_maths == PLAY_MATHS_OWN ? GameSin(x) : std::sin(x);
}
inline double PlayCos(double x) {
    return play_maths == PLAY_MATHS_OWN ? GameCos(x) : std::cos(x);
}
inline double PlayAtan2(double y, double x) {
    return play_maths == PLAY_MATHS_OWN ? GameAtan2(y, x) : std::atan2(y, x);
}
