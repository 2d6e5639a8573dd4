// The one frame loop of the game. The scene and the frame counters it runs
// are declared in core/game_state.h.
#pragma once

#include "core/game_state.h"

// Hooks for the headless driver: called around each loop pass. Each may be
// null. `pass_begin` runs after the pass's wait for its frame, before the
// window messages are pumped;
// `before_present` just before the frame is shown; `pass_end` after the pass,
// and returning false ends the loop there.
struct LoopHooks {
    void (*pass_begin)(int pass) = nullptr;
    void (*before_present)(int pass) = nullptr;
    bool (*pass_end)(int pass) = nullptr;
};
void SetLoopHooks(const LoopHooks& hooks);

// Opens the window, runs the loop until the window closes or the player quits,
// and returns the exit code: 0, or -1 when the platform cannot start. The
// loop is one function a pass (RunPassLoop): on a desktop the passes follow
// one another here; in a web page the browser calls each back, and GameMain
// does not return.
int GameMain();

// The scene's steps of a pass (main/scenes.h), exposed for tests.
#include "main/scenes.h"
