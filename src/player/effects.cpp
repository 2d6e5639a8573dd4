/*
 * Reserves fixed global arrays for effects and defeat markers, without heap allocation.
 */
#include "player/effects.h"

Effect effect[EFFECT_MAX];
DefeatMarker defeat_marker[DEFEAT_MARKER_MAX];
