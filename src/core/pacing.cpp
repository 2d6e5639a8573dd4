#include "core/pacing.h"

#include <algorithm>

#include "platform/platform.h"

std::int32_t pace_index = 0;
std::int32_t pace_start = 0;
std::int32_t pace_last = 0;
std::int32_t frame_time[60] = {};
double frame_time_avg = 0.0;
std::int32_t pace_work_us = 0;
std::int32_t pace_present_us = 0;

namespace {

// What the pacing knows of the pass under way, from its wait to its present.
struct PassTimes {
    bool waited = false;     // WaitFrame ran for this frame
    bool has_slot = false;   // false for the very first frame, which has none
    std::int32_t slot = 0;   // when the frame is due, clock milliseconds
    std::int64_t start = 0;  // microseconds: when the pass's work counts from
    std::int64_t ready = 0;  // microseconds: FrameReady
    std::int32_t ready_ms = 0;
};
PassTimes g_pass;

std::int32_t ClockMillis(std::int64_t us) {
    return static_cast<std::int32_t>((us / 1000) & 0x7fffffff);
}

// The slot of the frame at pace_index; false for the very first frame.
bool Slot(std::int32_t* slot) {
    if (pace_index != 0) {
        *slot = static_cast<std::int32_t>(pace_start + pace_index * 16.666666666666668);
        return true;
    }
    // The first frame of a cycle is due at the end of the previous cycle.
    if (pace_last == 0) return false;
    *slot = pace_start + 1000;
    return true;
}

// The recent worst: a new sample counts at once, an old one fades by a
// thirty-second a frame.
std::int32_t DecayingMax(std::int32_t kept, std::int64_t sample) {
    const auto clamped =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sample, 0, PACE_LEAD_MAX_US));
    return std::max(clamped, kept - kept / 32);
}

}  // namespace

void StartPacing() {
    pace_index = 0;
    pace_start = 0;
    pace_last = 0;
    for (std::int32_t& t : frame_time) t = 0;
    frame_time_avg = 0.0;
    pace_work_us = 0;
    pace_present_us = 0;
    g_pass = PassTimes{};
}

std::int32_t PaceLead() {
    return std::min(pace_work_us + pace_present_us, PACE_LEAD_MAX_US);
}

namespace {

// When the wait for the frame due at `slot` (clock milliseconds) ends,
// microseconds: the lead before the slot, on the microsecond clock.
std::int64_t WaitAim(std::int64_t now, std::int32_t slot) {
    const std::int64_t slot_us =
        now - now % 1000 + static_cast<std::int64_t>(slot - ClockMillis(now)) * 1000;
    return slot_us - PaceLead();
}

}  // namespace

std::int64_t FrameWaitLeft() {
    std::int32_t slot = 0;
    if (!Slot(&slot)) return 0;
    const std::int64_t now = NowMicros();
    return std::max<std::int64_t>(WaitAim(now, slot) - now, 0);
}

bool FrameDue() {
    return FrameWaitLeft() <= PACE_DUE_EARLY_US;
}

void WaitFrame() {
    PassTimes& p = g_pass;
    p.waited = true;
    p.has_slot = Slot(&p.slot);
    std::int64_t now = NowMicros();
    p.start = now;
    if (!p.has_slot) return;
    const std::int64_t aim = WaitAim(now, p.slot);
    // Whole milliseconds, rounded down: the wait may end a little early, never late.
    const std::int64_t wait_ms = (aim - now) / 1000;
    if (wait_ms > 0) SleepMillis(static_cast<int>(wait_ms));
    now = NowMicros();
    // A wait that ended after its aim makes the pass that much later: the
    // lateness counts as work, so the lead grows to cover it.
    p.start = std::min(now, std::max(aim, p.start));
}

void FrameReady() {
    PassTimes& p = g_pass;
    p.ready = NowMicros();
    p.ready_ms = ClockMillis(p.ready);
    if (!p.waited) {
        // A pass shown without a wait (the replay viewer chose to show it only
        // once its keys were read): nothing measured, but it is still counted.
        p.has_slot = Slot(&p.slot);
        return;
    }
    pace_work_us = DecayingMax(pace_work_us, p.ready - p.start);
}

void FrameShown(bool display_paced) {
    PassTimes& p = g_pass;
    if (p.waited && !display_paced) {
        pace_present_us = DecayingMax(pace_present_us, NowMicros() - p.ready);
    }
    p.waited = false;
    // Ready by its slot, a frame counts at the slot; later, when it was ready.
    std::int32_t at = p.ready_ms;
    if (p.has_slot && p.slot - at > 0) at = p.slot;
    // Each cycle starts from the real end of its first frame, so an overrun is
    // never carried into the next cycle.
    if (pace_index == 0) pace_start = at;
    frame_time[pace_index] = at - pace_last;
    pace_last = at;
    if (pace_index == 59) {
        double sum = 0.0;
        for (std::int32_t t : frame_time) sum += t;
        frame_time_avg = sum / 60.0;
    }
    pace_index = (pace_index + 1) % 60;
}
