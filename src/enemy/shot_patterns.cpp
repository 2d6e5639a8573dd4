#include "enemy/shot_patterns.h"

// The pattern table is defined beside the patterns themselves.
