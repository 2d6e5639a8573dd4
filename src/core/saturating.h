// Sums held to the int range. Hit points come from the schedule file, which
// players edit, and may sit at the int limits; the scores built from them
// must not wrap round. In range the result is the plain sum.
#pragma once

#include <algorithm>
#include <climits>

inline int SaturatingAdd(int a, long long b) {
    return static_cast<int>(
        std::clamp(a + b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}
