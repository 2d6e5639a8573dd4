// --record and --replay of the headless driver: where finished games are
// written, and a replay played back with no other input and checked.
#pragma once

#include <string>

#include "sim_options.h"

// Reads the replay named by --replay, if any, and sets where finished games
// go. false, with a message in `error`, when the replay cannot be used.
bool SetUpSimReplay(const SimOptions& options, std::string* error);
// At the start of each pass: starts the replay on the first title pass.
void SimReplayPassBegin(int pass);
// True once a replay run has nothing more to play.
bool SimReplayDone();
// Prints the verdict and, unless -1 (--no-render), how many passes were
// drawn (a viewer that hurries leaves the picture of some out); the exit code: 0 matched, 1 out of
// step, unfinished or cut short by its game's end. Without --replay prints nothing and gives 0.
int ReportSimReplay(int drawn_passes);
