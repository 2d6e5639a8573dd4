// Every value the next game would inherit must survive a replay file and
// play: the golden runs encode the live carry table into a replay header at
// every pass and read it back, so a range that refuses a value the game really
// makes (or a row the file drops) shows up at the pass that makes it; and the
// boss phases can be played from any carried values the reader accepts.
#pragma once

#include <string>

#include "core/game_start.h"
#include "replay/new_game_carry.h"

// Empty when the carry table as it stands now reads back unchanged from a
// replay file; otherwise one line naming the row (or the reader's message).
std::string CarryRoundTripError();

// How far each boss phase played from carried values: the passes its pattern
// ran, and the value its own counter held when the pattern began.
struct CarriedPhaseRun {
    int pattern_passes[PRACTICE_PHASE_COUNT] = {};
    double counter_at_start[PRACTICE_PHASE_COUNT] = {};
};

// The carry row each boss phase's pattern reads and moves on.
int PhaseCounterRow(int phase);

// Plays the boss's six phases one after another, each as a game that inherits
// `carry` reaches it: a practice of the phase from those values, with the
// phase's own counter put back to its carried value once the new game has
// zeroed it (counters move only in their own phase, so a full game meets the
// phase with exactly that value). The bomb is held through the first passes
// of each game, as a bomb held from the game before; the ship does not shoot,
// so no phase ends early, and a game over is continued. Each phase plays until
// its pattern has run `pattern_passes[phase]` passes. The game's own loop runs
// it, logic only; the caller has configured the platform and keeps its hooks.
CarriedPhaseRun PlayCarriedPhases(const CarryValues& carry,
                                  const int (&pattern_passes)[PRACTICE_PHASE_COUNT]);
