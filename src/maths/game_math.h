// The game's own sine, cosine and arc tangent. The C library's differ in the
// last bits between glibc, musl and MinGW, and one bit is enough for a replay
// to part ways with the run it recorded; these are made of IEEE-754 double
// operations alone (+, -, *, /, comparisons, integer conversions, the sign
// bit), each rounded as written, so they give the same bits on every machine
// and compiler that keeps contraction into fused multiply-adds off, as the
// build does.
//
// Accuracy: within 2 ulps of the true value (the tests measure under 0.8 for
// the sine and cosine, 1.71 for atan2), the sine and cosine for
// |x| < GAME_TRIG_EXACT_RANGE. From there to GAME_TRIG_LIMIT the answer keeps
// its same bits everywhere, but its error grows to about the spacing of the
// doubles near x, since a turn is then no longer known to that precision.
// Beyond GAME_TRIG_LIMIT, and for infinities and NaN, the answer is NaN.
#pragma once

// Just under 2^20 quarter turns: the reduction by pi/2 is exact up to here.
constexpr double GAME_TRIG_EXACT_RANGE = 1647098.0;
// 2^52: beyond this every double is a whole number of radians.
constexpr double GAME_TRIG_LIMIT = 4503599627370496.0;

double GameSin(double x);
double GameCos(double x);
// Both at once, for one reduction of x.
void GameSinCos(double x, double* sin_out, double* cos_out);
// The angle of (x, y) from the positive x axis, in -pi ... pi, with the
// quadrants, signed zeros, infinities and NaN of C's atan2.
double GameAtan2(double y, double x);
