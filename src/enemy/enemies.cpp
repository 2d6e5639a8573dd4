#include "enemy/enemies.h"

Enemy enemy[ENEMY_MAX];
