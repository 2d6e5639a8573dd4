// The bare backend: headless only, with nothing but the C++ library. No
// window (the screen's settings are kept, as headless they always are), no
// devices (the driver's script is the input), no sound card (the sounds
// keep time on the clock the driver moves).
#include <cstdio>

#include "platform/backend.h"
#include "platform/platform.h"

namespace backend {

bool Start(const PlatformOptions& options) {
    if (options.headless) return true;
    const char* line =
        "Quorvel: this build has no window (its platform is the bare backend, which runs "
        "headless only); build with -DQUORVEL_BACKEND=sdl to play in a window.\n";
    std::fputs(line, stderr);
    WriteLog("%s", line);
    return false;
}

void StartFailed(const PlatformOptions&) {}
void Stop() {}

Events PumpEvents() {
    return Events{};
}

bool RunPassesByDisplay(const PassLoop&) {
    return false;
}

bool OpenWindow(const char*) {
    return false;
}
void CloseWindow() {}
void ShowPicture(const std::uint32_t*, int) {}
bool WindowSize(int*, int*) {
    return false;
}
int ApplyScreenMode(int) {
    return 0;
}
int FittingDoubleWindow(int mode) {
    return mode;
}
bool ApplySync(bool) {
    return false;
}

void InputStart(bool) {}
void InputStop() {}
void ReadLiveKeys(std::uint8_t keys[256]) {
    for (int i = 0; i < 256; ++i) keys[i] = 0;
}
int ReadLivePad(int) {
    return 0;
}
void LiveTextInput(bool) {}

bool OpenAudio(qsound::Mixer*) {
    return false;
}
void CloseAudio() {}
void LockAudio() {}
void UnlockAudio() {}

}  // namespace backend
