/*
 * Holds the switch that PlaySin, PlayCos and PlayAtan2 test on each call.
 */
#include "core/play_maths.h"

PlayMaths play_maths = PLAY_MATHS_OWN;
