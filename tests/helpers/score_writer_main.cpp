// quorvel-score-writer DATA BARRIER BASE COUNT: a copy of the game's score
// keeping, for the test of two copies on one data folder. It reads the
// scores in DATA as the game does at start-up, says it is ready in the
// folder BARRIER and waits there until a second copy is ready too, then ends
// COUNT games that score BASE, BASE + 1, ..., each written before the next.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/user_files.h"
#include "player/player.h"
#include "profile/high_scores.h"

namespace {

constexpr int kCopies = 2;
constexpr int kWaitLimitMs = 30000;

int ReadyCopies(const std::filesystem::path& barrier) {
    int ready = 0;
    for (const auto& entry : std::filesystem::directory_iterator(barrier)) {
        if (entry.path().filename().string().rfind("ready.", 0) == 0) ++ready;
    }
    return ready;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    const std::string data = argv[1];
    const std::filesystem::path barrier = argv[2];
    const long long base = std::atoll(argv[3]);
    const int count = std::atoi(argv[4]);
    const std::filesystem::path own = barrier / ("copy." + std::string(argv[3]));
    std::filesystem::create_directories(own);

    PlatformOptions options;
    options.headless = true;
    options.seed = 1;
    options.game_dir = own.string();  // its own Log.txt
    options.config_dir = (own / "config").string();
    options.data_dir = data;
    options.state_dir = own.string();
    ConfigurePlatform(options);
    if (InitPlatform() != 0) return 1;
    LoadHighScores();

    std::ofstream(barrier / ("ready." + std::string(argv[3]))) << "ready\n";
    int waited = 0;
    while (ReadyCopies(barrier) < kCopies) {
        if (++waited > kWaitLimitMs) return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < count; ++i) {
        BeginScoredRun(true);
        player.score = base + i;
        func_state = STATE_GAME_OVER;
        EndScoredRun(false);
        FlushUserFileWrites();
    }
    const int given_up = UserFileWritesGivenUp();
    EndPlatform();
    return given_up == 0 ? 0 : 4;
}
