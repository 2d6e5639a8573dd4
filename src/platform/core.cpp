// Start and end of the platform, the game folder, the close request.
#include <SDL.h>

#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/platform_state.h"

namespace {

PlatformOptions g_options;
std::string g_game_dir;
std::string g_title = "Quorvel";
bool g_started = false;

}  // namespace

PlatformRuntime g_platform;

void ConfigurePlatform(const PlatformOptions& options) {
    g_options = options;
    g_game_dir.clear();
}

const PlatformOptions& CurrentPlatformOptions() { return g_options; }

const std::string& GameDir() {
    if (g_game_dir.empty()) {
        if (!g_options.game_dir.empty()) {
            g_game_dir = g_options.game_dir;
        } else if (char* base = SDL_GetBasePath()) {
            g_game_dir = base;
            SDL_free(base);
        } else {
            g_game_dir = "./";
        }
        if (g_game_dir.back() != '/') g_game_dir += '/';
    }
    return g_game_dir;
}

const char* ResolveGamePath(const char* path, char* out, int out_size) {
    if (!path || out_size <= 0) return "";
    if (path[0] == '/') {
        SDL_snprintf(out, static_cast<size_t>(out_size), "%s", path);
    } else {
        SDL_snprintf(out, static_cast<size_t>(out_size), "%s%s", GameDir().c_str(), path);
    }
    return out;
}

int SetWindowTitle(const char* text) {
    g_title = text ? text : "";
    return 0;
}

// The game always asks for a window; full screen is never used.
int SetWindowedMode(bool) { return 0; }

int InitPlatform() {
    if (g_started) return 0;
    Uint32 flags = SDL_INIT_EVENTS;
    if (!g_options.headless) flags |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(flags) != 0) return -1;
    g_platform = PlatformRuntime{};
    RandomSeed(g_options.seed);
    ClockStart(g_options);
    if (!VideoInit(g_options, g_title.c_str())) {
        SDL_Quit();
        return -1;
    }
    // No sound card is no reason to stop: the game runs on silently.
    AudioInit(g_options);
    InputStart(g_options);
    g_started = true;
    return 0;
}

int EndPlatform() {
    if (!g_started) return 0;
    InputStop();
    AudioShutdown();
    VideoShutdown();
    DataFilesCloseAll();
    LogClose();
    SDL_Quit();
    g_started = false;
    return 0;
}

void RequestClose() { g_platform.close_requested = true; }

int PumpMessages() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                g_platform.close_requested = true;
                break;
            case SDL_KEYDOWN:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                InputHandleEvent(event);
                break;
            default:
                VideoHandleEvent(event);
                break;
        }
    }
    return g_platform.close_requested ? 1 : 0;
}
