// Opening a file the game reads or appends to, only when it is a regular
// file: a FIFO, a device or a socket put in place of a data file, a setting
// or the log would block the game or feed it without end, so it is refused
// at once, as a missing file is.
#pragma once

#include <cstdio>

// open(2) with O_CLOEXEC added, never blocking on the open itself; the file
// descriptor, or -1 with errno set (EINVAL when the path is not a regular
// file). The descriptor reads and writes blocking, as usual.
int OpenRegularFd(const char* path, int flags, unsigned mode = 0644);
// The same as a stdio stream: mode "rb" (read) or "ab" (append, created).
std::FILE* OpenRegularFile(const char* path, const char* mode);
