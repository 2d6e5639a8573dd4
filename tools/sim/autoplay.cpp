#include "autoplay.h"

#include <cstring>

#include "main/game_loop.h"
#include "platform/platform.h"

namespace {

// A fresh press every `period` passes: down for one pass, then up.
bool Tap(int pass, int period) { return pass % period == 0; }

}  // namespace

void Autoplay::Keys(int pass, std::uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    switch (func_state) {
        case STATE_TITLE:
            if (saw_clear) finished = true;
            if (Tap(pass, 10)) keys[KEY_Z] = 1;
            break;
        case STATE_STORY:
            if (Tap(pass, 4)) keys[KEY_Z] = 1;
            break;
        case STATE_PLAY: {
            keys[KEY_Z] = 1;
            // Weave across the lower field: left, pause, right, pause.
            switch ((pass / 40) % 4) {
                case 0: keys[KEY_LEFT] = 1; break;
                case 2: keys[KEY_RIGHT] = 1; break;
                default: break;
            }
            if ((pass / 25) % 6 == 5) keys[KEY_LSHIFT] = 1;
            // A short bomb now and then.
            if (pass % 400 >= 390) keys[KEY_X] = 1;
            break;
        }
        case STATE_GAME_OVER:
            if (Tap(pass, 10)) keys[KEY_Z] = 1;  // continue
            break;
        case STATE_CLEAR:
            saw_clear = true;
            if (Tap(pass, 10)) keys[KEY_Z] = 1;
            break;
        default:
            break;
    }
}
