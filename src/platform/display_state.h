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
// After the picture is made: a plain window, sharp fit and steady pacing;
// the game then applies the player's settings.
void Start();

}  // namespace display

// Maps a window pixel to the 640 x 480 picture (for pointer input, if ever used).
void VideoWindowToPicture(int wx, int wy, int* px, int* py);
