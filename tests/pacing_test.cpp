#include "core/pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "headless_platform.h"

namespace {

// When frame k of a cycle that began at `start` is due.
int SlotOf(int start, int k) {
    return start + static_cast<int>(k * 16.666666666666668);
}

class PacingTest : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        StartPacing();
    }
    // One pass as the loop makes it on the virtual clock: the wait, then
    // `work_ms` of input and work, then a present of `present_ms`.
    struct Pass {
        int woke;     // the clock when the wait ended: the pass reads its keys
        int ready;    // its picture made
        int counted;  // the time the frame counts at (pace_last)
    };
    Pass Frame(int work_ms, int present_ms = 0) {
        Pass p{};
        WaitFrame();
        p.woke = NowMillis();
        AdvanceVirtualClock(work_ms);
        p.ready = NowMillis();
        FrameReady();
        AdvanceVirtualClock(present_ms);
        FrameShown(false);
        p.counted = pace_last;
        return p;
    }
};

TEST_F(PacingTest, FirstFrameDoesNotSleepAndMeasuresFromZero) {
    AdvanceVirtualClock(700);  // the long start-up
    const Pass first = Frame(0);
    EXPECT_EQ(first.woke, 700);
    EXPECT_EQ(frame_time[0], 700);
    EXPECT_EQ(pace_start, 700);
    EXPECT_EQ(pace_index, 1);
}

// The wait ends the lead (the pass's work and present) before the slot, and
// the frame counts at its slot: the picture is up by then, and the keys were
// read only the lead before it.
TEST_F(PacingTest, TheWaitEndsTheWorkAndPresentBeforeTheSlot) {
    const int start = Frame(3, 1).counted;
    for (int k = 1; k < 60; ++k) {
        const Pass p = Frame(3, 1);
        EXPECT_EQ(p.woke, SlotOf(start, k) - 4) << "frame " << k;
        EXPECT_EQ(p.counted, SlotOf(start, k)) << "frame " << k;
    }
    EXPECT_EQ(PaceLead(), 4000);
    // The next cycle is due one second after the last one began.
    EXPECT_EQ(Frame(3, 1).counted, start + 1000);
    EXPECT_EQ(pace_start, start + 1000);
}

// Whatever the lead, a wait never ends after its slot; a lead past a frame's
// length is held at PACE_LEAD_MAX_US, and a pass that starts after its aim
// does not sleep.
TEST_F(PacingTest, TheWaitNeverEndsAfterTheSlot) {
    const struct {
        int work_ms;
        int woke_before_slot_ms;  // once the lead has been learnt
    } cases[] = {{0, 0}, {1, 1}, {9, 9}, {16, 16}, {40, 16}};
    for (const auto& c : cases) {
        StartPacing();
        const int start = Frame(c.work_ms).counted;
        Frame(c.work_ms);
        const int k = pace_index;
        const int before = NowMillis();
        const Pass p = Frame(c.work_ms);
        const int slot = SlotOf(start, k);
        EXPECT_LE(p.woke, std::max(slot, before)) << "work " << c.work_ms;
        EXPECT_EQ(p.woke, std::max(before, slot - c.woke_before_slot_ms)) << "work " << c.work_ms;
    }
}

// One slow pass raises the lead at once; it then fades back, a thirty-second
// a frame, to the steady work.
TEST_F(PacingTest, ALeadFollowsTheRecentWorstPassAndFades) {
    for (int k = 0; k < 5; ++k) Frame(2);
    EXPECT_EQ(PaceLead(), 2000);
    Frame(10);
    EXPECT_EQ(PaceLead(), 10000);
    Frame(2);
    int lead = PaceLead();
    int passes = 1;
    while (lead > 2000 && passes < 120) {
        Frame(2);
        EXPECT_LT(PaceLead(), lead);
        lead = PaceLead();
        ++passes;
    }
    EXPECT_EQ(lead, 2000);
    EXPECT_GT(passes, 40) << "faded too fast";
    EXPECT_LT(passes, 60) << "faded too slowly";
}

TEST_F(PacingTest, OverrunShortensTheNextWaitsOfTheSameCycle) {
    const int start = Frame(0).counted;
    EXPECT_EQ(Frame(0).counted, start + 16);
    const Pass slow = Frame(40);  // slot 2 was due at 33: counted when ready
    EXPECT_EQ(slow.counted, start + 33 + 40);
    EXPECT_EQ(frame_time[2], 57);
    // Slot 3 was due at 50: the pass starts at once, behind, and counts when ready.
    const Pass behind = Frame(0);
    EXPECT_EQ(behind.woke, slow.ready);
    EXPECT_EQ(behind.counted, start + 73);
    // The later slots of the cycle are where they were.
    for (int k = 4; k < 60; ++k) {
        const Pass p = Frame(0);
        if (k >= 6) {
            EXPECT_EQ(p.counted, SlotOf(start, k)) << "frame " << k;
        }
    }
}

