#include "maths/game_math.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// Every step below is one IEEE-754 operation written as its own statement, in
// the order it must run: a compiler that fused a multiply and an add, or kept
// a value in wider registers, would give other bits, and the golden runs and
// the pinned outputs of the tests would say so. The coefficients are the
// Taylor series' own (1/n! and 1/n), rounded to the nearest double.

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// pi/2 as three parts: the first two of 33 bits, so that k times either is
// exact for every k below 2^20; the third the next 53 bits.
constexpr double PIO2_1 = 0x1.921fb544p+0;
constexpr double PIO2_2 = 0x1.0b4611a6p-34;
constexpr double PIO2_3 = 0x1.3198a2e037073p-69;
constexpr double TWO_OVER_PI = 0.6366197723675814;

// pi/2 and pi as the nearest double and what it leaves out.
constexpr double PIO2_HI = 1.5707963267948966;
constexpr double PIO2_LO = 6.123233995736766e-17;
constexpr double PI_HI = 3.141592653589793;
constexpr double PI_LO = 1.2246467991473532e-16;
constexpr double PIO4 = 0.7853981633974483;

// Below these the series' second term is under half an ulp of the first.
constexpr double SIN_TINY = 0x1p-26;
constexpr double COS_TINY = 0x1p-27;

// sin y = y + y^3 (S3 + y^2 (S5 + ...)), Taylor to y^19: the first term left
// out is under 1e-19 of the answer for |y| <= pi/4 (a little past it too,
// where rounding the quarter-turn count lands).
constexpr double SIN_COEFFS[] = {
    -8.22063524662433e-18,  2.8114572543455206e-15, -7.647163731819816e-13,
    1.6059043836821613e-10, -2.505210838544172e-08, 2.7557319223985893e-06,
    -0.0001984126984126984, 0.008333333333333333,   -0.16666666666666666,
};
// cos y = 1 - y^2/2 + y^4 (C4 + y^2 (C6 + ...)), Taylor to y^18.
constexpr double COS_COEFFS[] = {
    -1.5619206968586225e-16, 4.779477332387385e-14, -1.1470745597729725e-11, 2.08767569878681e-09,
    -2.755731922398589e-07,  2.48015873015873e-05,  -0.001388888888888889,   0.041666666666666664,
};
// atan u = u + u^3 (A3 + u^2 (A5 + ...)), Taylor to u^17: for |u| <= 3/32
// the first term left out is under 1e-19 of the answer.
constexpr double ATAN_COEFFS[] = {
    0.058823529411764705,
    -0.06666666666666667,
    0.07692307692307693,
    -0.09090909090909091,
    0.1111111111111111,
    -0.14285714285714285,
    0.2,
    -0.3333333333333333,
};
// atan(i/8) for i = 0 ... 8, as the nearest double and what it leaves out.
constexpr double ATAN_EIGHTHS_HI[] = {
    0.0,
    0.12435499454676144,
    0.24497866312686414,
    0.35877067027057225,
    0.4636476090008061,
    0.5585993153435624,
    0.6435011087932844,
    0.7188299996216245,
    0.7853981633974483,
};
constexpr double ATAN_EIGHTHS_LO[] = {
    0.0,
    -3.1253241424539383e-18,
    1.0698755618734451e-17,
    -2.4623815582638635e-17,
    2.2698777452961687e-17,
    -5.4556305485916264e-18,
    1.5834785051444286e-17,
    -2.1478388444456983e-17,
    3.061616997868383e-17,
};

// The polynomial in z, highest coefficient first, one rounding a step.
template <std::size_t N>
double Horner(const double (&coeffs)[N], double z) {
    double p = coeffs[0];
    for (std::size_t i = 1; i < N; ++i) {
        p = p * z;
        p = p + coeffs[i];
    }
    return p;
}

// A double as y + yy, |yy| at most half an ulp of y, and which quarter turn.
struct Reduced {
    double y;
    double yy;
    int quadrant;  // 0 ... 3
};

