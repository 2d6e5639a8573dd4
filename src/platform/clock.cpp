// The millisecond clock and the pacing sleep. Headless runs use a virtual
// clock that only the sleep moves, so a run is the same on any machine.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

bool g_virtual = false;
std::int64_t g_virtual_ms = 0;
std::int64_t g_slept_us = 0;

std::int64_t RealMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void ClockStart(const PlatformOptions& options) {
    g_virtual = (options.headless && !options.realtime) || options.virtual_clock;
    g_virtual_ms = 0;
    g_slept_us = 0;
}

int NowMillis() {
    std::int64_t ms = g_virtual ? g_virtual_ms : static_cast<std::int64_t>(SDL_GetTicks64());
    return static_cast<int>(ms & 0x7fffffff);
}

void AdvanceVirtualClock(int ms) {
    if (ms <= 0) return;
    g_virtual_ms += ms;
    AudioAdvanceVirtual(ms);
}

void SleepMillis(int ms) {
    if (ms <= 0) return;
    const std::int64_t start = RealMicros();
    if (g_virtual) {
        AdvanceVirtualClock(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (CurrentPlatformOptions().headless) AudioAdvanceVirtual(ms);
    }
    g_slept_us += RealMicros() - start;
}

std::int64_t SleptMicros() {
    return g_slept_us;
}
