// Telling whoever started the game that its first frame is on the screen:
// when QUORVEL_READY_FD names an open pipe, the line "ready" is written to it
// once and the pipe closed. Scripts and tests wait for that line instead of a
// fixed time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/system.h"

namespace {

bool g_announced = false;

// The descriptor, or -1 when the variable is missing or not a plain number.
int ReadyFd() {
    const char* text = std::getenv("QUORVEL_READY_FD");
    if (!text || !*text) return -1;
    int fd = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || fd > 100000) return -1;
        fd = fd * 10 + (*c - '0');
    }
    // Never the standard streams: the game's own output goes there.
    return fd > 2 ? fd : -1;
}

}  // namespace

void os::AnnounceReadyOnce() {
    if (g_announced) return;
    g_announced = true;
    const int fd = ReadyFd();
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return;
    // A reader that went away must not end the game with SIGPIPE.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
    const ssize_t written = write(fd, "ready\n", 6);
    (void)written;  // nobody to tell if it could not be said
    sigaction(SIGPIPE, &old, nullptr);
    close(fd);
}
