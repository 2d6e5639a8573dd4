// The stage's first part through quorvel-sim: the real schedule, a fixed seed
// and a fixed script of held keys. The trace must show enemies, their bullets,
// grazes, items and defeats, and a second run must give the same trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "enemy/enemies.h"
#include "main/game_loop.h"
#include "run_program.h"
#include "trace_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartPress = 5;       // Z on the title: item 0, new game
constexpr int kFirstLinePress = 24;  // Z once each dialogue line is shown in full
constexpr int kSecondLinePress = 30;
constexpr int kPlayFrom = 40;
constexpr int kPasses = 1100;  // the stage clock reaches the boss's entry at 1000
constexpr const char* kSeed = "7";

constexpr const char* kStory = "/ test dialogue\r\n0,Kaede,0,abcd\r\n0,Nagi,0,efgh\r\n";

std::string InputScript() {
    std::ostringstream s;
    s << kStartPress << ' ' << kStartPress << " Z\n"
      << kFirstLinePress << ' ' << kFirstLinePress << " Z\n"
      << kSecondLinePress << ' ' << kSecondLinePress << " Z\n";
    // Shot held, let go for one pass in every 30 so that a game over's menu
    // sees a fresh press and continues.
    for (int from = kPlayFrom; from < kPasses; from += 30) {
        s << from << ' ' << std::min(from + 28, kPasses) << " Z\n";
    }
    // Sweep to and fro across the lower field without stopping, slowing down
    // on every fourth sweep to pull items in.
    s << kPlayFrom << ' ' << kPlayFrom + 22 << " RIGHT\n";
    int sweep = 0;
    for (int from = kPlayFrom + 23; from < kPasses; from += 46, ++sweep) {
        s << from << ' ' << std::min(from + 45, kPasses) << (sweep % 2 == 0 ? " LEFT" : " RIGHT")
          << (sweep % 4 == 3 ? " LSHIFT\n" : "\n");
    }
    return s.str();
}

class SceneStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The generated assets and the stage's own schedule, a short dialogue of ours.
        folder_.Write("story(0).csv", kStory);
        folder_.Write("keys.txt", InputScript());
    }

    // Runs the driver once; its trace, or nothing if it failed.
    Trace Run(const std::string& name) {
        const ProgramResult r =
            RunProgram(SimCommand() + " --no-render --seed " + kSeed + " --frames " +
                       std::to_string(kPasses) + " --input " + folder_.Arg("keys.txt") +
                       " --trace " + folder_.Arg(name + ".jsonl") + " --dir " + folder_.Arg());
        EXPECT_EQ(r.exit_code, 0) << r.out;
        if (r.exit_code != 0) return {};
        return ReadTraceFile((folder_.Path() / (name + ".jsonl")).string());
    }

    SimGameFolder folder_{"stage"};
};

TEST_F(SceneStageTest, FirstThousandFramesOfTheStageAreBusyAndRepeatable) {
    const Trace trace = Run("first");
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(kPasses));

    int playing = 0, max_enemies = 0, max_bullets = 0, max_groups = 0, max_items = 0;
    int defeats = 0, volleys = 0, last_stage = 0, grazes = 0, score = 0;
    bool groups_freed_again = false;
    int previous_groups = 0;
    for (const TraceRecord& pass : trace) {
        if (pass.Int("func_state") != STATE_PLAY) continue;
        ++playing;
        last_stage = static_cast<int>(pass.Int("stage_count"));
        const int enemies = static_cast<int>(pass.Int("counts.enemies"));
        const int groups = static_cast<int>(pass.Int("counts.bullet_groups"));
        max_enemies = std::max(max_enemies, enemies);
        max_bullets = std::max(max_bullets, static_cast<int>(pass.Int("counts.bullets")));
        max_items = std::max(max_items, static_cast<int>(pass.Int("counts.items")));
        max_groups = std::max(max_groups, groups);
        if (previous_groups > 0 && groups == 0) groups_freed_again = true;
        previous_groups = groups;
        // A continue after a game over starts these again from 0.
        grazes = std::max(grazes, static_cast<int>(pass.Int("player.graze")));
        score = std::max(score, static_cast<int>(pass.Int("player.score")));
        defeats += pass.ListHas("se", SE_ENEMY_DOWN);
        volleys += pass.ListHas("se", SE_ENEMY_SHOT);
        // Never more live enemies than the pool holds.
        ASSERT_LE(enemies, ENEMY_MAX);
    }
    EXPECT_GE(playing, 999);
    EXPECT_GE(last_stage, 999);
    EXPECT_GE(max_enemies, 3);
    EXPECT_GE(max_groups, 3);
    EXPECT_GE(max_bullets, 20);
    EXPECT_GE(volleys, 20);
    EXPECT_GT(grazes, 0);
    EXPECT_GE(max_items, 3);
    EXPECT_GE(defeats, 1);
    EXPECT_GT(score, 0);
    EXPECT_TRUE(groups_freed_again);

    // Same seed, same keys: the same game, pass for pass.
    const Trace again = Run("second");
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(FirstDifference(trace, again), "");
}

}  // namespace
