/*
 * Stretches one integer draw across a signed span.
 */
#include "core/random_spread.h"

#include "platform/platform.h"

namespace {
constexpr int SPREAD_STEPS = 10000;  // draws run 0 ... SPREAD_STEPS
}

double RandomSpread(double r) {
    // With r = 2, draw 5000 gives 0.
    return RandomUpTo(SPREAD_STEPS) * (r + r) / SPREAD_STEPS - r;
}
