#include "core/pacing.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "headless_platform.h"

namespace {

class PacingTest : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        pace_index = 0;
        pace_start = 0;
        pace_last = 0;
        for (auto& t : frame_time) t = 0;
        frame_time_avg = 0.0;
    }
    // One frame that works `work_ms` and then waits; returns the clock at its end.
    int Frame(int work_ms) {
        AdvanceVirtualClock(work_ms);
        WaitFrame();
        return NowMillis();
    }
};

TEST_F(PacingTest, FirstFrameDoesNotSleepAndMeasuresFromZero) {
    AdvanceVirtualClock(700);  // the long start-up frame
    WaitFrame();
    EXPECT_EQ(NowMillis(), 700);
    EXPECT_EQ(frame_time[0], 700);
    EXPECT_EQ(pace_start, 700);
    EXPECT_EQ(pace_index, 1);
}

TEST_F(PacingTest, FramesLandOnTheSixtiethsOfTheCycle) {
    const int start = Frame(5);
    for (int k = 1; k < 60; ++k) {
        EXPECT_EQ(Frame(2), start + static_cast<int>(k * 16.666666666666668)) << "frame " << k;
    }
    // The next cycle is due one second after the last one began.
    EXPECT_EQ(Frame(2), start + 1000);
    EXPECT_EQ(pace_start, start + 1000);
}

TEST_F(PacingTest, OverrunShortensTheNextWaitsOfTheSameCycle) {
    const int start = Frame(0);
    EXPECT_EQ(Frame(0), start + 16);
    EXPECT_EQ(Frame(40), start + 56);  // slot 2 was due at 33: no sleep
    EXPECT_EQ(frame_time[2], 40);
    EXPECT_EQ(Frame(0), start + 56);  // slot 3 was due at 50: still behind, no sleep
    EXPECT_EQ(Frame(0), start + 66);  // slot 4 is on the schedule again
    EXPECT_EQ(frame_time[4], 10);
}

TEST_F(PacingTest, StallRunsTheCycleOutThenResumesAtSixty) {
    const int start = Frame(0);
    for (int k = 1; k < 10; ++k) Frame(0);
    const int after_stall = Frame(3000);
    EXPECT_EQ(after_stall, start + 150 + 3000);  // slot 10 overran by seconds
    int now = after_stall;
    for (int k = 11; k < 60; ++k) {
        const int next = Frame(1);
        EXPECT_EQ(next, now + 1) << "no sleep while behind, frame " << k;
        now = next;
    }
    // First frame of the next cycle: behind schedule, no wait; the cycle restarts there.
    const int cycle2 = Frame(1);
    EXPECT_EQ(cycle2, now + 1);
    EXPECT_EQ(pace_start, cycle2);
    for (int k = 1; k < 60; ++k) {
        EXPECT_EQ(Frame(1), cycle2 + static_cast<int>(k * 16.666666666666668));
    }
}

TEST_F(PacingTest, SteadyRateReadsSixty) {
    for (int k = 0; k < 120; ++k) Frame(3);
    for (int k = 0; k < 60; ++k) {
        EXPECT_TRUE(frame_time[k] == 16 || frame_time[k] == 17) << k << ": " << frame_time[k];
    }
    char text[32];
    std::snprintf(text, sizeof text, "[%.1f]", 1000.0 / frame_time_avg);
    EXPECT_STREQ(text, "[60.0]");
}

TEST_F(PacingTest, FirstCycleAverageIncludesTheStartupClock) {
    AdvanceVirtualClock(5000);
    for (int k = 0; k < 60; ++k) Frame(0);
    // Frame 0 was measured from clock zero, so the first published rate is far too low.
    EXPECT_GT(frame_time_avg, 80.0);
    EXPECT_LT(1000.0 / frame_time_avg, 12.0);
}

}  // namespace
