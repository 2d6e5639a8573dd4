// What a new game does not reset. Every value of the game that outlives a
// game is one row of this table, with what the new-game pass does with it:
// carry it on (the animation clock, a running veil, the boss's pattern
// counters, the results and pause screens' timers) or put it back to its
// start-up value (the dialogue cursor). The new-game pass, the replay file's
// carry section and its reader's ranges, the state digest, the trace and the
// replay player's save and restore all read this table, so a value that
// outlives a game is named in one place.
#pragma once

#include <cstdint>

enum class CarryRule : std::uint8_t {
    Carried,  // the next game starts from it: a replay stores it and starts from it
    Reset,    // the new-game pass puts it back to its start-up value
};

struct CarryRow {
    const char* name;  // trace field "carry.<name>"
    const char* what;  // the value in a player's words (the replay reader's messages)
    CarryRule rule;
    std::int32_t* whole;  // the value when it is an integer ...
    double* real;         // ... or when it is a real
    double low, high;     // every value the game produces lies within (whole numbers for integers)
    double start;         // value at start-up
};

constexpr int CARRY_ROWS = 24;
extern const CarryRow kCarryRows[CARRY_ROWS];

// The value of every row, in table order (integers held exactly).
struct CarryValues {
    double value[CARRY_ROWS];
};
// Every row at its start-up value.
CarryValues StartUpCarry();

CarryValues CaptureCarry();
void RestoreCarry(const CarryValues& values);
// The new-game pass: the Reset rows go back to their start-up values.
void ResetCarryRows();
// Within the row's range, and a whole number for an integer row.
bool CarryValueValid(int row, double value);
// -1 when the rows agree with each other as the game leaves them; else the
// row of the value that does not.
int CarryValuesInconsistent(const CarryValues& values);
// The row named `name`, or -1.
int CarryRowIndex(const char* name);
