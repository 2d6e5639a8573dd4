// Watching a replay: speeds from half to eight times, pause and single
// passes, jumps of ten seconds either way (forward by playing on without
// pictures, back by playing again from the start without pictures), and over
// the frame a REPLAY label with the speed, a bar of how far the replay has
// come and, on request, the buttons it holds. The keys are logical buttons,
// so they follow the player's own map:
//   left / right  slower / faster          bomb (X)   pause, go on
//   up / down     back / on 600 passes     shot (Z)   one pass while paused
//   slow (Shift)  the replay's buttons shown or hidden
//   pause (Esc)   stop: back where it was chosen (the REPLAY list, on its line)
// Only the passes that are shown are drawn; a pass whose picture the pause
// or game-over screen keeps is always drawn.
#pragma once

constexpr int REPLAY_JUMP_PASSES = 600;  // ten seconds of play

// The speeds, slowest first: passes a shown frame plays, and frames a pass
// is shown for.
struct ReplaySpeed {
    const char* label;
    int passes_per_frame;
    int frames_per_pass;
};
constexpr ReplaySpeed kReplaySpeeds[] = {
    {"1/2x", 1, 2}, {"1x", 1, 1}, {"2x", 2, 1}, {"4x", 4, 1}, {"8x", 8, 1},
};
constexpr int REPLAY_SPEED_COUNT = sizeof kReplaySpeeds / sizeof kReplaySpeeds[0];
constexpr int REPLAY_SPEED_NORMAL = 1;

// What one loop pass does. Outside a replay every pass runs, drawn and shown.
struct ReplayFrame {
    bool runs = true;   // the game takes a pass (false: the viewer holds the last picture)
    bool drawn = true;  // its picture is drawn
    bool shown = true;  // and paced and presented
};

// A replay starts: normal speed, not paused, buttons hidden.
void ResetReplayViewer();
// The loop's calls. After the keys are read: the viewer's keys, and whether
// the game takes a pass now. After that pass's buttons are fed: whether it is
// drawn and shown. After the overlays: the viewer's own picture. At the end
// of the pass.
bool ReplayViewerInput();
ReplayFrame ReplayFrameNow();
// Before a pass reads its keys: whether it will be shown (and so paced), as
// far as the viewer knows then. A key of that pass (a new speed, a jump) may
// still change it for that one pass.
bool ReplayNextPassShown();
void DrawReplayViewer();
void ReplayViewerPassEnd();
// When the window's focus, lost this pass, pauses what is played: the viewer
// pauses, and the replay's game (which plays its own input) does not.
void ReplayViewerFocusCheck(bool focus_pause);

// For tests: the viewer's state.
int ReplayViewerSpeed();  // index into kReplaySpeeds
bool ReplayViewerPaused();
bool ReplayViewerShowsButtons();
