// The one search for a free slot in the game's fixed tables: the first entry
// whose in_use is 0, lowest index first, so a freed slot is reused before any
// later one.
#pragma once

#include <cstddef>

// The index of the first free entry of `table`, or -1 when every entry is in use.
template <typename Slot, std::size_t N>
int FindFree(const Slot (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].in_use == 0) return static_cast<int>(i);
    }
    return -1;
}
