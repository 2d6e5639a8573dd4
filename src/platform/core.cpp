// Start and end of the platform, the game folder, the close request.
#include <SDL.h>
#include <pthread.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/platform_state.h"
#include "platform/user_files.h"

namespace {

PlatformOptions g_options;
std::string g_game_dir;
bool g_game_dir_installed = false;
std::string g_title = "Quorvel";
bool g_started = false;

// SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in a terminal,
// the terminal closed) close the game as its window's close button does, so the log is flushed and
// the sound card released on the way out. They are taken from the first thing the program's main
// does (and again as the platform starts) to the end of the program, so a signal while the window
// opens, the data loads or the platform ends still closes the game with 0;
// a parent that started the game with them blocked gets them through.
volatile std::sig_atomic_t g_signalled = 0;

void OnCloseSignal(int) {
    g_signalled = 1;
}

void CatchCloseSignals() {
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    sigset_t close_signals;
    sigemptyset(&close_signals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&close_signals, signal);
    }
    pthread_sigmask(SIG_UNBLOCK, &close_signals, nullptr);
}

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

// A write killed between its temporary file and the rename leaves the
// temporary file: the next start removes those whose process is gone.
void RemoveStaleTempFilesOfThePlayer() {
    const std::string data = UserDirPath(UserDir::Data);
    for (const std::string& folder : {UserDirPath(UserDir::Config), data, data + "replays/"}) {
        if (!folder.empty() && folder != "replays/") RemoveStaleTempFiles(folder);
    }
}

}  // namespace

PlatformRuntime g_platform;

void ConfigurePlatform(const PlatformOptions& options) {
    g_options = options;
    g_game_dir.clear();
    g_game_dir_installed = false;
}

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string LocateGameDir(const std::string& program_dir, bool* installed) {
    std::string dir = program_dir.empty() ? "./" : program_dir;
    if (dir.back() != '/') dir += '/';
    if (installed) *installed = false;
    if (IsDirectory(dir + "item")) return dir;
#ifdef QUORVEL_DATA_FROM_PROGRAM
    const std::string shared = dir + QUORVEL_DATA_FROM_PROGRAM;
    if (IsDirectory(shared + "item")) {
        if (installed) *installed = true;
        return shared;
    }
#endif
    // Nothing found: keep to the program's folder, where the loaders'
    // "missing file" lines point a player.
    return dir;
}

bool GameDirIsInstalled() {
    GameDir();
    return g_game_dir_installed;
}

const PlatformOptions& CurrentPlatformOptions() {
    return g_options;
}

const std::string& GameDir() {
    if (g_game_dir.empty()) {
        if (!g_options.game_dir.empty()) {
            g_game_dir = g_options.game_dir;
        } else if (char* base = SDL_GetBasePath()) {
            g_game_dir = LocateGameDir(base, &g_game_dir_installed);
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
int SetWindowedMode(bool) {
    return 0;
}

void TakeCloseSignals() {
    CatchCloseSignals();
}

int InitPlatform() {
    if (g_started) return 0;
    // The game takes the signals itself, in a window and headless alike. One
    // that was held before (a parent started the game with them blocked) is
    // taken as soon as they are caught, and one caught since main began
    // closes this run.
    CatchCloseSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Uint32 flags = SDL_INIT_EVENTS;
    if (!g_options.headless) flags |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(flags) != 0) {
        if (!g_options.headless) ReportNoDisplay(SDL_GetError());
        return -1;
    }
    if (!g_options.headless && VideoDriverShowsNothingUnasked()) {
        ReportNoDisplay("only a driver that shows nothing could start");
        SDL_Quit();
        return -1;
    }
    g_platform = PlatformRuntime{};
    RandomSeed(g_options.seed);
    ClockStart(g_options);
    if (!VideoInit(g_options, g_title.c_str())) {
        if (!g_options.headless) ReportNoDisplay(SDL_GetError());
        SDL_Quit();
        return -1;
    }
    // No sound card is no reason to stop: the game runs on silently.
    AudioInit(g_options);
    InputStart(g_options);
    g_started = true;
    RemoveStaleTempFilesOfThePlayer();
    return 0;
}

int EndPlatform() {
    // The player's files first, while the log is open and the close signals
    // are still the game's: a second Ctrl+C does not cut a write short.
    EndUserFileWriter();
    // A signal this run answered does not close the next one (tests run many).
    g_signalled = 0;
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

void RequestClose() {
    g_platform.close_requested = true;
}

int PumpMessages() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                g_platform.close_requested = true;
                break;
            case SDL_KEYDOWN:
            case SDL_TEXTINPUT:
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
    if (g_signalled) g_platform.close_requested = true;
    ReportUserFileWrites();
    return g_platform.close_requested ? 1 : 0;
}
