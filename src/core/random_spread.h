// A random value within plus or minus r: every random direction, spread,
// jitter and scatter in the game is drawn through this one formula.
#pragma once

// Uniform from -r to r in 10001 steps, from one draw of the random source.
// RandomSpread(PI) is a random direction.
double RandomSpread(double r);
