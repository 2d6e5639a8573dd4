#include "boss/boss_patterns.h"

int spray_count;
int floor_count;
int burst_count;
int rain_count;
int fan_count;
int laser_count;
