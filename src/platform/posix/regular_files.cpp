// Files opened only when they are regular files, and what a path names.
#include "platform/posix/regular_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/system.h"

// Opens the path first and checks the descriptor with fstat afterwards, so the answer holds for
// the very file opened, even if the path is renamed meanwhile. OpenRegularFile wraps that
// descriptor in a stdio stream; KindOfPath and MoveReplacing work on paths alone.
int OpenRegularFd(const char* path, int flags, unsigned mode) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer.
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    // Clears only O_NONBLOCK, so a flag such as O_APPEND stays set.
    const int status = fcntl(fd, F_GETFL);
    if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

namespace os {

std::FILE* OpenRegularFile(const char* path, const char* mode) {
    const char kind = mode ? mode[0] : 'r';
    // Only the first letter counts: "r+" still opens read-only, as does a null mode.
    const int fd = kind == 'a'   ? OpenRegularFd(path, O_WRONLY | O_APPEND | O_CREAT)
                   : kind == 'w' ? OpenRegularFd(path, O_WRONLY | O_CREAT | O_TRUNC)
                                 : OpenRegularFd(path, O_RDONLY);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, kind == 'a' ? "ab" : kind == 'w' ? "wb" : "rb");
    // On success the stream owns the descriptor and fclose closes it.
    if (!f) close(fd);
    return f;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

PathKind KindOfPath(const char* path, long long* size) {
    if (size) *size = 0;
    struct stat st;
    // stat follows links, so a dangling link is Missing, as is any path stat fails on.
    if (!path || stat(path, &st) != 0) return PathKind::Missing;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    if (!S_ISREG(st.st_mode)) return PathKind::Other;
    if (size) *size = static_cast<long long>(st.st_size);
    return PathKind::File;
}

}  // namespace os
