// The game's own value of pi: every angle constant is a multiple of it, and
// runs must match the ones recorded with it, so never swap in M_PI.
#pragma once

inline constexpr double PI = 3.1415926535898;
