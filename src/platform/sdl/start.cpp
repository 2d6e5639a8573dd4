// SDL started and stopped, a window refused where no display shows it, and
// the events of each pass handed to the parts they belong to.
#include <SDL.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace {

// Without a display SDL falls back to a driver that shows nothing, and the
// game would run unseen (over SSH, a silent background process). Such a
// driver is used only when the player names it in SDL_VIDEODRIVER.
bool VideoDriverShowsNothingUnasked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    if (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0 &&
        SDL_strcmp(driver, "evdev") != 0) {
        return false;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || !SDL_strcasestr(asked, driver);
}

void ReportNoDisplay(const char* why) {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    char line[512];
    SDL_snprintf(line, sizeof line,
                 "Quorvel: no display to open the window on (%s; DISPLAY=%s, WAYLAND_DISPLAY=%s). "
                 "Run it in a desktop session, or set SDL_VIDEODRIVER=offscreen to run unseen.\n",
                 why, display ? display : "(not set)", wayland ? wayland : "(not set)");
    std::fputs(line, stderr);
    WriteLog("%s", line);
}

}  // namespace

namespace backend {

bool Start(const PlatformOptions& options) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Uint32 flags = SDL_INIT_EVENTS;
    if (!options.headless) flags |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(flags) != 0) {
        if (!options.headless) ReportNoDisplay(SDL_GetError());
        return false;
    }
    if (!options.headless && VideoDriverShowsNothingUnasked()) {
        ReportNoDisplay("only a driver that shows nothing could start");
        SDL_Quit();
        return false;
    }
    sdl::StartPictureLibrary();
    return true;
}

void StartFailed(const PlatformOptions& options) {
    if (!options.headless) ReportNoDisplay(SDL_GetError());
    Stop();
}

void Stop() {
    sdl::StopPictureLibrary();
    SDL_Quit();
}

Events PumpEvents() {
    Events events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                events.close = true;
                break;
            case SDL_KEYDOWN:
            case SDL_TEXTINPUT:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                sdl::HandleInputEvent(event, &events);
                break;
            default:
                sdl::HandleWindowEvent(event, &events);
                break;
        }
    }
    return events;
}

}  // namespace backend
