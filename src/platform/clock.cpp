// The millisecond clock and the pacing sleep. Headless runs use a virtual
// clock that only the sleep moves, so a run is the same on any machine.
#include <ctime>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/system.h"

namespace {

bool g_virtual = false;
std::int64_t g_virtual_ms = 0;
std::int64_t g_started_us = 0;  // the real clock when the platform started
std::int64_t g_slept_us = 0;

}  // namespace

void ClockStart(const PlatformOptions& options) {
    g_virtual = (options.headless && !options.realtime) || options.virtual_clock;
    g_virtual_ms = 0;
    g_started_us = os::MonotonicMicros();
    g_slept_us = 0;
}

std::int64_t RealMillis() {
    return (os::MonotonicMicros() - g_started_us) / 1000;
}

std::int64_t NowMicros() {
    return g_virtual ? g_virtual_ms * 1000 : os::MonotonicMicros() - g_started_us;
}

int NowMillis() {
    return static_cast<int>((NowMicros() / 1000) & 0x7fffffff);
}

void AdvanceVirtualClock(int ms) {
    if (ms <= 0) return;
    g_virtual_ms += ms;
    AudioAdvanceVirtual(ms);
}

void SleepMillis(int ms) {
    if (ms <= 0) return;
    const std::int64_t start = os::MonotonicMicros();
    if (g_virtual) {
        AdvanceVirtualClock(ms);
    } else {
        os::Sleep(ms);
        if (CurrentPlatformOptions().headless) AudioAdvanceVirtual(ms);
    }
    g_slept_us += os::MonotonicMicros() - start;
}

std::int64_t SleptMicros() {
    return g_slept_us;
}

// The same on every system: localtime_r is POSIX's, and MinGW-w64's C
// library has it too (cmake/windows.cmake).
void os::LocalTimeStamp(char* out, std::size_t size) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(out, size, "%Y-%m-%d %H:%M:%S ", &local);
}
