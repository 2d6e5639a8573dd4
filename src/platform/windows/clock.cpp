// The system's clock on Windows: the performance counter for the real-time
// clock, Sleep for the frame pacing (at a 1 ms timer resolution while the
// game runs).
#include <windows.h>

#include "platform/system.h"

namespace os {

std::int64_t MonotonicMicros() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Split so that the product cannot overflow in a long uptime.
    const LONGLONG seconds = now.QuadPart / frequency;
    const LONGLONG rest = now.QuadPart % frequency;
    return static_cast<std::int64_t>(seconds) * 1000000 + rest * 1000000 / frequency;
}

void Sleep(int ms) {
    if (ms <= 0) return;
    // Windows' default timer ticks every 15.6 ms: a frame's wait asks for 1 ms.
    static const bool fine_timer = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)fine_timer;
    ::Sleep(static_cast<DWORD>(ms));
}

}  // namespace os
