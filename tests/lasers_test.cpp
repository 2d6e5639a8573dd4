/*
 * Checks the geometry, turning and slot search of the lasers. The tests write entries of the
 * shared laser array directly, mostly through Beam, call UpdateLasers once per simulated frame and
 * read the results back from the same array. Expected corners are worked out by hand, while
 * expected angles come from the easing curve 2t - t², with t the frame divided by rotate_frames.
 */
#include "boss/lasers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "test_world.h"

namespace {

constexpr double kPi = 3.1415926535898;

class LasersTest : public TestWorld {
protected:
    static Laser& Beam(int slot, double x, double y, double angle, double width, double length,
                       double hit_ratio) {
        Laser& l = laser[slot];
        // Clearing the whole slot lets a test reuse it: the frame counter restarts at 0, and no
        // turn is left over from an earlier case.
        l = Laser{};
        l.in_use = 1;
        l.x = x;
        l.y = y;
        l.angle = angle;
        l.width = width;
        l.length = length;
        l.hit_ratio = hit_ratio;
        return l;
    }
    static void ExpectPoints(const LaserPoint* got, const double (*want)[2], const char* what) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(got[k].x, want[k][0], 1e-9) << what << " corner " << k;
            EXPECT_NEAR(got[k].y, want[k][1], 1e-9) << what << " corner " << k;
        }
    }
};

TEST_F(LasersTest, CornersAndHarmfulCore) {
    struct Case {
        const char* what;
        double x, y, angle, width, length, hit_ratio;
        // Order matters: two corners at the source, then two at the far end, going round the
        // outline. Width counts to each side of the centre line, so width 10 at y 100 gives 110
        // and 90.
        double corner[4][2];
        // The core shrinks about the beam's middle in both directions. With ratio 0.5, a beam from
        // x 100 to 300 keeps 150 to 250 and half its width; ratio 0 collapses to the midpoint.
        double hit[4][2];
    };
    const Case cases[] = {
        {"pointing right, half core",
         100,
         100,
         0.0,
         10,
         200,
         0.5,
         {{100, 110}, {100, 90}, {300, 90}, {300, 110}},
         {{150, 105}, {150, 95}, {250, 95}, {250, 105}}},
        {"pointing right, harmless",
         100,
         100,
         0.0,
         10,
         200,
         0.0,
         {{100, 110}, {100, 90}, {300, 90}, {300, 110}},
         {{200, 100}, {200, 100}, {200, 100}, {200, 100}}},
        {"pointing down, half core",
         0,
         0,
         kPi / 2,
         4,
         100,
         0.5,
         {{-4, 0}, {4, 0}, {4, 100}, {-4, 100}},
         {{-2, 25}, {2, 25}, {2, 75}, {-2, 75}}},
        {"full core is the whole beam",
         50,
         50,
         kPi,
         2,
         10,
         1.0,
         {{50, 48}, {50, 52}, {40, 52}, {40, 48}},
         {{50, 48}, {50, 52}, {40, 52}, {40, 48}}},
        {"zero width is a line",
         0,
         0,
         0.0,
         0,
         10,
         0.5,
         {{0, 0}, {0, 0}, {10, 0}, {10, 0}},
         {{2.5, 0}, {2.5, 0}, {7.5, 0}, {7.5, 0}}},
    };
    for (const Case& c : cases) {
        Beam(0, c.x, c.y, c.angle, c.width, c.length, c.hit_ratio);
        UpdateLasers();
        ExpectPoints(laser[0].corner, c.corner, c.what);
        ExpectPoints(laser[0].hit_corner, c.hit, c.what);
        EXPECT_EQ(laser[0].frame, 1) << c.what;
    }
}

TEST_F(LasersTest, TurnSlowsToItsEndAndTheSourceSwingsAboutThePivot) {
    const double rotate_by = kPi / 4;
    Laser& l = Beam(5, 260, 100, 0.0, 2, 310, 0);
    l.rotating = 1;
    l.rotate_frames = 80;
    l.base_angle = 0.0;
    l.rotate_by = rotate_by;
    l.start_x = 260;
    l.start_y = 100;
    l.pivot_x = 200;
    l.pivot_y = 100;
    int updates = 0;
    // The cap only stops a turn that never ends from hanging the test.
    while (laser[5].rotating == 1 && updates < 1000) {
        const double before = laser[5].angle;
        UpdateLasers();
        ++updates;
        // The corners are those of the angle before this update's turn.
        EXPECT_NEAR(laser[5].corner[3].y - laser[5].corner[0].y, 310 * std::sin(before), 1e-9);
        if (updates == 41) {  // the update with frame 40 is three quarters of the way
            EXPECT_NEAR(laser[5].angle, rotate_by * 0.75, 1e-12);
        }
    }
    // The last turning update is the one with frame 81.
    EXPECT_EQ(updates, 82);
    EXPECT_EQ(laser[5].rotate_frames, 0.0);
    // The last step overshoots t = 1 slightly: with t = 81/80, 2t - t² is 1 - (1/80)², or 1 -
    // 1/6400, so the beam rests just short of the full turn.
    const double end = rotate_by * (1 - 1.0 / 6400);
    EXPECT_NEAR(laser[5].angle, end, 1e-12);
    EXPECT_NEAR(laser[5].x, 200 + 60 * std::cos(end), 1e-9);
    EXPECT_NEAR(laser[5].y, 100 + 60 * std::sin(end), 1e-9);
    for (int i = 0; i < 10; ++i) UpdateLasers();
    EXPECT_NEAR(laser[5].angle, end, 1e-12) << "stays once the turn is over";
    EXPECT_NEAR(laser[5].x, 200 + 60 * std::cos(end), 1e-9);
}

TEST_F(LasersTest, NonRotatingBeamTurnsInPlace) {
    Laser& l = Beam(0, 10, 20, 1.0, 2, 50, 0);
    l.rotate_frames = 10;
    l.base_angle = 1.0;
    l.rotate_by = -0.5;
    // A far-off pivot would visibly move the source if it were used while rotating is 0.
    l.pivot_x = 500;
    for (int i = 0; i < 5; ++i) UpdateLasers();
    EXPECT_EQ(laser[0].x, 10.0);
    EXPECT_EQ(laser[0].y, 20.0);
    // Five updates use frames 0 to 4, so t = 4/10 gives 0.8 - 0.16 = 0.64 of the turn, an angle of
    // 0.68.
    EXPECT_NEAR(laser[0].angle, 1.0 - 0.5 * (8.0 / 10 - 16.0 / 100), 1e-12);
}

TEST_F(LasersTest, FreeSlotIsTheLowestOrNone) {
    EXPECT_EQ(FindFreeLaser(), 0);
    for (Laser& l : laser) l.in_use = 1;
    EXPECT_EQ(FindFreeLaser(), -1);
    // With two slots free, the lower index must win.
    laser[99].in_use = 0;
    laser[42].in_use = 0;
    EXPECT_EQ(FindFreeLaser(), 42);
    laser[42].frame = 7;
    UpdateLasers();
    EXPECT_EQ(laser[42].frame, 7) << "free slots are not updated";
}

}  // namespace
