#include "core/pacing.h"

#include "platform/platform.h"

std::int32_t pace_index = 0;
std::int32_t pace_start = 0;
std::int32_t pace_last = 0;
std::int32_t frame_time[60] = {};
double frame_time_avg = 0.0;

void WaitFrame() {
    std::int32_t now = NowMillis();
    std::int32_t wait = 0;
    if (pace_index != 0) {
        wait = static_cast<std::int32_t>(pace_start + pace_index * 16.666666666666668) - now;
    } else if (pace_last != 0) {
        // The first frame of a cycle waits for the end of the previous cycle.
        wait = pace_start + 1000 - now;
    }
    // With the display's vertical sync the frame is shown on its refresh, so
    // the wait would only make it miss one; the rate is still measured.
    if (wait > 0 && !VsyncInForce()) SleepMillis(wait);

    now = NowMillis();
    // Each cycle starts from the real end of its first frame, so an overrun is
    // never carried into the next cycle.
    if (pace_index == 0) pace_start = now;
    frame_time[pace_index] = now - pace_last;
    pace_last = now;
    if (pace_index == 59) {
        double sum = 0.0;
        for (std::int32_t t : frame_time) sum += t;
        frame_time_avg = sum / 60.0;
    }
    pace_index = (pace_index + 1) % 60;
}
