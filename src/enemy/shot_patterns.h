// Shot patterns: the little programs that decide when a bullet group fires and
// where its bullets go.
#pragma once

constexpr int SHOT_PATTERN_COUNT = 30;        // entries of the table
constexpr int SHOT_PATTERN_FIRST_EMPTY = 12;  // 12-17 do nothing
constexpr int SHOT_PATTERN_LAST_EMPTY = 17;   // 18-29 are unused and do nothing too

// One shot pattern: runs group g's frame.
using ShotPattern = void (*)(int g);
// The shot patterns, indexed by Shot::shot_pattern; every entry is set.
extern const ShotPattern shot_pattern_table[SHOT_PATTERN_COUNT];
