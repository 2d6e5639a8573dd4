// What every subsystem reads: the scene, the frame counters, the game's pi and
// the playfield. The frame loop owns the scene and the counters and is the only
// code that advances them; they are defined in core/game_state.cpp.
#pragma once

#include <cstdint>

// Scene values. Not contiguous: everything below STATE_PAUSE counts as running
// time for the animation clock.
enum : std::int32_t {
    STATE_STARTUP = 0,      // first frame: load every asset, fill the default tables
    STATE_TITLE = 1,        // title screen with its menu
    STATE_NEW_GAME = 99,    // one frame: reset all game tables, read the enemy schedule
    STATE_PLAY = 100,       // the stage is being played
    STATE_PAUSE = 101,      // pause menu over a frozen picture of the last frame
    STATE_GAME_OVER = 102,  // game-over menu over a frozen picture
    STATE_STORY = 103,      // dialogue scene over the stage
    STATE_CLEAR = 104,      // stage cleared: the field runs on under the results screen
    STATE_QUIT = 111,       // the loop ends after the current frame
};

extern std::int32_t func_state;   // current scene
extern std::int32_t stage_count;  // frame within the stage; stands still while the boss is present
extern std::int32_t frame_count;  // animation clock; runs only while func_state < STATE_PAUSE

// The game's own value of pi: every angle constant is a multiple of it, and
// runs must match the ones recorded with it, so never swap in M_PI.
inline constexpr double PI = 3.1415926535898;

// The playfield, in window pixels. Everything on the field is placed relative
// to its top-left corner, so field coordinates run 0..PLAYFIELD_W across and
// 0..PLAYFIELD_H down; the frame and the status panel fill the rest.
inline constexpr int PLAYFIELD_X = 32;
inline constexpr int PLAYFIELD_Y = 16;
inline constexpr int PLAYFIELD_W = 384;
inline constexpr int PLAYFIELD_H = 448;
inline constexpr int PLAYFIELD_RIGHT = PLAYFIELD_X + PLAYFIELD_W;   // first window column past it
inline constexpr int PLAYFIELD_BOTTOM = PLAYFIELD_Y + PLAYFIELD_H;  // first window row below it
