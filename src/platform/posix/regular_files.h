// Opening only regular files, at the level of file descriptors, for the
// POSIX glue that reads and writes the player's files; the rest of the
// platform opens files through os::OpenRegularFile (system.h).
#pragma once

// open(2) with O_CLOEXEC added, never blocking on the open itself; the file
// descriptor, or -1 with errno set (EINVAL when the path is not a regular
// file). The descriptor reads and writes blocking, as usual.
int OpenRegularFd(const char* path, int flags, unsigned mode = 0644);
