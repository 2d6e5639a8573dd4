#include "enemy/schedule.h"

EnemyOrder enemy_order[ENEMY_ORDER_MAX];
