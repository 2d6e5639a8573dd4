#include "player/player_shots.h"

PlayerShot player_shot[PLAYER_SHOT_MAX];
