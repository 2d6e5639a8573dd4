// Where finished games go in the replay folder: last.qrp always, best.qrp
// when the score beats the one on disk, the kept slots in order, each
// decided by the writer thread as it writes, so that what another copy of
// the game wrote since start-up is never written over. The end of a game
// reads no file on the game's own thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_start.h"
#include "headless_platform.h"
#include "main/game_loop.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "player/player.h"
#include "player_files_fixture.h"
#include "replay/replay.h"
#include "replay/replay_file.h"
#include "replay/replay_slots.h"

namespace {

// One game of a scripted run: started on its pass, given its score, kept or
// not, and left for the title.
struct ScriptedGame {
    int score;
    bool keep;
};

constexpr int kFirstGamePass = 2;
constexpr int kPassesPerGame = 6;  // new game, play, score, keep, title

struct Script {
    std::vector<ScriptedGame> games;
    std::function<void()> other_copy;  // on the pass after start-up: another copy's writes
    std::uint64_t reads_after_startup = 0;
    std::uint64_t reads_at_end = 0;
};
Script g_script;

class ReplaySaving : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-replays-" + std::to_string(::getpid()) + "-" + TestFolderName());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data" / "replays");
        PlatformOptions options;
        options.headless = true;
        options.no_render = true;
        options.seed = 1;
        options.game_dir = dir_.string();
        options.data_dir = (dir_ / "data").string();
        options.config_dir = (dir_ / "config").string();
        ConfigurePlatform(options);
        ::ReplaySaving saving;
        saving.user_folder = true;
        ConfigureReplaySaving(saving);
        practice_start = PRACTICE_NONE;
        LoopHooks hooks;
        hooks.pass_begin = [](int pass) {
            if (pass == 1 && g_script.other_copy) g_script.other_copy();
            const int at = pass - kFirstGamePass;
            if (at < 0) return;
            const int game = at / kPassesPerGame;
            if (game >= static_cast<int>(g_script.games.size())) return;
            switch (at % kPassesPerGame) {
                case 0:
                    func_state = STATE_NEW_GAME;
                    break;
                case 2:
                    player.score = g_script.games[game].score;
                    break;
                case 3:
                    if (g_script.games[game].keep) {
                        EXPECT_TRUE(KeepCurrentRecording());
                    }
                    break;
                case 4:
                    func_state = STATE_TITLE;  // the recording ends with this pass
                    break;
            }
        };
        hooks.pass_end = [](int pass) {
            if (pass == 0) g_script.reads_after_startup = UserFileReadCount();
            g_script.reads_at_end = UserFileReadCount();
            return pass < kFirstGamePass + kPassesPerGame * static_cast<int>(g_script.games.size());
        };
        SetLoopHooks(hooks);
    }
    void TearDown() override {
        SetLoopHooks(LoopHooks{});
        ConfigureReplaySaving(::ReplaySaving{});
        ConfigurePlatform(PlatformOptions{});
        func_state = STATE_STARTUP;
        practice_start = PRACTICE_NONE;
        std::filesystem::remove_all(dir_);
    }
    // One start of the game playing `games`; every file is written when it returns.
    void Run(const std::vector<ScriptedGame>& games, std::function<void()> other_copy = nullptr) {
        g_script = Script{games, std::move(other_copy)};
        func_state = STATE_STARTUP;
        ASSERT_EQ(GameMain(), 0);
        EXPECT_EQ(g_script.reads_at_end, g_script.reads_after_startup)
            << "a pass after start-up read a file";
    }
    std::filesystem::path Slot(const std::string& name) const {
        return dir_ / "data" / "replays" / name;
    }
    // The score of a slot's replay, or -1 when the slot has no file.
    int ScoreIn(const std::string& name) const {
        std::ifstream in(Slot(name), std::ios::binary);
        if (!in) return -1;
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        Replay replay;
        std::string error;
        EXPECT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &replay, &error)) << name << error;
        return replay.header.score;
    }
    std::string Text(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string LogText() const { return WithoutLogStamps(Text(dir_ / "Log.txt")); }
    std::filesystem::path dir_;
};

TEST_F(ReplaySaving, BestFollowsTheHighestScoreAcrossStartsAndKeptGamesFillSlotsInOrder) {
    Run({{500, true}, {300, true}, {900, false}});
    EXPECT_EQ(ScoreIn("last.qrp"), 900);
    EXPECT_EQ(ScoreIn("best.qrp"), 900);
    EXPECT_EQ(ScoreIn("save01.qrp"), 500);
    EXPECT_EQ(ScoreIn("save02.qrp"), 300);
    EXPECT_EQ(ScoreIn("save03.qrp"), -1);

    // The next start knows best.qrp's score and the taken slots from the folder;
    // an equal score is no new best.
    Run({{700, true}, {900, false}, {950, true}});
    EXPECT_EQ(ScoreIn("last.qrp"), 950);
    EXPECT_EQ(ScoreIn("best.qrp"), 950);
    EXPECT_EQ(ScoreIn("save01.qrp"), 500);
    EXPECT_EQ(ScoreIn("save03.qrp"), 700);
    EXPECT_EQ(ScoreIn("save04.qrp"), 950);
    EXPECT_EQ(LogText().find("could not"), std::string::npos) << LogText();
}

