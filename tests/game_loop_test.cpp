// The frame loop and its scenes, run in this process on the headless platform.
#include "main/game_loop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "boss/boss.h"
#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "run_program.h"
#include "test_world.h"

namespace {

// A GameMain run whose hooks are scripted by the test through these globals.
struct LoopScript {
    // Passes are numbered from 0, so the default of -1 matches none and leaves this step out of
    // the run.
    int set_state_at = -1;
    std::int32_t state = 0;
    // The close is requested as this pass begins, before its scene work, so the pass never reaches
    // pass_end: 10 means passes 0 to 9 complete.
    int close_at = -1;
    // Counts the passes that reached pass_end, not those that only began.
    int passes = 0;
    std::int32_t frame_count_at_end[64] = {};
    std::int32_t state_at_end[64] = {};
};
LoopScript g_script;

// Each test fills in g_script after SetUp and then calls GameMain; the two hooks act on the script
// at the start of a pass and record the globals at its end, and the test reads the records once
// GameMain has returned.
class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("quorvel-loop-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The folder name depends only on the process id, so a second SetUp without a TearDown
        // finds the same folder, and an old log would mix with the new one.
        std::filesystem::remove(dir_ / "Log.txt");
        PlatformOptions options;
        options.headless = true;
        options.no_render = true;
        options.game_dir = dir_.string();
        ConfigurePlatform(options);
        g_script = LoopScript{};
        // func_state and frame_count are globals that keep the values of the previous run, so both
        // go back to their start here.
        func_state = STATE_STARTUP;
        frame_count = 0;
        LoopHooks hooks;
        hooks.pass_begin = [](int pass) {
            if (pass == g_script.set_state_at) func_state = g_script.state;
            if (pass == g_script.close_at) RequestClose();
        };
        hooks.pass_end = [](int pass) {
            g_script.passes = pass + 1;
            // Keeps the writes inside the 64-entry arrays.
            if (pass < 64) {
                g_script.frame_count_at_end[pass] = frame_count;
                g_script.state_at_end[pass] = func_state;
            }
            // Turns false at pass 63, the last array index, which bounds a run whose script
            // neither closes nor quits.
            return pass < 63;
        };
        SetLoopHooks(hooks);
    }
    void TearDown() override {
        // The hooks outlive the fixture, so empty ones replace them before another test runs the
        // loop.
        SetLoopHooks(LoopHooks{});
        std::filesystem::remove_all(dir_);
    }
    std::string Log() const {
        std::ifstream in(dir_ / "Log.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(GameLoopTest, StartupLeadsToTheTitleOnTheFirstPass) {
    g_script.close_at = 10;
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(g_script.passes, 10);
    EXPECT_EQ(g_script.state_at_end[0], STATE_TITLE);
    EXPECT_EQ(g_script.frame_count_at_end[0], 1);
    EXPECT_EQ(g_script.frame_count_at_end[9], 10);
}

// Each pass waits first and then reads its keys (the pass_begin hook is where
// a script gives them): on the virtual clock, which starts at 0 with the
// platform, pass k begins at its slot, the sixtieths of the cycle begun by
// the first; a second run in the same process paces from its own start. When its work takes time
// the wait ends that much earlier, and its picture is still up by the slot: the keys are read only
// the work before the picture.
TEST_F(GameLoopTest, EachPassWaitsFirstAndReadsItsKeysTheWorkBeforeItsSlot) {
    struct Case {
        int work_ms;
        std::int32_t begun[64];
    };
    static Case c;
    for (const int work : {0, 4}) {
        c = Case{work, {}};
        LoopHooks hooks;
        hooks.pass_begin = [](int pass) {
            if (pass < 64) c.begun[pass] = NowMillis();
            if (pass >= 1) AdvanceVirtualClock(c.work_ms);  // the pass's work
        };
        hooks.pass_end = [](int pass) { return pass < 63; };
        SetLoopHooks(hooks);
        const std::int32_t start = 0;
        ASSERT_EQ(GameMain(), 0);
        EXPECT_EQ(c.begun[0], start);
        // Pass 1 could not know its work yet: it began at its slot, and was late.
        EXPECT_EQ(c.begun[1], start + 16);
        for (int k = 2; k < 60; ++k) {
            EXPECT_EQ(c.begun[k], start + static_cast<int>(k * 16.666666666666668) - work)
                << "work " << work << " ms, pass " << k;
        }
    }
}

TEST_F(GameLoopTest, PendingCloseEndsBeforeAnythingLoads) {
    g_script.close_at = 0;
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(g_script.passes, 0);
    // Still the value from SetUp: the startup scene, which would have moved on to the title, did
    // not run.
    EXPECT_EQ(func_state, STATE_STARTUP);
}

// An unknown scene is named in the log (once a start: the log says a
// problem once, however many frames it lasts) and the loop still closes.
TEST_F(GameLoopTest, UnknownStateIsLoggedAndStillCloses) {
    // Passes 3 to 6 run in the unknown state, four frames in all, yet the log holds a single line.
    g_script.set_state_at = 3;
    g_script.state = 42;
    g_script.close_at = 7;
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(g_script.passes, 7);
    EXPECT_EQ(WithoutLogStamps(Log()), "不明なfunc_state\n");
    // 42 is below the pause value, so the animation clock still runs.
    EXPECT_EQ(g_script.frame_count_at_end[6], 7);
}

TEST_F(GameLoopTest, QuitEndsTheLoopInTheSamePassWithoutCounting) {
    g_script.set_state_at = 5;
    g_script.state = STATE_QUIT;
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(g_script.passes, 6);
    EXPECT_EQ(g_script.frame_count_at_end[5], 5);  // the quit pass does not count
}

TEST_F(GameLoopTest, FrozenScenesStopTheAnimationClock) {
    struct Case {
        std::int32_t state;
        bool counts;
    } cases[] = {{STATE_PAUSE, false}, {STATE_GAME_OVER, false}, {STATE_TITLE, true}};
    for (const Case& c : cases) {
        // Every case needs a fresh script, state and frame count, so the fixture is set up again
        // by hand.
        SetUp();
        g_script.set_state_at = 2;
        g_script.state = c.state;
        g_script.close_at = 6;
        EXPECT_EQ(GameMain(), 0);
        // The state is set as pass 2 begins, so the difference covers passes 3, 4 and 5: three
        // counts when the clock runs, none when it is frozen.
        EXPECT_EQ(g_script.frame_count_at_end[5] - g_script.frame_count_at_end[2], c.counts ? 3 : 0)
            << c.state;
    }
}

// The scene work alone, on a running platform.
using SceneTest = TestWorld;

TEST_F(SceneTest, NewGameGoesToPlayAndPlayCountsTheStage) {
    func_state = STATE_NEW_GAME;
    RunScene();
    EXPECT_EQ(func_state, STATE_PLAY);
    stage_count = 1;
    boss.active = 0;
    RunScene();
    EXPECT_EQ(stage_count, 2);
}

TEST_F(SceneTest, DialogueStartsAtNineAndTheFrameStillCounts) {
    func_state = STATE_PLAY;
    boss.active = 0;
    // The first frame runs at 8 and leaves 9 without changing scene; the second runs at 9,
    // switches to the story and still counts to 10.
    stage_count = 8;
    RunScene();
    EXPECT_EQ(func_state, STATE_PLAY);
    RunScene();
    EXPECT_EQ(func_state, STATE_STORY);
    EXPECT_EQ(stage_count, 10);
    func_state = STATE_PLAY;
}

TEST_F(SceneTest, StageClockStandsStillWhileTheBossIsPresent) {
    func_state = STATE_PLAY;
    stage_count = 1200;
    boss.active = 1;
    // With the boss inactive, five frames would bring the clock to 1205.
    for (int i = 0; i < 5; ++i) RunPlayFrame();
    EXPECT_EQ(stage_count, 1200);
    boss.active = 0;
}

}  // namespace
