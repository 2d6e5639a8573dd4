// The sound card through SDL: the mixer feeds SDL's audio callback, which
// runs on SDL's own thread under the device lock.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/sdl_state.h"

namespace {

SDL_AudioDeviceID g_device = 0;
bool g_audio_subsystem = false;

void FillFromMixer(void* user, Uint8* stream, int len) {
    // SDL holds the device lock around this call.
    static_cast<qsound::Mixer*>(user)->MixS16(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

}  // namespace

namespace backend {

bool OpenAudio(qsound::Mixer* mixer) {
    sdl::QuietSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    g_audio_subsystem = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver would only burn a thread mixing for nobody.
    if (driver && std::strcmp(driver, "dummy") == 0) return false;
    SDL_AudioSpec want{};
    want.freq = qsound::kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = FillFromMixer;
    want.userdata = mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        std::fprintf(stderr, "quorvel: no sound (%s); playing silently\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void CloseAudio() {
    if (g_device) {
        SDL_CloseAudioDevice(g_device);  // the callback has stopped once this returns
        g_device = 0;
    }
    if (g_audio_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_audio_subsystem = false;
    }
}

void LockAudio() {
    if (g_device) SDL_LockAudioDevice(g_device);
}

void UnlockAudio() {
    if (g_device) SDL_UnlockAudioDevice(g_device);
}

}  // namespace backend
