// The boss's six bullet patterns, one per phase, timed by boss_shot.frame.
#pragma once

// Counters the patterns keep between calls. Zero at program start and never
// touched by a new game, so angle offsets carry over from an earlier fight.
extern int spray_count;  // phase 0: +1 per bullet; 0 again at t = 31 and 61
extern int floor_count;  // phase 1: +1 per floor bullet
extern int burst_count;  // phase 2: +1 per ring or stream bullet
extern int rain_count;   // phase 3: +1 per stream bullet
extern int fan_count;    // phase 4: +1 per bullet; back to 0 when found at 75
extern int laser_count;  // phase 5: beams per ring; 4 at the pattern's start

// The counter phase `phase`'s pattern reads back to its value at program
// start, as the first fight of a sitting finds it.
void ResetPatternCounter(int phase);

// What each phase is called on the practice list and in a phase practice.
constexpr int BOSS_NAMED_PHASES = 6;
extern const char* const boss_phase_name[BOSS_NAMED_PHASES];
// The same names in Japanese, for the screens in that language.
extern const char* const boss_phase_name_ja[BOSS_NAMED_PHASES];

void BossPattern0();  // phase 0: turning sprays
void BossPattern1();  // phase 1: hidden bullets, twin streams, rising floor
void BossPattern2();  // phase 2: rings that freeze and leave together
void BossPattern3();  // phase 3: streams from the top corners, rain
void BossPattern4();  // phase 4: braking fans
void BossPattern5();  // phase 5: swinging laser rings and curling bullets
