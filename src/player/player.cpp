#include "player/player.h"

Player player;
std::uint8_t world_brightness;
