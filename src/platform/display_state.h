// What the screen's settings share with the rest of the platform: where the
// picture goes in a window of a given size, and the focus the window loses.
// The backend puts the settings (display.cpp) in force on its window.
// Never included by game code.
#pragma once

#include "picture/window_enlarge.h"
#include "platform/video_state.h"

namespace display {

// The picture's rectangle inside an output of ow x oh for a scale mode
// (picture_fit.cpp).
video::Rect PictureRect(int ow, int oh, int scale_mode);
// How the picture is enlarged into `rect` (PictureRect's) for a scale mode:
// by nearest where the rectangle is a whole multiple and the mode is not
// smooth, sharp where sharp fit enlarges by other than a whole multiple,
// smoothly otherwise (smooth, and any rectangle smaller than the picture).
compositor::Enlargement EnlargementFor(const video::Rect& rect, int scale_mode);
// The window lost the keyboard focus (ignored on the virtual clock, where a
// run must play the same whatever the desktop does).
void NoteFocusLoss();
// The display's vertical sync holds the game's sixty frames a second when
// presents wait on it at this rate or faster (a 59.94 Hz display keeps it to
// a thousandth); presents faster than VSYNC_UNPACED_HZ are taken for ones
// that do not wait at all.
constexpr double VSYNC_MIN_HZ = 59.0;
constexpr double VSYNC_UNPACED_HZ = 400.0;
bool VsyncHoldsSixty(double presents_a_second);
// Called after each present of `picture`: when vertical sync was asked for
// and the backend took it, presents the picture again a few times, timed,
// and puts the sync in force (VsyncInForce, VsyncRate) only if they waited
// on the display at a rate that holds sixty; otherwise it is turned off.
void MeasureSync(const std::uint32_t* picture, int scale_mode);
// After the picture is made: a plain window, sharp fit and steady pacing;
// the game then applies the player's settings.
void Start();

}  // namespace display

// Maps a window pixel to the 640 x 480 picture (for pointer input, if ever used).
void VideoWindowToPicture(int wx, int wy, int* px, int* py);