TEST_F(PacingTest, StallRunsTheCycleOutThenResumesAtSixty) {
    const int start = Frame(0).counted;
    for (int k = 1; k < 10; ++k) Frame(0);
    const Pass stall = Frame(3000);
    EXPECT_EQ(stall.counted, SlotOf(start, 10) + 3000);  // slot 10 overran by seconds
    int now = stall.counted;
    for (int k = 11; k < 60; ++k) {
        const Pass p = Frame(1);
        EXPECT_EQ(p.woke, now) << "no sleep while behind, frame " << k;
        now = p.ready;
    }
    // First frame of the next cycle: behind schedule, no wait; the cycle restarts there.
    const Pass first = Frame(1);
    EXPECT_EQ(first.woke, now);
    EXPECT_EQ(pace_start, first.ready);
    for (int k = 1; k < 60; ++k) {
        EXPECT_EQ(Frame(1).counted, SlotOf(first.ready, k)) << "frame " << k;
    }
}

TEST_F(PacingTest, SteadyRateReadsSixty) {
    for (int k = 0; k < 120; ++k) Frame(3, 1);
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

// With the display's vertical sync each present waits for the display's next
// refresh. A display faster than sixty must not make the game faster: ten
// seconds are 600 passes at 62.9, 120 and 144 Hz alike, and 60 Hz itself (a
// loop that left the pacing to the display would make 629 at 62.9 Hz). The
// present's wait is the display's, so the lead holds only the work.
TEST_F(PacingTest, VsyncAtAnyFasterRateStillGivesSixtyPassesASecond) {
    for (const double hz : {60.0, 62.9, 120.0, 144.0}) {
        StartPacing();
        const double period_us = 1e6 / hz;
        const int begin = NowMillis();
        int passes = 0;
        while (NowMillis() - begin < 10000) {
            WaitFrame();
            AdvanceVirtualClock(3);
            FrameReady();
            // The next refresh at or after now, on the millisecond clock.
            const double now_us = NowMicros();
            const double refresh_us = period_us * static_cast<long long>(now_us / period_us + 1);
            AdvanceVirtualClock(static_cast<int>((refresh_us - now_us + 999) / 1000));
            FrameShown(true);
            ++passes;
        }
        EXPECT_GE(passes, 599) << hz << " Hz";
        EXPECT_LE(passes, 601) << hz << " Hz";
        EXPECT_EQ(PaceLead(), 3000) << hz << " Hz";
        // A cycle whose first pass woke late behind a present lasts a little
        // longer: the rate still reads sixty, to a few tenths.
        EXPECT_NEAR(1000.0 / frame_time_avg, 60.0, 0.25) << hz << " Hz";
    }
}

// A web page's loop: the display calls back at its own rate and a pass runs
// only when FrameDue says its frame has come. Any display of 60 Hz or faster
// (at any phase against the game's slots) plays ten seconds in 600 passes,
// each frame 16 or 17 ms after the one before where the display has a call
// under half a frame before every slot (60 Hz in step, 120 Hz and faster); at
// 75 Hz a frame may show one call late (22 ms, the next one 13 ms after it),
// still 600 a ten seconds; a slower display
// (50 Hz) runs a pass at every call, none left out. A page cannot wait, so a
// pass never has more than 8 ms left to wait after its call: that is how
// early its picture may be. A rule that ran a pass at every call would have
// one wait a whole frame at 120 Hz; one that waited for the slot itself
// would drop frames of a 60 Hz display called back a little early.
TEST_F(PacingTest, ADisplayCallingBackAtAnyRatePlaysSixtyPassesASecond) {
    const struct {
        double hz;
        int phase_ms;  // the first call's place against the cycle's start
        int passes;    // in ten seconds
        int min_gap;   // ms from one frame to the next, at least
        int max_gap;   // and at most
    } cases[] = {
        {60.0, 0, 600, 16, 17},  {60.0, 1, 600, 16, 17},  {60.0, 15, 600, 16, 17},
        {75.0, 3, 600, 12, 22},  {120.0, 0, 600, 16, 17}, {120.0, 7, 600, 16, 17},
        {144.0, 2, 600, 16, 17}, {240.0, 1, 600, 16, 17}, {50.0, 0, 500, 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, phase " << c.phase_ms << " ms");
        StartPacing();
        AdvanceVirtualClock(c.phase_ms);
        const int begin = NowMillis();
        int passes = 0;
        int calls = 0;
        int worst_gap = 0;
        int best_gap = 1000;
        int worst_wait = 0;
        for (int k = 0;; ++k) {
            const int call = begin + static_cast<int>(k * 1000.0 / c.hz);
            if (call - begin >= 10000) break;
            if (call < NowMillis()) continue;  // the browser drops a call it is late for
            AdvanceVirtualClock(call - NowMillis());
            ++calls;
            if (!FrameDue()) continue;
            const int before = pace_last;
            const Pass p = Frame(2);
            worst_wait = std::max(worst_wait, p.woke - call);
            if (passes > 0) {
                worst_gap = std::max(worst_gap, p.counted - before);
                best_gap = std::min(best_gap, p.counted - before);
            }
            ++passes;
        }
        EXPECT_NEAR(passes, c.passes, 1) << calls << " calls";
        EXPECT_GE(best_gap, c.min_gap);
        EXPECT_LE(worst_gap, c.max_gap);
        EXPECT_LE(worst_wait, 8);
    }
}

}  // namespace
