// The system's clock: a monotonic count for the real-time clock, the sleep
// of the frame pacing.
#include <time.h>

#include <cerrno>

#include "platform/system.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// A web page's one thread must never block (emscripten's sleep there spins
// the processor until its time is up): the browser's display frames pace the
// page's passes instead (RunPassLoop). Under node the sleep is a real one.
EM_JS(int, InBrowser, (), { return typeof window != 'undefined' ? 1 : 0; });

}  // namespace
#endif

namespace os {

std::int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void Sleep(int ms) {
    if (ms <= 0) return;
#ifdef __EMSCRIPTEN__
    if (InBrowser()) return;
#endif
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000};
    // A signal (the close signals among them) cuts the wait short: sleep the rest.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace os
