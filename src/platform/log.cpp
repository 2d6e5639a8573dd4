// "Log.txt": created on the first line, appended after. It sits in the game
// folder when the game runs from a folder of its own that it may write to;
// an installed game, or one whose folder is read-only, logs to the player's
// state folder ("$XDG_STATE_HOME/quorvel/").
//
// The log stays small and useful: every line starts with the local date and
// time; a line already written since the game started is not written again,
// and a kind of line (one format) is written at most kLinesOfAKind times a
// start, then once more to say that the rest are left out; a log over
// kRotateBytes when the game opens it is moved to "Log.txt.1" (replacing the
// one before) and a new one begun. A run that writes kRunBytes says once
// that the rest of it is left out, so a problem repeated every frame in new
// words cannot fill the disk. A line that must be said (a file not saved) is
// written whatever came before it: such lines are few, one a lost write.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/system.h"
#include "platform/user_files.h"

namespace {

constexpr long kRotateBytes = 256 * 1024;
constexpr long kRunBytes = 256 * 1024;
constexpr int kLinesOfAKind = 8;
constexpr int kKept = 512;  // distinct lines and kinds remembered a start

std::FILE* g_log = nullptr;
bool g_at_line_start = true;
long g_run_bytes = 0;     // written since the start
bool g_run_full = false;  // kRunBytes reached: only lines that must be said

// Lines already written, by hash; kinds of line (format strings) with how
// many of each were written. Fixed tables: once full, lines are still
// written, only no longer recognised as repeats.
std::uint64_t g_seen_lines[kKept];
int g_seen_line_count = 0;
struct Kind {
    std::uint64_t format;  // hash of the format string
    int written;
};
Kind g_kinds[kKept];
int g_kind_count = 0;

std::uint64_t Hash(const char* text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char* c = text; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return h;
}

// True the first time `text` is seen this start.
bool FirstTimeSeen(const char* text) {
    const std::uint64_t h = Hash(text);
    for (int i = 0; i < g_seen_line_count; ++i)
        if (g_seen_lines[i] == h) return false;
    if (g_seen_line_count < kKept) g_seen_lines[g_seen_line_count++] = h;
    return true;
}

Kind* KindOf(const char* format) {
    const std::uint64_t h = Hash(format);
    for (int i = 0; i < g_kind_count; ++i)
        if (g_kinds[i].format == h) return &g_kinds[i];
    if (g_kind_count == kKept) return nullptr;
    g_kinds[g_kind_count] = Kind{h, 0};
    return &g_kinds[g_kind_count++];
}

void RotateIfLarge(const std::string& path) {
    long long size = 0;
    if (os::KindOfPath(path.c_str(), &size) != os::PathKind::File || size <= kRotateBytes) return;
    os::MoveReplacing(path, path + ".1");
}

std::FILE* OpenAt(const std::string& path) {
    RotateIfLarge(path);
    return os::OpenRegularFile(path.c_str(), "ab");
}

std::FILE* OpenLog() {
    if (!GameDirIsInstalled()) {
        char path[1024];
        if (std::FILE* f = OpenAt(ResolveGamePath("Log.txt", path, sizeof path))) return f;
    }
    const std::string dir = UserDirPath(UserDir::State);
    if (dir.empty() || MakeDirs(dir) != 0) return nullptr;
    return OpenAt(dir + "Log.txt");
}

void WriteStamped(const char* text) {
    for (const char* line = text; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length =
            end ? static_cast<std::size_t>(end - line + 1) : std::strlen(line);
        if (g_at_line_start) {
            char stamp[32];
            os::LocalTimeStamp(stamp, sizeof stamp);
            std::fputs(stamp, g_log);
        }
        std::fwrite(line, 1, length, g_log);
        g_run_bytes += static_cast<long>(length);
        g_at_line_start = end != nullptr;
        line += length;
    }
}

// Writes `text` (made from `format`, or of the kind `kind`) under the
// log's rules; `text` may be replaced by the note that the rest is left out.
int Emit(const char* kind_key, bool must_say, char* text, std::size_t size) {
    if (!must_say) {
        if (g_run_full) return 0;
        // A piece that goes on with a line already begun is always written.
        if (g_at_line_start || !g_log) {
            if (!FirstTimeSeen(text)) return 0;
            Kind* kind = KindOf(kind_key);
            if (kind && ++kind->written > kLinesOfAKind) {
                if (kind->written != kLinesOfAKind + 1) return 0;
                std::snprintf(
                    text, size,
                    "(more lines like the one before are left out until the next start)\n");
            }
        }
    }
    if (!g_log) {
        g_log = OpenLog();
        if (!g_log) return -1;
    }
    if (must_say && !g_at_line_start) WriteStamped("\n");
    WriteStamped(text);
    if (!must_say && g_run_bytes >= kRunBytes) {
        g_run_full = true;
        if (!g_at_line_start) WriteStamped("\n");
        WriteStamped(
            "(the log has grown by 256 KiB since the game started: the rest of this "
            "run is left out, but a file not saved is still named)\n");
    }
    std::fflush(g_log);
    return 0;
}

}  // namespace

int WriteLog(const char* format, ...) {
    if (!format) return -1;
    char text[2048];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return Emit(format, false, text, sizeof text);
}

int WriteLogLine(const char* kind, bool must_say, const char* line) {
    if (!kind || !line) return -1;
    char text[2048];
    std::snprintf(text, sizeof text, "%s\n", line);
    return Emit(kind, must_say, text, sizeof text);
}

void LogClose() {
    if (g_log) std::fclose(g_log);
    g_log = nullptr;
    g_at_line_start = true;
    g_run_bytes = 0;
    g_run_full = false;
    g_seen_line_count = 0;
    g_kind_count = 0;
}
