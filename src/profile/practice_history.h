// The history of each boss phase practised alone, kept in "practice" in the
// player's data folder: a small versioned text file, one line a phase
// (attempts, clears without being hit, the best clear in pattern frames).
// PRACTICE shows it beside each phase; an attempt is counted when it ends:
// the phase cleared, the game over, or the game left (the title, a retry,
// the window closed).
#pragma once

#include <string>

#include "core/game_start.h"

constexpr int PRACTICE_HISTORY_VERSION = 1;

struct PhaseHistory {
    int attempts;      // phase practices ended, however they ended
    int unhit_clears;  // of them, the phase ended with the ship never struck
    int best_frames;   // fewest pattern frames of any clear; 0 before the first
};

extern PhaseHistory practice_history[PRACTICE_PHASE_COUNT];

// Start-up: reads the file; a file that cannot be read whole is set aside
// (renamed, logged) and the history starts empty.
void LoadPracticeHistory();

// What the frame loop tells the history. A new game begins: `phase` is the
// phase practised alone, or -1 (any other game, and every watched replay);
// an attempt still open ends first, as left. Each pass: a struck ship spoils
// the attempt's clean clear. The attempt ends: `cleared` with the pattern
// frames the phase ran; the file is rewritten. Ending none is nothing.
void BeginPracticeAttempt(int phase);
void WatchPracticeAttempt();
void EndPracticeAttempt(bool cleared, int pattern_frames);

// The file's text for the history, and the history from a text; false
// (history unchanged) when the text is not a practice history.
std::string FormatPracticeHistory();
bool ParsePracticeHistory(const std::string& text);
// The same for any table, as the writer thread merges the file.
std::string FormatPracticeText(const PhaseHistory (&table)[PRACTICE_PHASE_COUNT]);
bool ParsePracticeText(const std::string& text, PhaseHistory (&out)[PRACTICE_PHASE_COUNT]);
std::string PracticeHistoryPath();