// x less the nearest multiple k of pi/2. x - k PIO2_1 and k PIO2_2 are exact;
// the rounding of the second subtraction is kept (two-sum) so that a y near 0
// keeps its low bits.
Reduced ReduceQuarterTurns(double x) {
    const double scaled = x * TWO_OVER_PI;
    const double nearest = scaled < 0 ? scaled - 0.5 : scaled + 0.5;
    const std::int64_t k = static_cast<std::int64_t>(nearest);
    const double kd = static_cast<double>(k);
    const double k1 = kd * PIO2_1;
    const double hi = x - k1;
    const double k2 = kd * PIO2_2;
    const double r = hi - k2;
    const double hi_back = r + k2;
    const double k2_back = r - hi_back;
    const double hi_err = hi - hi_back;
    const double k2_err = -k2 - k2_back;
    double tail = hi_err + k2_err;
    const double k3 = kd * PIO2_3;
    tail = tail - k3;
    const double y = r + tail;
    const double y_err = r - y;
    const double yy = y_err + tail;
    return {y, yy, static_cast<int>(k & 3)};
}

// sin(y + yy) for |y| a little over pi/4: sin y + yy cos y, cos y taken as
// 1 - y^2/2, which is plenty for a yy of half an ulp.
double SinKernel(double y, double yy) {
    const double z = y * y;
    const double yz = y * z;
    const double p = Horner(SIN_COEFFS, z);
    const double series = yz * p;
    const double half_z = 0.5 * z;
    const double yy_cos = yy * half_z;
    double small = yy - yy_cos;
    small = small + series;
    return y + small;
}

// y * y - z exactly, for z the rounded y * y (Dekker's product: y split into
// halves of 26 bits, whose products are exact).
double SquareRoundingError(double y, double z) {
    constexpr double SPLIT = 134217729.0;  // 2^27 + 1
    const double ys = y * SPLIT;
    const double ys_less_y = ys - y;
    const double y_hi = ys - ys_less_y;
    const double y_lo = y - y_hi;
    const double hi_hi = y_hi * y_hi;
    const double hi_lo = y_hi * y_lo;
    const double lo_lo = y_lo * y_lo;
    double err = hi_hi - z;
    err = err + hi_lo;
    err = err + hi_lo;
    err = err + lo_lo;
    return err;
}

// cos(y + yy) = cos y - yy sin y, sin y taken as y. 1 - y^2/2 is where the
// bits go: y^2 is kept as z + z_err and the rounding of 1 - z/2 is kept too,
// so only the last addition rounds on the whole.
double CosKernel(double y, double yy) {
    const double z = y * y;
    const double z_err = SquareRoundingError(y, z);
    const double half_z = 0.5 * z;
    const double w = 1.0 - half_z;
    const double w_back = 1.0 - w;
    const double w_err = w_back - half_z;
    const double zz = z * z;
    const double p = Horner(COS_COEFFS, z);
    const double series = zz * p;
    const double half_z_err = 0.5 * z_err;
    const double y_yy = y * yy;
    double small = series - half_z_err;
    small = small - y_yy;
    small = small + w_err;
    return w + small;
}

bool OutsideTrigRange(double x) {
    // NaN fails every comparison, so it lands here too.
    return !(std::fabs(x) < GAME_TRIG_LIMIT);
}

// atan t for 0 <= t <= 1 as hi + lo: atan(c) + atan((t - c) / (1 + t c)) for
// an eighth c from t - 3/32 to t + 1/32, which leaves |u| <= 3/32. t - c is
// exact. c is 0 up to t = 3/32, not 1/16: just past 1/16, atan(1/8) less
// almost half itself would cancel a bit of the answer away.
struct Angle {
    double hi;
    double lo;
};

Angle AtanUnit(double t) {
    const double eighths = t * 8.0;
    const double shifted = eighths + 0.25;
    const int i = static_cast<int>(shifted);
    const double c = static_cast<double>(i) * 0.125;
    const double num = t - c;
    const double tc = t * c;
    const double den = 1.0 + tc;
    const double u = num / den;
    const double z = u * u;
    const double uz = u * z;
    const double p = Horner(ATAN_COEFFS, z);
    const double series = uz * p;
    const double atan_u = u + series;
    const double lo = ATAN_EIGHTHS_LO[i] + atan_u;
    return {ATAN_EIGHTHS_HI[i], lo};
}

