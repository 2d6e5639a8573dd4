// What the fuzz targets of the player's own files share: a file that reads
// is written back, and the text written must read again and give the same
// text a second time; anything else is a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// `read(text)` reads a file's text into the game's state (false when it
// refuses it), `write()` gives the text the game would write from that state.
template <typename Read, typename Write>
void CheckRoundTrip(const std::string& text, Read&& read, Write&& write) {
    if (!read(text)) return;
    const std::string first = write();
    if (!read(first)) {
        std::fprintf(stderr, "the game does not read what it wrote:\n%s", first.c_str());
        std::abort();
    }
    const std::string second = write();
    if (second != first) {
        std::fprintf(stderr, "written twice, two texts:\n%s---\n%s", first.c_str(), second.c_str());
        std::abort();
    }
}
