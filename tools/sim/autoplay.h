// The built-in player of the headless driver: needs no script.
#pragma once

#include <cstdint>

struct Autoplay {
    bool saw_clear = false;  // the results screen has been reached
    bool finished = false;   // back on the title after a clear: the run may stop

    // Keys to hold on this pass, from the scene the game is in.
    void Keys(int pass, std::uint8_t keys[256]);
};
