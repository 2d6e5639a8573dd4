// Frame pacing: holds the loop to 60 frames per second on a schedule anchored
// to the start of each 60-frame cycle, and measures the rate achieved.
//
// A pass waits first and then reads its input, works and shows its picture at
// once, so that what it shows is as fresh as it can be. The wait ends before
// the frame's slot by the lead, an estimate of what the pass takes from there
// to its picture, so that the picture is ready by its slot; it never ends
// after the slot. A frame ready by its slot counts as shown at the slot, so
// frames stay on the 60-frame cycle's sixtieths; one ready later counts when
// it was ready. The schedule holds with the display's vertical sync too: a
// display faster than 60 Hz never makes the game faster.
#pragma once

#include <cstdint>

extern std::int32_t pace_index;      // position of the current frame in its cycle, 0-59
extern std::int32_t pace_start;      // clock time at which the current cycle began
extern std::int32_t pace_last;       // clock time at which the previous frame counted; 0: none yet
extern std::int32_t frame_time[60];  // duration of each frame of the last cycle, ms
extern double frame_time_avg;        // mean of frame_time, once per cycle; 0 until then
// The lead's two parts, in microseconds, each the recent worst of its kind
// decaying by a thirty-second a frame: the pass's work (from the end of its
// wait, or from when the wait was aimed to end if it woke late, to its
// present) and the present itself (not measured while the display's vertical
// sync holds the present).
extern std::int32_t pace_work_us;
extern std::int32_t pace_present_us;

// The lead is never more than this: a pass slower than a frame is late anyway.
constexpr std::int32_t PACE_LEAD_MAX_US = 16000;

// A run's pacing from the start: no frame yet, no lead (the clock may have
// been started again).
void StartPacing();
// How long before its slot the next wait ends, microseconds.
std::int32_t PaceLead();
// The first call of a pass whose picture is shown: sleeps until the lead
// before the frame's slot (not at all when that has passed).
void WaitFrame();
// Microseconds until WaitFrame would end, were it called now (0 when it
// would not wait).
std::int64_t FrameWaitLeft();
// For a loop the display calls back (a web page): whether the next pass's
// frame has come, or is under half a frame away. A call a little early still
// runs it (its frame then counts at its slot); one a whole display frame
// early (a 120 Hz display's) leaves it to the next call, so any display of
// 60 Hz or faster plays sixty passes a second.
constexpr std::int64_t PACE_DUE_EARLY_US = 8333;
bool FrameDue();
// The pass's picture is made and about to be presented.
void FrameReady();
// It has been presented: the frame is counted. `display_paced`: the present
// waited on the display's vertical sync, so its time is the display's, not
// the pass's.
void FrameShown(bool display_paced);
