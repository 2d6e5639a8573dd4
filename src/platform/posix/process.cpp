// The process: the close signals it takes, its id, the folder its program
// file is in, and the system's words for an error.
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/system.h"

namespace {

// Set by the handler, read between frames.
volatile std::sig_atomic_t g_signalled = 0;

void OnCloseSignal(int) {
    g_signalled = 1;
}

}  // namespace

namespace os {

// The game closes on them as on its window's close button, so the log is
// flushed and the sound card released on the way out. They are taken from
// the first thing the program's main does (and again as the platform starts)
// to the end of the program, so a signal while the window opens, the data
// loads or the platform ends still closes the game with 0; a parent that
// started the game with them blocked gets them through.
void CatchCloseSignals() {
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    sigset_t close_signals;
    sigemptyset(&close_signals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&close_signals, signal);
    }
    pthread_sigmask(SIG_UNBLOCK, &close_signals, nullptr);
}

bool CloseSignalled() {
    return g_signalled != 0;
}

void ForgetCloseSignal() {
    g_signalled = 0;
}

long ProcessId() {
    return static_cast<long>(getpid());
}

std::string ErrorText(int error) {
    char buffer[128];
    return strerror_r(error, buffer, sizeof buffer);  // the GNU form returns the text
}

// The link the kernel keeps to the program's file; its folder is where the
// program was started from, whatever the current folder or argv[0] say.
std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    if (!slash) return {};
    return std::string(path, static_cast<std::size_t>(slash - path + 1));
}

}  // namespace os
