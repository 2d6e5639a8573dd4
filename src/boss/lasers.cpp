#include "boss/lasers.h"

Laser laser[LASER_MAX];
