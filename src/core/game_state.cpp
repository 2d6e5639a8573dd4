/*
 * Starts the program in the startup scene with both counters at zero.
 */
#include "core/game_state.h"

std::int32_t func_state = STATE_STARTUP;
std::int32_t stage_count = 0;
std::int32_t frame_count = 0;
