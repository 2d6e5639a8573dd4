// The one frame loop of the game and its scene state.
#pragma once

#include <cstdint>

// Scene values. Not contiguous: everything below STATE_PAUSE counts as running
// time for the animation clock.
enum : std::int32_t {
    STATE_STARTUP = 0,    // first frame: load every asset, fill the default tables
    STATE_TITLE = 1,      // title screen with its menu
    STATE_NEW_GAME = 99,  // one frame: reset all game tables, read the enemy schedule
    STATE_PLAY = 100,     // the stage is being played
    STATE_PAUSE = 101,    // pause menu over a frozen picture of the last frame
    STATE_GAME_OVER = 102,  // game-over menu over a frozen picture
    STATE_STORY = 103,    // dialogue scene over the stage
    STATE_CLEAR = 104,    // stage cleared: the field runs on under the results screen
    STATE_QUIT = 111,     // the loop ends after the current frame
};

extern std::int32_t func_state;   // current scene
extern std::int32_t stage_count;  // frame within the stage; stands still while the boss is present
extern std::int32_t frame_count;  // animation clock; runs only while func_state < STATE_PAUSE

// Hooks for the headless driver: called around each loop pass. Each may be
// null. `pass_begin` runs before the window messages are pumped;
// `before_present` just before the frame is shown; `pass_end` after the pass,
// and returning false ends the loop there.
struct LoopHooks {
    void (*pass_begin)(int pass) = nullptr;
    void (*before_present)(int pass) = nullptr;
    bool (*pass_end)(int pass) = nullptr;
};
void SetLoopHooks(const LoopHooks& hooks);

// Opens the window, runs the loop until the window closes or the player quits,
// and returns the exit code: 0, or -1 when the platform cannot start.
int GameMain();

// The work of one scene (step 5 of a loop pass); exposed for tests.
void RunScene();
// The 24 steps of a playing frame, then the stage clock.
void RunPlayFrame();
