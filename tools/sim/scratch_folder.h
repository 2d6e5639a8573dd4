// A fresh folder of a program's own under the system's temporary folder, for
// the player's files of one run.
#pragma once

#include <string>

// "<temp>/<prefix>-XXXXXX", made new (never one that was there before), or
// empty when none can be made.
std::string MakeScratchFolder(const char* prefix);
