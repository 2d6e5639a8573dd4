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

namespace {

namespace fs = std::filesystem;

constexpr int kStartPress = 5;        // Z on the title: item 0, new game
constexpr int kFirstLinePress = 24;   // Z once each dialogue line is shown in full
constexpr int kSecondLinePress = 30;
constexpr int kPlayFrom = 40;
constexpr int kPasses = 1100;         // the stage clock reaches the boss's entry at 1000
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

// The number after "key": in a trace line, searching from `anchor` on.
double Number(const std::string& line, const std::string& key, const std::string& anchor = "") {
    const std::size_t from = anchor.empty() ? 0 : line.find(anchor);
    if (from == std::string::npos) return -1e9;
    const std::size_t at = line.find("\"" + key + "\":", from);
    if (at == std::string::npos) return -1e9;
    return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

bool RequestsSound(const std::string& line, int se) {
    const std::size_t open = line.find("\"se\":[");
    const std::size_t close = line.find(']', open);
    std::string list = "," + line.substr(open + 6, close - open - 6) + ",";
    return list.find("," + std::to_string(se) + ",") != std::string::npos;
}

// The line without its timing, which differs from run to run.
std::string WithoutWork(const std::string& line) {
    const std::size_t at = line.find(",\"work_us\":");
    return at == std::string::npos ? line : line.substr(0, at);
}

class SceneStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorvel-stage-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The generated assets and the stage's own schedule, a short dialogue of ours.
        fs::create_directory_symlink(fs::path(QUORVEL_BUILD_DIR) / "item", dir_ / "item");
        std::ofstream(dir_ / "story(0).csv", std::ios::binary) << kStory;
        std::ofstream(dir_ / "keys.txt") << InputScript();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the driver once; the trace lines, or nothing if it failed.
    std::vector<std::string> Run(const std::string& name) {
        const fs::path trace = dir_ / (name + ".jsonl");
        const std::string command =
            std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + QUORVEL_BUILD_DIR +
            "/quorvel-sim' --no-render --seed " + kSeed + " --frames " + std::to_string(kPasses) +
            " --input '" + (dir_ / "keys.txt").string() + "' --trace '" + trace.string() +
            "' --dir '" + dir_.string() + "' > '" + (dir_ / (name + ".txt")).string() + "' 2>&1";
        std::vector<std::string> lines;
        if (std::system(command.c_str()) != 0) return lines;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
};

TEST_F(SceneStageTest, FirstThousandFramesOfTheStageAreBusyAndRepeatable) {
    const std::vector<std::string> trace = Run("first");
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(kPasses));

    constexpr int kEnemyDown = 1;  // SE_ENEMY_DOWN
    constexpr int kEnemyShot = 0;  // SE_ENEMY_SHOT
    int playing = 0, max_enemies = 0, max_bullets = 0, max_groups = 0, max_items = 0;
    int defeats = 0, volleys = 0, last_stage = 0, grazes = 0, score = 0;
    bool groups_freed_again = false;
    int previous_groups = 0;
    for (const std::string& line : trace) {
        if (static_cast<int>(Number(line, "func_state")) != 100) continue;
        ++playing;
        last_stage = static_cast<int>(Number(line, "stage_count"));
        const int enemies = static_cast<int>(Number(line, "enemies", "\"counts\":"));
        const int groups = static_cast<int>(Number(line, "bullet_groups", "\"counts\":"));
        max_enemies = std::max(max_enemies, enemies);
        max_bullets = std::max(max_bullets, static_cast<int>(Number(line, "bullets", "\"counts\":")));
        max_items = std::max(max_items, static_cast<int>(Number(line, "items", "\"counts\":")));
        max_groups = std::max(max_groups, groups);
        if (previous_groups > 0 && groups == 0) groups_freed_again = true;
        previous_groups = groups;
        // A continue after a game over starts these again from 0.
        grazes = std::max(grazes, static_cast<int>(Number(line, "graze", "\"player\":")));
        score = std::max(score, static_cast<int>(Number(line, "score", "\"player\":")));
        defeats += RequestsSound(line, kEnemyDown);
        volleys += RequestsSound(line, kEnemyShot);
        // Never more live enemies than the pool holds.
        ASSERT_LE(enemies, 30);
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
    const std::vector<std::string> again = Run("second");
    ASSERT_EQ(again.size(), trace.size());
    for (std::size_t i = 0; i < trace.size(); ++i) {
        ASSERT_EQ(WithoutWork(again[i]), WithoutWork(trace[i])) << "first difference at pass " << i;
    }
}

}  // namespace
