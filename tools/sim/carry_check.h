// Every value the next game would inherit must survive a replay file: the
// golden runs encode the live carry table into a replay header at every pass
// and read it back, so a range that refuses a value the game really makes
// (or a row the file drops) shows up at the pass that makes it.
#pragma once

#include <string>

// Empty when the carry table as it stands now reads back unchanged from a
// replay file; otherwise one line naming the row (or the reader's message).
std::string CarryRoundTripError();
