// The d-pad bits the left stick gives: a direction counts once the stick leans
// past the dead zone (of 32767 either way), so a stick resting a little off
// its centre moves nothing. Pure arithmetic, shared by the backends that read a stick.
#pragma once

// Bit 0 down, 1 left, 2 right, 3 up, as ReadPad's mask; y grows downwards.
constexpr int StickDirections(int x, int y, int dead_zone) {
    int mask = 0;
    if (y > dead_zone) mask |= 1 << 0;
    if (x < -dead_zone) mask |= 1 << 1;
    if (x > dead_zone) mask |= 1 << 2;
    if (y < -dead_zone) mask |= 1 << 3;
    return mask;
}
