#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "main/game_loop.h"
#include "run_program.h"
#include "trace_reader.h"

namespace {

// Runs the full autoplay game and reads its trace.
// The file name carries the process id: other builds may run this test at once.
Trace RunAutoplay(const std::string& name) {
    const std::string trace_file =
        ::testing::TempDir() + "quorvel-" + name + "-" + std::to_string(::getpid()) + ".jsonl";
    std::remove(trace_file.c_str());
    const ProgramResult r =
        RunProgram(SimCommand() + " --autoplay --seed 1 --no-render --trace " + trace_file);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    Trace trace = ReadTraceFile(trace_file);
    std::remove(trace_file.c_str());
    return trace;
}

TEST(SceneFullGame, AutoplayRunsFromStartUpThroughBothBossesAndTheResultsBackToTheTitle) {
    const Trace passes = RunAutoplay("full-game");
    ASSERT_GT(passes.size(), 1000u);

    // The dialogue begins on the playing frame whose stage count is 9.
    size_t story = 0;
    while (story < passes.size() && passes[story].Int("func_state") != STATE_STORY) ++story;
    ASSERT_LT(story, passes.size());
    EXPECT_EQ(passes[story - 1].Int("func_state"), STATE_PLAY);
    EXPECT_EQ(passes[story - 1].Int("stage_count"), 9);
    EXPECT_EQ(passes[story].Int("stage_count"), 10)
        << "that frame still completes as a playing frame";

    // Both appearances enter from above at their stage frames, and the clock waits for them.
    std::vector<size_t> entries;
    for (size_t i = 1; i < passes.size(); ++i) {
        if (passes[i].Int("boss.active") == 1 && passes[i - 1].Int("boss.active") == 0)
            entries.push_back(i);
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(passes[entries[0]].Int("stage_count"), 1000);
    EXPECT_EQ(passes[entries[0]].Int("boss.phase"), 0);
    EXPECT_EQ(passes[entries[1]].Int("stage_count"), 3000);
    EXPECT_EQ(passes[entries[1]].Int("boss.phase"), 2);
    for (size_t e : entries) EXPECT_EQ(passes[e].Double("boss.y"), -30.0);

    // Every phase fires; the last one also has its lasers.
    std::vector<int> most_bullets(6, 0);
    int most_lasers = 0;
    for (const TraceRecord& p : passes) {
        const int phase = static_cast<int>(p.Int("boss.phase"));
        if (p.Int("boss.active") != 1 || phase < 0 || phase > 5) continue;
        const int bullets = static_cast<int>(p.Int("counts.boss_bullets"));
        const int lasers = static_cast<int>(p.Int("counts.lasers"));
        most_bullets[phase] = std::max(most_bullets[phase], bullets);
        if (phase == 5)
            most_lasers = std::max(most_lasers, lasers);
        else
            EXPECT_EQ(lasers, 0);
    }
    for (int phase = 0; phase < 6; ++phase) EXPECT_GT(most_bullets[phase], 0) << phase;
    EXPECT_GE(most_lasers, 8);

    // The clear, then the results screen hands back to the title.
    size_t clear = entries[1];
    while (clear < passes.size() && passes[clear].Int("func_state") != STATE_CLEAR) ++clear;
    ASSERT_LT(clear, passes.size());
    EXPECT_EQ(passes[clear].Int("boss.active"), 0);
    EXPECT_EQ(passes[clear].Int("boss.phase"), 5);
    size_t title = clear;
    while (title < passes.size() && passes[title].Int("func_state") == STATE_CLEAR) ++title;
    ASSERT_LT(title, passes.size());
    EXPECT_EQ(passes[title].Int("func_state"), STATE_TITLE);
    EXPECT_GT(title - clear, 125u) << "the results screen cannot be left before it opens";
}

TEST(SceneFullGame, SameSeedGivesTheSameGame) {
    const Trace first = RunAutoplay("a");
    const Trace second = RunAutoplay("b");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(FirstDifference(first, second), "");
}

}  // namespace
