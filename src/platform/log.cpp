// "Log.txt" in the game folder: created on the first line, appended after.
#include <cstdarg>
#include <cstdio>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {
std::FILE* g_log = nullptr;
}

int WriteLog(const char* format, ...) {
    if (!format) return -1;
    if (!g_log) {
        char path[1024];
        g_log = std::fopen(ResolveGamePath("Log.txt", path, sizeof path), "ab");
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