// A best.qrp that cannot be used is set aside once, at start-up; the first
// game then becomes the best, and a lower one after it does not.
TEST_F(ReplaySaving, ADamagedBestIsSetAsideOnceAndTheNextGameIsBest) {
    std::ofstream(Slot("best.qrp"), std::ios::binary) << "not a replay at all";
    Run({{100, false}, {50, false}});
    EXPECT_EQ(Text(Slot("best.qrp.bad")), "not a replay at all");
    EXPECT_EQ(ScoreIn("best.qrp"), 100);
    EXPECT_EQ(ScoreIn("last.qrp"), 50);
    EXPECT_EQ(CountOf(LogText(), "best.qrp:"), 1) << LogText();
}

// Slots taken by anything bearing their name are skipped; with all ten
// taken the game is not kept, and the log says so. A practice game is never
// the best.
TEST_F(ReplaySaving, TakenSlotsAreSkippedAndAFullSetKeepsNothing) {
    std::ofstream(Slot("save01.qrp")) << "the player's own file";
    std::filesystem::create_directories(Slot("save02.qrp"));
    Run({{10, true}});
    EXPECT_EQ(Text(Slot("save01.qrp")), "the player's own file");
    EXPECT_EQ(ScoreIn("save03.qrp"), 10);

    for (int n = 4; n <= 10; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "save%02d.qrp", n);
        std::ofstream(Slot(name)) << "taken";
    }
    std::filesystem::remove(dir_ / "Log.txt");
    Run({{20, true}});
    EXPECT_EQ(ScoreIn("last.qrp"), 20);
    EXPECT_EQ(ScoreIn("best.qrp"), 20);
    EXPECT_NE(LogText().find("all 10 kept replay slots are taken: the game was not kept"),
              std::string::npos)
        << LogText();

    func_state = STATE_STARTUP;
    // The practice start is given at the title, as the menu does it.
    SetLoopHooks(LoopHooks{[](int pass) {
                               if (pass == 1) practice_start = GAME_START_STAGE;
                               if (pass == 2) func_state = STATE_NEW_GAME;
                               if (pass == 4) player.score = 999;
                               if (pass == 6) func_state = STATE_TITLE;
                           },
                           nullptr, [](int pass) { return pass < 8; }});
    ASSERT_EQ(GameMain(), 0);
    EXPECT_EQ(ScoreIn("last.qrp"), 999);
    EXPECT_EQ(ScoreIn("best.qrp"), 20) << "a practice game never sets the best";
}

// Another copy of the game on the same folder writes after this copy has
// started and before its game of 500 points ends: best.qrp and the kept slot
// are decided from the folder as it is then, and nothing the other copy
// wrote is written over.
TEST_F(ReplaySaving, WhatAnotherCopyWroteSinceStartUpIsNeverWrittenOver) {
    Run({{300, false}});
    const std::string worse = Text(Slot("last.qrp"));
    Run({{900, false}});
    const std::string better = Text(Slot("last.qrp"));
    std::vector<std::pair<std::string, std::string>> every_slot;
    for (int slot = REPLAY_SLOT_KEPT_FIRST; slot < REPLAY_SLOTS; ++slot) {
        every_slot.emplace_back(ReplaySlotName(slot), worse);
    }
    const struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> theirs;  // file, bytes
        int best;             // best.qrp's score after this copy's game
        const char* kept_in;  // where this copy's kept game went, or null
        const char* log;      // a line the log must hold
    } cases[] = {
        {"a better best",
         {{"best.qrp", better}},
         900,
         "save01.qrp",
         "kept replay written to save01.qrp"},
        {"a worse best",
         {{"best.qrp", worse}},
         500,
         "save01.qrp",
         "a new best replay of 500 points written to best.qrp"},
        {"a damaged best", {{"best.qrp", "not a replay"}}, 500, "save01.qrp", "best.qrp.bad"},
        {"the first free slot",
         {{"save01.qrp", worse}, {"save03.qrp", better}},
         500,
         "save02.qrp",
         "kept replay written to save02.qrp"},
        {"every slot", every_slot, 500, nullptr,
         "all 10 kept replay slots are taken: the game was not kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Slot(""));
        std::filesystem::create_directories(Slot(""));
        std::filesystem::remove(dir_ / "Log.txt");
        Run({{500, true}}, [&c, this] {
            for (const auto& [name, bytes] : c.theirs) {
                std::ofstream(Slot(name), std::ios::binary) << bytes;
            }
        });
        EXPECT_EQ(ScoreIn("best.qrp"), c.best);
        for (const auto& [name, bytes] : c.theirs) {
            if (bytes == "not a replay") {
                EXPECT_EQ(Text(Slot(name + ".bad")), bytes) << "set aside";
            } else if (name != "best.qrp" || c.best != 500) {
                EXPECT_TRUE(Text(Slot(name)) == bytes) << name << " was written over";
            }
        }
        if (c.kept_in) {
            EXPECT_EQ(ScoreIn(c.kept_in), 500);
        }
        for (int slot = REPLAY_SLOT_KEPT_FIRST; slot < REPLAY_SLOTS; ++slot) {
            EXPECT_EQ(ReplaySlotTaken(slot), std::filesystem::exists(Slot(ReplaySlotName(slot))))
                << "the slot table missed what the writer found or wrote: " << ReplaySlotName(slot);
        }
        EXPECT_NE(LogText().find(c.log), std::string::npos) << LogText();
    }
}

}  // namespace
