// Frame pacing: holds the loop to 60 frames per second on a schedule anchored
// to the start of each 60-frame cycle, and measures the rate achieved.
#pragma once

#include <cstdint>

extern std::int32_t pace_index;      // position of the current frame in its cycle, 0-59
extern std::int32_t pace_start;      // clock time at which the current cycle began
extern std::int32_t pace_last;       // clock time at the end of the previous frame; 0: none yet
extern std::int32_t frame_time[60];  // duration of each frame of the last cycle, ms
extern double frame_time_avg;        // mean of frame_time, once per cycle; 0 until then

// Sleeps out the rest of this frame's slot; called once per loop pass before
// the frame is shown.
void WaitFrame();
