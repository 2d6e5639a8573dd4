// The player's files as the game finds and reads them: the folders (the
// driving program's, else the system's for every game), every read counted
// and made after the writes of its file still queued, a file that cannot be
// read set aside with a line in the log, and the temporary files of writes
// cut short removed. The writes and the reads themselves are the system's
// (posix/user_files.cpp).
#include "platform/user_files.h"

#include <atomic>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/platform_state.h"
#include "platform/system.h"

namespace {

std::atomic<std::uint64_t> g_reads{0};

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The process a temporary name "<file>.tmp.<pid>" or "<file>.tmp.<pid>.<n>"
// was made by, or 0 when the name is not one of ours.
long TempFileProcess(const char* name) {
    const char* mark = std::strstr(name, ".tmp.");
    if (!mark || mark == name) return 0;
    for (const char* next = std::strstr(mark + 1, ".tmp."); next;
         next = std::strstr(next + 1, ".tmp."))
        mark = next;
    const char* digits = mark + 5;
    long pid = 0;
    const char* c = digits;
    for (; *c >= '0' && *c <= '9' && pid < 100000000; ++c) pid = pid * 10 + (*c - '0');
    if (c == digits) return 0;
    if (*c == '.') {
        const char* count = ++c;
        while (*c >= '0' && *c <= '9') ++c;
        if (c == count) return 0;
    }
    return *c == '\0' ? pid : 0;
}

}  // namespace

std::string UserDirPath(UserDir which) {
    const PlatformOptions& o = CurrentPlatformOptions();
    const std::string& chosen = which == UserDir::Config ? o.config_dir
                                : which == UserDir::Data ? o.data_dir
                                                         : o.state_dir;
    if (!chosen.empty()) return WithSlash(chosen);
    const std::string base = which == UserDir::Config ? os::SettingsHome()
                             : which == UserDir::Data ? os::DataHome()
                                                      : os::StateHome();
    return base.empty() ? base : base + "quorvel/";
}

int RemoveStaleTempFiles(const std::string& folder) {
    int removed = 0;
    const std::string base = WithSlash(folder);
    for (const std::string& name : os::FolderEntries(folder)) {
        const long pid = TempFileProcess(name.c_str());
        if (pid == 0 || os::ProcessMayLive(pid)) continue;
        const std::string path = base + name;
        if (os::RemoveRegularFile(path)) {
            WriteLog("%s: left by a write that was cut short (process %ld); removed\n",
                     path.c_str(), pid);
            ++removed;
        }
    }
    return removed;
}

std::uint64_t UserFileReadCount() {
    return g_reads.load();
}

ReadResult ReadUserFile(const std::string& path, std::size_t max_bytes, std::string* out) {
    ++g_reads;
    WaitForUserFileWrite(path);
    return ReadUserFileNow(path, max_bytes, out);
}

std::string SetAsideBadFile(const std::string& path, const char* reason) {
    const std::string target = MoveAsideBadFile(path);
    if (target.empty()) {
        WriteLog("%s: %s; it could not be moved aside\n", path.c_str(),
                 reason ? reason : "unreadable");
        return {};
    }
    WriteLog("%s: %s; kept as %s\n", path.c_str(), reason ? reason : "unreadable", target.c_str());
    return target;
}
