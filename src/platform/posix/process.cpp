// The process: the close signals it takes, its id, the folder its program
// file is in, and the system's words for an error.
#include <pthread.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <csignal>
#include <cstring>
#include <string>

#include "platform/system.h"

namespace {

// Set by the handler, read between frames.
volatile std::sig_atomic_t g_signalled = 0;

void OnCloseSignal(int) {
    g_signalled = 1;
}

// strerror_r in either of its forms: glibc's returns the text; the POSIX
// one (musl's, and so emscripten's) fills the buffer and returns 0.
[[maybe_unused]] std::string TextOfStrerror(const char* text, const char*, int) {
    return text;
}
[[maybe_unused]] std::string TextOfStrerror(int failed, const char* buffer, int error) {
    if (failed != 0 || buffer[0] == '\0') return "error " + std::to_string(error);
    return buffer;
}

#ifdef __EMSCRIPTEN__
// Under node, the folder of the program's .js file (node's own file is
// /proc/self/exe there); in a page, none: its files are packed at the root
// of its own file system, where relative paths start.
EM_JS(int, ScriptFolder, (char* out, int size), {
    if (typeof process == 'undefined' || typeof __dirname == 'undefined') return 0;
    return stringToUTF8(__dirname + '/', out, size);
});
#endif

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
    char buffer[128] = {};
    return TextOfStrerror(strerror_r(error, buffer, sizeof buffer), buffer, error);
}

// The link the kernel keeps to the program's file; its folder is where the
// program was started from, whatever the current folder or argv[0] say.
std::string ProgramFolder() {
    char path[4096];
#ifdef __EMSCRIPTEN__
    const int written = ScriptFolder(path, sizeof path);
    return written > 0 ? std::string(path, static_cast<std::size_t>(written)) : std::string();
#else
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    if (!slash) return {};
    return std::string(path, static_cast<std::size_t>(slash - path + 1));
#endif
}

}  // namespace os
