// The system's clock: a monotonic count for the real-time clock, the sleep
// of the frame pacing.
#include <time.h>

#include <cerrno>

#include "platform/system.h"

namespace os {

std::int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void Sleep(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000};
    // A signal (the close signals among them) cuts the wait short: sleep the rest.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace os
