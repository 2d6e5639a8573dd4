// What quorvel-sim --help prints: every option of the driver with its value
// and meaning, in the order of the README's table.
#pragma once

#include <string>

struct SimOptionHelp {
    const char* name;     // "--frames"
    const char* value;    // "N", or "" for a switch
    const char* meaning;  // one line
};

extern const SimOptionHelp kSimOptionHelp[];
extern const int kSimOptionHelpCount;

// The whole text of --help.
std::string SimUsage();
