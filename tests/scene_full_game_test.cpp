#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// One pass of the driver's trace, the fields this scene looks at.
struct Pass {
    int func_state = -1;
    int stage_count = -1;
    int boss_active = -1;
    double boss_y = 0;
    int boss_phase = -1;
    int boss_bullets = -1;
    int lasers = -1;
};

long Int(const std::string& line, const std::string& key, size_t from = 0) {
    const size_t at = line.find("\"" + key + "\":", from);
    if (at == std::string::npos) return -999999;
    return std::stol(line.substr(at + key.size() + 3));
}

double Real(const std::string& line, const std::string& key, size_t from) {
    const size_t at = line.find("\"" + key + "\":", from);
    if (at == std::string::npos) return -999999;
    return std::stod(line.substr(at + key.size() + 3));
}

// Runs the full autoplay game and returns the trace lines without timings.
std::vector<std::string> RunAutoplay(const std::string& trace_file) {
    std::remove(trace_file.c_str());
    const ProgramResult r =
        RunProgram(SimPath() + " --autoplay --seed 1 --no-render --trace " + trace_file);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    std::vector<std::string> lines;
    std::ifstream in(trace_file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line.substr(0, line.find(",\"work_us\":")));
    }
    std::remove(trace_file.c_str());
    return lines;
}

Pass Read(const std::string& line) {
    Pass p;
    p.func_state = static_cast<int>(Int(line, "func_state"));
    p.stage_count = static_cast<int>(Int(line, "stage_count"));
    const size_t boss = line.find("\"boss\":{");
    p.boss_active = static_cast<int>(Int(line, "active", boss));
    p.boss_phase = static_cast<int>(Int(line, "phase", boss));
    p.boss_y = Real(line, "y", boss);
    p.boss_bullets = static_cast<int>(Int(line, "boss_bullets"));
    p.lasers = static_cast<int>(Int(line, "lasers"));
    return p;
}

TEST(SceneFullGame, AutoplayRunsFromStartUpThroughBothBossesAndTheResultsBackToTheTitle) {
    const std::string trace = ::testing::TempDir() + "quorvel-full-game.jsonl";
    const std::vector<std::string> lines = RunAutoplay(trace);
    ASSERT_GT(lines.size(), 1000u);
    std::vector<Pass> passes;
    for (const std::string& line : lines) passes.push_back(Read(line));

    // The dialogue begins on the playing frame whose stage count is 9.
    size_t story = 0;
    while (story < passes.size() && passes[story].func_state != 103) ++story;
    ASSERT_LT(story, passes.size());
    EXPECT_EQ(passes[story - 1].func_state, 100);
    EXPECT_EQ(passes[story - 1].stage_count, 9);
    EXPECT_EQ(passes[story].stage_count, 10) << "that frame still completes as a playing frame";

    // Both appearances enter from above at their stage frames, and the clock waits for them.
    std::vector<size_t> entries;
    for (size_t i = 1; i < passes.size(); ++i) {
        if (passes[i].boss_active == 1 && passes[i - 1].boss_active == 0) entries.push_back(i);
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(passes[entries[0]].stage_count, 1000);
    EXPECT_EQ(passes[entries[0]].boss_phase, 0);
    EXPECT_EQ(passes[entries[1]].stage_count, 3000);
    EXPECT_EQ(passes[entries[1]].boss_phase, 2);
    for (size_t e : entries) EXPECT_EQ(passes[e].boss_y, -30.0);

    // Every phase fires; the last one also has its lasers.
    std::vector<int> most_bullets(6, 0);
    int most_lasers = 0;
    for (const Pass& p : passes) {
        if (p.boss_active != 1 || p.boss_phase < 0 || p.boss_phase > 5) continue;
        most_bullets[p.boss_phase] = std::max(most_bullets[p.boss_phase], p.boss_bullets);
        if (p.boss_phase == 5)
            most_lasers = std::max(most_lasers, p.lasers);
        else
            EXPECT_EQ(p.lasers, 0);
    }
    for (int phase = 0; phase < 6; ++phase) EXPECT_GT(most_bullets[phase], 0) << phase;
    EXPECT_GE(most_lasers, 8);

    // The clear, then the results screen hands back to the title.
    size_t clear = entries[1];
    while (clear < passes.size() && passes[clear].func_state != 104) ++clear;
    ASSERT_LT(clear, passes.size());
    EXPECT_EQ(passes[clear].boss_active, 0);
    EXPECT_EQ(passes[clear].boss_phase, 5);
    size_t title = clear;
    while (title < passes.size() && passes[title].func_state == 104) ++title;
    ASSERT_LT(title, passes.size());
    EXPECT_EQ(passes[title].func_state, 1);
    EXPECT_GT(title - clear, 125u) << "the results screen cannot be left before it opens";
}

TEST(SceneFullGame, SameSeedGivesTheSameGame) {
    const std::vector<std::string> first = RunAutoplay(::testing::TempDir() + "quorvel-a.jsonl");
    const std::vector<std::string> second = RunAutoplay(::testing::TempDir() + "quorvel-b.jsonl");
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "pass " << i;
}

}  // namespace
