// Start and end of the platform, the game folder, the close request.
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/display_state.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/platform_state.h"
#include "platform/system.h"
#include "platform/user_files.h"

namespace {

PlatformOptions g_options;
std::string g_game_dir;
bool g_game_dir_installed = false;
std::string g_title = "Quorvel";
bool g_started = false;

// A write killed between its temporary file and the rename leaves the
// temporary file: the next start removes those whose process is gone.
void RemoveStaleTempFilesOfThePlayer() {
    const std::string data = UserDirPath(UserDir::Data);
    for (const std::string& folder : {UserDirPath(UserDir::Config), data, data + "replays/"}) {
        if (!folder.empty() && folder != "replays/") RemoveStaleTempFiles(folder);
    }
}

bool IsDirectory(const std::string& path) {
    return os::KindOfPath(path.c_str()) == os::PathKind::Folder;
}

}  // namespace

PlatformRuntime g_platform;

void ConfigurePlatform(const PlatformOptions& options) {
    g_options = options;
    g_game_dir.clear();
    g_game_dir_installed = false;
}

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
        } else if (const std::string program = os::ProgramFolder(); !program.empty()) {
            g_game_dir = LocateGameDir(program, &g_game_dir_installed);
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
        std::snprintf(out, static_cast<size_t>(out_size), "%s", path);
    } else {
        std::snprintf(out, static_cast<size_t>(out_size), "%s%s", GameDir().c_str(), path);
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
    os::CatchCloseSignals();
}

int InitPlatform() {
    if (g_started) return 0;
    // The game takes the signals itself, in a window and headless alike. One
    // that was held before (a parent started the game with them blocked) is
    // taken as soon as they are caught, and one caught since main began
    // closes this run.
    os::CatchCloseSignals();
    // A platform that does not start leaves no log open: the next start
    // writes to the log of its own game folder.
    if (!backend::Start(g_options)) {
        LogClose();
        return -1;
    }
    g_platform = PlatformRuntime{};
    RandomSeed(g_options.seed);
    ClockStart(g_options);
    if (!VideoInit(g_options, g_title.c_str())) {
        backend::StartFailed(g_options);
        LogClose();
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
    os::ForgetCloseSignal();
    if (!g_started) return 0;
    InputStop();
    AudioShutdown();
    VideoShutdown();
    DataFilesCloseAll();
    LogClose();
    backend::Stop();
    g_started = false;
    return 0;
}

void RequestClose() {
    g_platform.close_requested = true;
}

void RunPassLoop(const PassLoop& loop) {
    if (backend::RunPassesByDisplay(loop)) return;
    while (loop.pass()) {
    }
    loop.end();
}

int PumpMessages() {
    const backend::Events events = backend::PumpEvents();
    if (events.close || os::CloseSignalled()) g_platform.close_requested = true;
    if (events.focus_lost) display::NoteFocusLoss();
    if (events.typed[0]) AddTypedText(events.typed);
    // Messages are pumped between frames, so the picture holds the last
    // finished frame: a window that was uncovered or resized shows it again.
    if (events.redraw) ShowPictureAgain();
    ReportUserFileWrites();
    return g_platform.close_requested ? 1 : 0;
}
