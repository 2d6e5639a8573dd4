// Two copies of the game on one data folder, ending games at the same time:
// every result of both is kept, since each write merges under a lock with
// what the other has written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "run_program.h"

namespace {

std::set<long long> ScoresIn(const std::filesystem::path& file, std::string* text) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    *text = s.str();
    std::set<long long> scores;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') scores.insert(std::stoll(line));
    }
    return scores;
}

TEST(ScoresTwoCopies, BothCopiesResultsAreKept) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("quorvel-two-copies-" + std::to_string(::getpid()));
    const std::string helper = QUORVEL_SCORE_WRITER;
    // Five rounds, each two copies of five games on a fresh folder: both wait
    // for each other before their first game, then write as fast as they can.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const std::filesystem::path dir = root / std::to_string(round);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "barrier");
        const std::string data = "'" + (dir / "data").string() + "'";
        const std::string barrier = "'" + (dir / "barrier").string() + "'";
        const std::string copy = ProgramCommand(helper) + " " + data + " " + barrier;
        const ProgramResult run = RunProgram(copy + " 1000 5 & first=$!; " + copy +
                                             " 2000 5; second=$?; wait $first; "
                                             "exit $(( $? * 16 + second ))");
        ASSERT_EQ(run.exit_code, 0) << run.out;
        std::string text;
        const std::set<long long> kept = ScoresIn(dir / "data" / "scores", &text);
        const std::set<long long> expected = {1000, 1001, 1002, 1003, 1004,
                                              2000, 2001, 2002, 2003, 2004};
        EXPECT_EQ(kept, expected) << text;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "scores" || name == "scores.lock") << name << " left behind";
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
