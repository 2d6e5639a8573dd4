#include "enemy/bullets.h"

Shot shot[SHOT_MAX];
