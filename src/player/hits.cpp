#include "player/hits.h"

// The hit tests keep no state of their own; the radius tables are constants of the header.
