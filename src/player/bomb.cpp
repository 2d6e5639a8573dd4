#include "player/bomb.h"

double bomb_reach;
int bomb_start;
int bomb_frame;
