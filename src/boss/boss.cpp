#include "boss/boss.h"

Boss boss;
BossShot boss_shot;
