// ALSA writes a line to standard error for every step of opening a device
// that fails: eight of them before SDL gives up on a machine without a sound
// card, all saying what the game's own "no sound" line says once. SDL loads
// the same libasound, so a handler set here catches SDL's calls too.
#include <alsa/asoundlib.h>

#include "platform/sdl/sdl_state.h"

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void sdl::QuietSoundLibrary() {
    snd_lib_error_set_handler(IgnoreAlsaError);
}
