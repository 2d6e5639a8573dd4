// "Log.txt": created on the first line, appended after. It sits in the game
// folder when the game runs from a folder of its own that it may write to;
// an installed game, or one whose folder is read-only, logs to the player's
// state folder ("$XDG_STATE_HOME/quorvel/").
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/user_files.h"

namespace {

std::FILE* g_log = nullptr;

std::FILE* OpenLog() {
    if (!GameDirIsInstalled()) {
        char path[1024];
        if (std::FILE* f = std::fopen(ResolveGamePath("Log.txt", path, sizeof path), "ab"))
            return f;
    }
    const std::string dir = UserDirPath(UserDir::State);
    if (dir.empty() || MakeDirs(dir) != 0) return nullptr;
    return std::fopen((dir + "Log.txt").c_str(), "ab");
}

}  // namespace

int WriteLog(const char* format, ...) {
    if (!format) return -1;
    if (!g_log) {
        g_log = OpenLog();
        if (!g_log) return -1;
    }
    std::va_list args;
    va_start(args, format);
    std::vfprintf(g_log, format, args);
    va_end(args);
    std::fflush(g_log);
    return 0;
}

void LogClose() {
    if (g_log) std::fclose(g_log);
    g_log = nullptr;
}
