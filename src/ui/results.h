// The stage-clear results screen, laid over the still-running field by
// OverlayDispatch in every STATE_CLEAR frame.
#pragma once

constexpr int RESULT_TIMER_MAX = 500;    // result_timer stops counting here
constexpr int RESULT_OPEN_START = -800;  // first screen of a run opens late
constexpr int RESULT_OPEN_FULL = 450;    // height of the fully opened picture
constexpr int RESULT_OPEN_STEP = 10;     // pixels opened per frame
constexpr int RESULT_HURRY_TO = 420;     // a press jumps the reveal to here
constexpr int RESULT_LEAVE_AFTER = 480;  // a press leaves once the timer is past this

extern int result_timer;  // frames of the screen; 1 again after the screen is left
// Height of the opened clear picture; -800 at start-up, 0 after the screen is left.
extern int result_open;

void ResultScreen();
