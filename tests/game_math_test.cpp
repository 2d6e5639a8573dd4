#include "maths/game_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_D = std::numeric_limits<double>::quiet_NaN();
constexpr double PI_D = 3.141592653589793;
constexpr double MAX_ULPS = 2.0;
constexpr int RANDOM_ARGUMENTS = 1000000;

std::uint64_t Bits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// The error of `got` in units of the last place of the double nearest the
// reference, which is held in long double (64 bits of mantissa on x86-64).
double UlpError(double got, long double reference) {
    const double nearest = static_cast<double>(reference);
    if (nearest == 0.0) return got == 0.0 ? 0.0 : INF;
    int exponent = 0;
    std::frexp(nearest, &exponent);
    const long double ulp = std::ldexp(1.0L, std::max(exponent - 53, -1074));
    return static_cast<double>(std::fabs(static_cast<long double>(got) - reference) / ulp);
}

// splitmix64: the same arguments on every machine and standard library.
struct Arguments {
    std::uint64_t state;
    std::uint64_t Next() {
        state += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // 0 ... 1
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // A random sign times 2^e, e uniform in [lo_exp, hi_exp]: every scale alike.
    double Scaled(double lo_exp, double hi_exp) {
        const double magnitude = std::exp2(Uniform(lo_exp, hi_exp));
        return (Next() & 1) ? -magnitude : magnitude;
    }
};

// The references: the C library's long double functions.
// MinGW-w64's long double sine and cosine are the x87 unit's fsin and fcos,
// hundreds of ulps off far from zero: no reference there.
bool ReferenceIsPrecise() {
#ifdef _WIN32
    return false;
#else
    return LDBL_MANT_DIG >= 64;
#endif
}
long double RefSin(double x) {
    return std::sin(static_cast<long double>(x));
}
long double RefCos(double x) {
    return std::cos(static_cast<long double>(x));
}
long double RefAtan2(double y, double x) {
    return std::atan2(static_cast<long double>(y), static_cast<long double>(x));
}

struct Worst {
    double ulps = 0.0;
    double x = 0.0, y = 0.0;
    void Take(double e, double at_x, double at_y = 0.0) {
        if (e > ulps) ulps = e, x = at_x, y = at_y;
    }
};

// Which arguments: the angles play turns by (a few turns either way, where
// bullets, lasers and the boss's wobble live), every scale up to the range
// the reduction is exact in, and the doubles nearest a whole number of
// quarter turns, where the reduction leaves the fewest bits.
enum class Spread { Turns, Scales, NearQuarterTurns };

double TrigArgument(Arguments& a, Spread s) {
    if (s == Spread::Turns) return a.Uniform(-32 * PI_D, 32 * PI_D);
    if (s == Spread::Scales) return a.Scaled(-30, std::log2(GAME_TRIG_EXACT_RANGE));
    const long double pio2 = 1.570796326794896619231321691639751442L;
    const double k = std::floor(a.Uniform(1, GAME_TRIG_EXACT_RANGE / 1.5707963267948966));
    const double x = static_cast<double>(k * pio2);
    return (a.Next() & 1) ? -x : x;
}

class GameTrigAccuracy : public ::testing::TestWithParam<Spread> {};

TEST_P(GameTrigAccuracy, SinCosAndSinCosWithinTwoUlpsOfLongDouble) {
    if (!ReferenceIsPrecise()) GTEST_SKIP() << "no precise long double reference here";
    Arguments a{20270103u + static_cast<std::uint64_t>(GetParam())};
    Worst sin_worst, cos_worst;
    int sincos_differs = 0;
    for (int i = 0; i < RANDOM_ARGUMENTS; ++i) {
        const double x = TrigArgument(a, GetParam());
        const double s = GameSin(x);
        const double c = GameCos(x);
        sin_worst.Take(UlpError(s, RefSin(x)), x);
        cos_worst.Take(UlpError(c, RefCos(x)), x);
        double s2 = 0, c2 = 0;
        GameSinCos(x, &s2, &c2);
        if (Bits(s2) != Bits(s) || Bits(c2) != Bits(c)) ++sincos_differs;
    }
    std::printf("worst: sin %.3f ulp at %a, cos %.3f ulp at %a\n", sin_worst.ulps, sin_worst.x,
                cos_worst.ulps, cos_worst.x);
    EXPECT_LE(sin_worst.ulps, MAX_ULPS) << "at " << sin_worst.x;
    EXPECT_LE(cos_worst.ulps, MAX_ULPS) << "at " << cos_worst.x;
    EXPECT_EQ(sincos_differs, 0) << "GameSinCos must give GameSin's and GameCos's bits";
}

INSTANTIATE_TEST_SUITE_P(Ranges, GameTrigAccuracy,
                         ::testing::Values(Spread::Turns, Spread::Scales,
                                           Spread::NearQuarterTurns));

TEST(GameAtan2Accuracy, WithinTwoUlpsOfLongDoubleInEveryQuadrant) {
    if (!ReferenceIsPrecise()) GTEST_SKIP() << "no precise long double reference here";
    Arguments a{4503599627370496u};
    Worst field, scales;
    for (int i = 0; i < RANDOM_ARGUMENTS; ++i) {
        // Differences of positions on the playfield and a little beyond ...
        const double y = a.Uniform(-1000, 1000), x = a.Uniform(-1000, 1000);
        field.Take(UlpError(GameAtan2(y, x), RefAtan2(y, x)), y, x);
        // ... and any two scales, one far from the other included.
        const double sy = a.Scaled(-40, 40), sx = a.Scaled(-40, 40);
        scales.Take(UlpError(GameAtan2(sy, sx), std::atan2(static_cast<long double>(sy),
                                                           static_cast<long double>(sx))),
                    sy, sx);
    }
    std::printf("worst: atan2 %.3f ulp at (%a, %a) on the field, %.3f ulp at (%a, %a) at scale\n",
                field.ulps, field.x, field.y, scales.ulps, scales.x, scales.y);
    EXPECT_LE(field.ulps, MAX_ULPS);
    EXPECT_LE(scales.ulps, MAX_ULPS);
}

// Values the standard gives exactly: compared bit for bit, signs of zeros too.
struct Exact1 {
    double x;
    double sin, cos;
};

TEST(GameTrigSpecialValues, ZerosTinyAndOutOfRange) {
    const Exact1 cases[] = {
        {0.0, 0.0, 1.0},
        {-0.0, -0.0, 1.0},
        {0x1p-1074, 0x1p-1074, 1.0},    // the least subnormal
        {-0x1p-1022, -0x1p-1022, 1.0},  // the least normal
        {0x1p-30, 0x1p-30, 1.0},        // sin x rounds to x, cos x to 1
        {INF, NAN_D, NAN_D},            // no angle at all
        {-INF, NAN_D, NAN_D},
        {NAN_D, NAN_D, NAN_D},
        {GAME_TRIG_LIMIT, NAN_D, NAN_D},  // past the reduction
        {-1e300, NAN_D, NAN_D},
    };
    for (const Exact1& c : cases) {
        double s = 0, co = 0;
        GameSinCos(c.x, &s, &co);
        for (double got : {GameSin(c.x), s}) {
            if (std::isnan(c.sin)) {
                EXPECT_TRUE(std::isnan(got)) << "sin " << c.x;
            } else {
                EXPECT_EQ(Bits(got), Bits(c.sin)) << "sin " << c.x;
            }
        }
        for (double got : {GameCos(c.x), co}) {
            if (std::isnan(c.cos)) {
                EXPECT_TRUE(std::isnan(got)) << "cos " << c.x;
            } else {
                EXPECT_EQ(Bits(got), Bits(c.cos)) << "cos " << c.x;
            }
        }
    }
}

TEST(GameTrigSpecialValues, PastTheExactRangeStillNearTheTruth) {
    if (!ReferenceIsPrecise()) GTEST_SKIP() << "no precise long double reference here";
    // Up to GAME_TRIG_LIMIT the error is about the spacing of the doubles near x.
    for (double x : {2e6, -3.3e7, 1e9, 1e12}) {
        const double spacing = std::ldexp(1.0, std::ilogb(x) - 52);
        EXPECT_LE(std::fabs(GameSin(x) - static_cast<double>(RefSin(x))), 4 * spacing) << x;
        EXPECT_LE(std::fabs(GameCos(x) - static_cast<double>(RefCos(x))), 4 * spacing) << x;
    }
}

struct Exact2 {
    double y, x;
    double angle;
};

TEST(GameAtan2SpecialValues, SignedZerosInfinitiesAndNaN) {
    const double pi = PI_D, half = 1.5707963267948966, quarter = 0.7853981633974483;
    const double three_quarters = 2.356194490192345;
    const Exact2 cases[] = {
        {0.0, 0.0, 0.0},
        {-0.0, 0.0, -0.0},
        {0.0, -0.0, pi},
        {-0.0, -0.0, -pi},
        {0.0, 5.0, 0.0},
        {-0.0, 5.0, -0.0},
        {0.0, -5.0, pi},
        {-0.0, -5.0, -pi},
        {3.0, 0.0, half},
        {3.0, -0.0, half},
        {-3.0, 0.0, -half},
        {-3.0, -0.0, -half},
        {2.0, INF, 0.0},
        {-2.0, INF, -0.0},
        {2.0, -INF, pi},
        {-2.0, -INF, -pi},
        {INF, 7.0, half},
        {-INF, -7.0, -half},
        {INF, INF, quarter},
        {-INF, INF, -quarter},
        {INF, -INF, three_quarters},
        {-INF, -INF, -three_quarters},
        {1.0, 1.0, quarter},
        {-1.0, -1.0, -three_quarters},
        {1e300, 1e-300, half},
        {1e-300, -1e300, pi},  // the ratio under- and overflows
        {NAN_D, 1.0, NAN_D},
        {1.0, NAN_D, NAN_D},
        {NAN_D, INF, NAN_D},
        {INF, NAN_D, NAN_D},
    };
    for (const Exact2& c : cases) {
        const double got = GameAtan2(c.y, c.x);
        if (std::isnan(c.angle)) {
            EXPECT_TRUE(std::isnan(got)) << c.y << ", " << c.x;
        } else {
            EXPECT_EQ(Bits(got), Bits(c.angle)) << c.y << ", " << c.x << " gave " << got;
        }
    }
}

// Pinned bits. The point of the game's own functions is that every machine
// gets the same answer, not that the answer is the best one: these outputs
// were computed once by this code and are held here bit for bit, so a change
// to the code, a coefficient, or to how a compiler rounds (a fused
// multiply-add, x87's wider registers, a reordering of a sum) fails here on
// whatever machine it happens, before it parts a replay from its run. A
// deliberate change to the functions changes this table and the golden runs
// together.
struct PinnedTrig {
    double x;
    std::uint64_t sin, cos;
};

TEST(GameMathPinned, SinAndCosBits) {
    const PinnedTrig cases[] = {
        {0x1p-1, 0x3fdeaee8744b05f0ull, 0x3fec1528065b7d50ull},
        {-0x1p-1, 0xbfdeaee8744b05f0ull, 0x3fec1528065b7d50ull},
        {0x1p+0, 0x3feaed548f090ceeull, 0x3fe14a280fb5068cull},
        {0x1p+1, 0x3fed18f6ead1b446ull, 0xbfdaa22657537205ull},
        {0x1.8p+1, 0x3fc210386db6d55bull, 0xbfefae04be85e5d2ull},
        {0x1.921fb54442d18p+1, 0x3ca1a62633145c07ull, 0xbff0000000000000ull},  // pi
        {0x1.921fb54442d18p+0, 0x3ff0000000000000ull, 0x3c91a62633145c07ull},  // pi/2
        {-0x1.921fb54442d18p+0, 0xbff0000000000000ull, 0x3c91a62633145c07ull},
        {0x1.2d97c7f3321d2p+2, 0xbff0000000000000ull, 0xbcaa79394c9e8a0aull},  // 3pi/2
        {0x1.921fb54442d18p+2, 0xbcb1a62633145c07ull, 0x3ff0000000000000ull},  // 2pi
        {0x1.4p+3, 0xbfe1689ef5f34f52ull, 0xbfead9ac890c6b1full},
        {-0x1.4p+3, 0x3fe1689ef5f34f52ull, 0xbfead9ac890c6b1full},
        {0x1.1df46a2529d44p-6, 0x3f91df0b2b89dd29ull, 0x3feffec097f5af8aull},  // one degree
        {0x1.9p+6, 0xbfe03425b78c4db8ull, 0x3feb981dbf665fdfull},
        {0x1.63p+8, 0xbeff9bd0307d1de3ull, 0xbfefffffffc18e4cull},  // 355, near 113 pi
        {-0x1.34a456d5cfaadp+10, 0xbfb3fa00084ee3ddull, 0xbfefe7053dc31387ull},
        {0x1p+16, 0x3fe62566735b8513ull, 0xbfe719453109288bull},
        {0x1.e848p+19, 0xbfd6664b2568d867ull, 0x3fedf9df9906d32cull},  // 1e6
        {0x1p-20, 0x3eaffffffffffaabull, 0x3feffffffffff000ull},
        {0x1.921fb54442d18p-1, 0x3fe6a09e667f3bccull, 0x3fe6a09e667f3bcdull},  // pi/4
        {0x1.2d97c7f3321d2p+1, 0x3fe6a09e667f3bcdull, 0xbfe6a09e667f3bccull},  // 3pi/4
        {0x1.dcd65p+29, 0x3fe1778cc7a6bfceull, 0x3feacff8b6d62e44ull},  // 1e9, past the exact range
    };
    for (const PinnedTrig& c : cases) {
        double s = 0, co = 0;
        GameSinCos(c.x, &s, &co);
        EXPECT_EQ(Bits(GameSin(c.x)), c.sin) << "sin " << c.x;
        EXPECT_EQ(Bits(GameCos(c.x)), c.cos) << "cos " << c.x;
        EXPECT_EQ(Bits(s), c.sin) << "sincos " << c.x;
        EXPECT_EQ(Bits(co), c.cos) << "sincos " << c.x;
    }
}

struct PinnedAtan2 {
    double y, x;
    std::uint64_t angle;
};

TEST(GameMathPinned, Atan2Bits) {
    const PinnedAtan2 cases[] = {
        {0x1.8p+1, 0x1p+2, 0x3fe4978fa3269ee1ull},
        {-0x1p+2, 0x1.8p+1, 0xbfedac670561bb4full},
        {0x1.999999999999ap-4, 0x1.f4p+9, 0x3f1a36e2e9a4f662ull},
        {0x1.f4p+9, 0x1.999999999999ap-4, 0x3ff9219278b88684ull},
        {-0x1.edp+6, -0x1p-1, 0xbff9329929f18609ull},
        {0x1.9p+7, -0x1.2cp+8, 0x40046dc09ec29433ull},
        {0x1.b7cdfd9d7bdbbp-34, -0x1p+0, 0x400921fb5440bd7cull},
        {-0x1.cp+2, 0x1p-2, 0xbff88fc218ace9dcull},  // half an ulp either way: a near tie
        {0x1p-1, 0x1.ffe5c91d14e3cp-2, 0x3fe922cd10ba0128ull},
        {0x1p-1074, 0x1p+0, 0x0000000000000001ull},
    };
    for (const PinnedAtan2& c : cases) {
        EXPECT_EQ(Bits(GameAtan2(c.y, c.x)), c.angle) << c.y << ", " << c.x;
    }
}

// The same on a crowd of arguments: one digest of every output's bits, so a
// difference in any of them shows, not only in the few above. The arguments
// are made with exact operations alone (ldexp, never the C library's exp2,
// whose last bit differs between C libraries), so every build, the Windows
// one under Wine among them, digests the same arguments.
TEST(GameMathPinned, DigestOfManyOutputs) {
    Arguments a{60};
    std::uint64_t digest = 0xcbf29ce484222325ull;  // FNV-1a
    auto take = [&digest](double d) {
        const std::uint64_t u = Bits(d);
        for (int b = 0; b < 64; b += 8) {
            digest ^= (u >> b) & 0xff;
            digest *= 0x100000001b3ull;
        }
    };
    for (int i = 0; i < 20000; ++i) {
        const double turn = TrigArgument(a, Spread::Turns);
        // 2^-30 up to 2^20, inside the range the reduction is exact in.
        const int exponent = static_cast<int>(a.Next() % 51) - 30;
        const double magnitude = std::ldexp(1.0 + a.Unit(), exponent);
        const double scale = (a.Next() & 1) ? -magnitude : magnitude;
        take(GameSin(turn));
        take(GameCos(turn));
        take(GameSin(scale));
        take(GameCos(scale));
        const double y = a.Uniform(-1000, 1000), x = a.Uniform(-1000, 1000);
        take(GameAtan2(y, x));
    }
    EXPECT_EQ(digest, 0xa16e4f4682f181aeull) << std::hex << "digest now 0x" << digest;
}

}  // namespace