// (c_hi + c_lo) - (a.hi + a.lo), the rounding of the high parts kept; |c_hi|
// is at least |a.hi|, so the fast two-sum holds.
Angle Subtract(double c_hi, double c_lo, Angle a) {
    const double s = c_hi - a.hi;
    const double s_back = c_hi - s;
    const double s_err = s_back - a.hi;
    double lo = c_lo - a.lo;
    lo = lo + s_err;
    return {s, lo};
}

// atan2 where y or x is infinite, or x is zero, or y is zero (no NaN).
double Atan2Edge(double y, double x) {
    const bool y_neg = std::signbit(y);
    const bool x_neg = std::signbit(x);
    double a;
    if (std::isinf(y)) {
        if (std::isinf(x)) {
            a = x_neg ? 3.0 * PIO4 : PIO4;
        } else {
            a = PIO2_HI;
        }
    } else if (y == 0.0) {
        a = x_neg ? PI_HI : 0.0;
    } else if (std::isinf(x)) {
        a = x_neg ? PI_HI : 0.0;
    } else {  // x is zero, y is not
        a = PIO2_HI;
    }
    return y_neg ? -a : a;
}

}  // namespace

double GameSin(double x) {
    if (OutsideTrigRange(x)) return NOT_A_NUMBER;
    const double ax = std::fabs(x);
    if (ax < SIN_TINY) return x;
    if (ax <= PIO4) return SinKernel(x, 0.0);
    const Reduced r = ReduceQuarterTurns(x);
    switch (r.quadrant) {
        case 0:
            return SinKernel(r.y, r.yy);
        case 1:
            return CosKernel(r.y, r.yy);
        case 2:
            return -SinKernel(r.y, r.yy);
        default:
            return -CosKernel(r.y, r.yy);
    }
}

double GameCos(double x) {
    if (OutsideTrigRange(x)) return NOT_A_NUMBER;
    const double ax = std::fabs(x);
    if (ax < COS_TINY) return 1.0;
    if (ax <= PIO4) return CosKernel(x, 0.0);
    const Reduced r = ReduceQuarterTurns(x);
    switch (r.quadrant) {
        case 0:
            return CosKernel(r.y, r.yy);
        case 1:
            return -SinKernel(r.y, r.yy);
        case 2:
            return -CosKernel(r.y, r.yy);
        default:
            return SinKernel(r.y, r.yy);
    }
}

void GameSinCos(double x, double* sin_out, double* cos_out) {
    if (OutsideTrigRange(x)) {
        *sin_out = NOT_A_NUMBER;
        *cos_out = NOT_A_NUMBER;
        return;
    }
    const double ax = std::fabs(x);
    if (ax < COS_TINY) {
        *sin_out = x;
        *cos_out = 1.0;
        return;
    }
    Reduced r{x, 0.0, 0};
    if (ax > PIO4) r = ReduceQuarterTurns(x);
    const double s = SinKernel(r.y, r.yy);
    const double c = CosKernel(r.y, r.yy);
    switch (r.quadrant) {
        case 0:
            *sin_out = s;
            *cos_out = c;
            break;
        case 1:
            *sin_out = c;
            *cos_out = -s;
            break;
        case 2:
            *sin_out = -s;
            *cos_out = -c;
            break;
        default:
            *sin_out = -c;
            *cos_out = s;
            break;
    }
}

double GameAtan2(double y, double x) {
    if (std::isnan(y) || std::isnan(x)) return NOT_A_NUMBER;
    if (std::isinf(y) || std::isinf(x) || y == 0.0 || x == 0.0) return Atan2Edge(y, x);
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    Angle a;
    if (ay <= ax) {
        a = AtanUnit(ay / ax);
    } else {
        a = Subtract(PIO2_HI, PIO2_LO, AtanUnit(ax / ay));
    }
    if (std::signbit(x)) a = Subtract(PI_HI, PI_LO, a);
    const double angle = a.hi + a.lo;
    return std::signbit(y) ? -angle : angle;
}
