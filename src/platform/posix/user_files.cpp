// The player's own files on a POSIX system: the XDG folders, atomic writes
// through a temporary file and a rename, the folders' entries, bounded
// reads, files set aside, and the locks every copy of the game takes.
#include "platform/user_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/regular_files.h"
#include "platform/system.h"

namespace {

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// $VAR when it is an absolute path (relative values are ignored, as the XDG
// rules ask), else $HOME + fallback.
std::string XdgBase(const char* variable, const char* home_fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return WithSlash(value);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return WithSlash(home) + home_fallback;
    return {};
}

}  // namespace

std::string os::SettingsHome() {
    return XdgBase("XDG_CONFIG_HOME", ".config/");
}

std::string os::DataHome() {
    return XdgBase("XDG_DATA_HOME", ".local/share/");
}

std::string os::StateHome() {
    return XdgBase("XDG_STATE_HOME", ".local/state/");
}

int MakeDirs(const std::string& path) {
    if (path.empty()) return -1;
    std::string partial;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        partial = path.substr(0, at);
        if (partial.empty()) continue;
        // 0700: the player's folders are the player's alone.
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) return 0;
    errno = ENOTDIR;
    return -1;
}

namespace {

// A file kept as a symbolic link (into a folder of dotfiles, say) stays a
// link: the new file replaces what the link points to.
std::string FollowLinks(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 16; ++hop) {
        char target[4096];
        const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
        if (n <= 0) break;  // not a link (or not there): written in place
        target[n] = '\0';
        const std::size_t slash = at.rfind('/');
        at = target[0] == '/' || slash == std::string::npos ? std::string(target)
                                                            : at.substr(0, slash + 1) + target;
    }
    return at;
}

}  // namespace

int WriteFileAtomic(const std::string& path, const void* data, std::size_t size) {
    // A name of this program's own: two copies of the game writing one file
    // never write into each other's temporary file. Within a program only
    // the writer thread writes, one file at a time.
    return WriteFileAtomicVia(path, ".tmp." + std::to_string(getpid()), data, size);
}

int WriteFileAtomicVia(const std::string& link_path, const std::string& temp_suffix,
                       const void* data, std::size_t size) {
    const std::string path = FollowLinks(link_path);
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && MakeDirs(path.substr(0, slash)) != 0) return -1;
    const std::string temp = path + temp_suffix;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -1;
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    errno = 0;
    while (written < size) {
        const ssize_t n = write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool ok = written == size && fsync(fd) == 0;
    if (!ok && errno == 0) errno = EIO;  // a write that returned 0 bytes
    if (close(fd) != 0 || !ok || rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        errno = error;
        return -1;
    }
    // The rename is an entry of the folder: until the folder reaches the disk,
    // a power cut could bring the old file back.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

namespace os {

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

// Alive unless surely gone: one of another user, or one we cannot ask
// about, may still be writing.
bool ProcessMayLive(long pid) {
    if (pid <= 0 || pid == static_cast<long>(getpid())) return true;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

bool RemoveRegularFile(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return unlink(path.c_str()) == 0;
}

}  // namespace os

ReadResult ReadUserFileNow(const std::string& path, std::size_t max_bytes, std::string* out) {
    out->clear();
    const int fd = OpenRegularFd(path.c_str(), O_RDONLY);
    if (fd < 0)
        return errno == ENOENT ? READ_MISSING : errno == EINVAL ? READ_NOT_A_FILE : READ_ERROR;
    struct stat st;
    ReadResult result = READ_OK;
    if (fstat(fd, &st) != 0) {
        result = READ_ERROR;
    } else if (!S_ISREG(st.st_mode)) {
        result = READ_NOT_A_FILE;
    } else if (static_cast<std::size_t>(st.st_size) > max_bytes) {
        result = READ_TOO_BIG;
    } else {
        char chunk[4096];
        for (;;) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = READ_ERROR;
                break;
            }
            if (n == 0) break;
            out->append(chunk, static_cast<std::size_t>(n));
            // The file grew while we read it: refuse rather than follow it.
            if (out->size() > max_bytes) {
                result = READ_TOO_BIG;
                break;
            }
        }
    }
    close(fd);
    if (result != READ_OK) out->clear();
    return result;
}

std::string MoveAsideBadFile(const std::string& path) {
    // A file set aside before is never written over: past the last free name
    // the file is not moved, and the caller says so.
    std::string target = path + ".bad";
    struct stat st;
    for (int n = 2; stat(target.c_str(), &st) == 0; ++n) {
        if (n > kSetAsideNamesMax) return {};
        target = path + ".bad" + std::to_string(n);
    }
    return rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
}

namespace os {

int TakeLock(const std::string& lock_path) {
    const std::size_t slash = lock_path.rfind('/');
    if (slash != std::string::npos && slash > 0 && MakeDirs(lock_path.substr(0, slash)) != 0) {
        return -1;
    }
    const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return -1;
    // An advisory flock: the other copies take the same one.
    while (flock(lock, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        close(lock);
        errno = error;
        return -1;
    }
    return lock;
}

void LetLockGo(int lock) {
    const int error = errno;
    close(lock);
    errno = error;
}

}  // namespace os
