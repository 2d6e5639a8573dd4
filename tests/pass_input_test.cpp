// The one door into a game: a game takes only the pass's input (its buttons
// and the pause a lost focus causes). A game paused by a lost window focus is
// recorded with that pause and replays; watching it back while random keys,
// pad buttons and focus losses arrive on every pass leaves every checkpoint
// as recorded, because none of that reaches the replay's game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "autoplay.h"
#include "core/game_state.h"
#include "headless_platform.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "main/game_loop.h"
#include "platform/platform_control.h"
#include "platform/user_files.h"
#include "replay/replay.h"
#include "replay/replay_file.h"
#include "replay/replay_viewer.h"

namespace {

namespace fs = std::filesystem;

// The recorded game: the built-in player plays; the focus goes away for 20
// passes in play and the pause it causes is left with CONTINUE; the pause
// menu's TITLE ends the game.
constexpr int kFocusOut = 400;
constexpr int kFocusBack = 420;
constexpr int kContinue = 440;
constexpr int kPauseAgain = 900;
constexpr int kTitleChosen = 945;
constexpr int kMaxPasses = 20000;

struct Sitting {
    fs::path record;
    Autoplay player;
    std::mt19937 random{20270103};
    std::uint8_t held[256] = {};  // the watcher's keys of these passes
    int pad = 0;
    bool watching = false;
    bool x_was_down = false;
    bool focused = true;
    int live_focus_losses_in_play = 0;  // while watching, with the replay's game in play
    int viewer_pauses = 0;
    bool was_paused = false;
    bool done = false;
};
Sitting* g_sitting = nullptr;

void RecordedGameKeys(int pass, std::uint8_t keys[256]) {
    Sitting& s = *g_sitting;
    s.player.Keys(pass, keys);
    if (pass == kFocusOut) SetScriptedFocus(false);
    if (pass == kFocusBack) SetScriptedFocus(true);
    if (pass == kContinue) keys[KEY_Z] = 1;
    if (pass >= kPauseAgain) std::memset(keys, 0, 256);
    if (pass == kPauseAgain) keys[KEY_ESCAPE] = 1;
    if (pass == kPauseAgain + 30 || pass == kPauseAgain + 35) keys[KEY_DOWN] = 1;
    if (pass == kTitleChosen) keys[KEY_Z] = 1;
}

// Everything but the viewer's stop (Escape, the pad's pause) and the window
// keys, at random, a new handful held every few passes; a jump back (Down)
// now and then, rarely enough for the replay to reach its end. The bomb
// button pauses the viewer at random and, once it is paused, is pressed
// until it goes on again.
void WatcherKeys(int pass, std::uint8_t keys[256], int* pad) {
    Sitting& s = *g_sitting;
    std::uniform_int_distribution<int> key(0, 255);
    std::uniform_int_distribution<int> per_mille(0, 999);
    if (pass % 8 == 0) {
        std::memset(s.held, 0, sizeof s.held);
        for (int i = 0; i < 6; ++i) {
            const int code = key(s.random);
            if (code == KEY_ESCAPE || code == KEY_F11 || code == KEY_LALT || code == KEY_RALT ||
                code == KEY_X || code == KEY_DOWN) {
                continue;
            }
            s.held[code] = 1;
        }
        s.pad = static_cast<int>(s.random()) & 0xffff & ~(1 << button_map.pause) &
                ~(1 << button_map.bomb) & ~(1 << button_map.down);
    }
    std::memcpy(keys, s.held, sizeof s.held);
    *pad = s.pad;
    if (per_mille(s.random) < 2) keys[KEY_DOWN] = 1;
    const bool paused = ReplayViewerPaused();
    if (paused && !s.was_paused) ++s.viewer_pauses;
    s.was_paused = paused;
    const bool x = paused ? !s.x_was_down : per_mille(s.random) < 5;
    keys[KEY_X] = x ? 1 : 0;
    s.x_was_down = x;
    if (per_mille(s.random) < 30) {
        s.focused = !s.focused;
        if (!s.focused && func_state == STATE_PLAY) ++s.live_focus_losses_in_play;
        SetScriptedFocus(s.focused);
    }
}

void StartWatching() {
    Sitting& s = *g_sitting;
    FlushUserFileWrites();
    std::ifstream in(s.record, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Replay replay;
    std::string error;
    ASSERT_TRUE(DecodeReplay(bytes.str().data(), bytes.str().size(), &replay, &error)) << error;
    StartReplay(replay);
    s.watching = true;
}

class PassInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path build = QUORVEL_BUILD_DIR;
        if (!fs::exists(build / Asset(ASSET_SCENERY_MIST).path)) {
            GTEST_SKIP() << "assets not generated in " << build;
        }
        dir_ = FreshTestFolder("door");
        ConfigureHeadlessGame(build, dir_);
        sitting_.record = dir_ / "game.qrp";
        g_sitting = &sitting_;
        ReplaySaving saving;
        saving.record_path = sitting_.record.string();
        ConfigureReplaySaving(saving);
        LoopHooks hooks;
        hooks.pass_begin = [](int pass) {
            Sitting& s = *g_sitting;
            std::uint8_t keys[256] = {};
            int pad = 0;
            if (!s.watching) {
                RecordedGameKeys(pass, keys);
                if (pass > kTitleChosen + 10 && func_state == STATE_TITLE) StartWatching();
            } else {
                WatcherKeys(pass, keys, &pad);
            }
            SetScriptedKeys(keys);
            SetScriptedPad(pad);
        };
        hooks.pass_end = [](int pass) {
            Sitting& s = *g_sitting;
            if (s.watching && !ReplayPlaying()) s.done = true;
            return !s.done && pass < kMaxPasses;
        };
        SetLoopHooks(hooks);
    }
    void TearDown() override {
        SetLoopHooks(LoopHooks{});
        SetScriptedFocus(true);
        ConfigureReplaySaving(ReplaySaving{});
        g_sitting = nullptr;
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    Sitting sitting_;
    fs::path dir_;
};

TEST_F(PassInputTest, AReplayPlaysItsOwnInputWhateverTheWatcherAndTheFocusDo) {
    ASSERT_EQ(GameMain(), 0);
    ASSERT_TRUE(sitting_.watching) << "the recorded game never returned to the title";
    ASSERT_TRUE(sitting_.done) << "the replay was still playing after " << kMaxPasses << " passes";

    // The recorded game paused for the focus, and the file says so.
    std::ifstream in(sitting_.record, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Replay replay;
    std::string error;
    ASSERT_TRUE(DecodeReplay(bytes.str().data(), bytes.str().size(), &replay, &error)) << error;
    int focus_pauses = 0;
    for (const ReplayRun& run : replay.runs) focus_pauses += (run.buttons & kReplayEventMask) != 0;
    EXPECT_EQ(focus_pauses, 1);
    EXPECT_GT(replay.header.passes, static_cast<std::uint32_t>(kTitleChosen - 20));

    // The watcher's focus went away while the replay's game was in play, and
    // the viewer paused and went on, many times over.
    EXPECT_GT(sitting_.live_focus_losses_in_play, 3);
    EXPECT_GT(sitting_.viewer_pauses, 3);

    const ReplayVerdict& v = LastReplayVerdict();
    EXPECT_TRUE(v.finished);
    EXPECT_FALSE(v.desync) << "out of step from checkpoint " << v.first_bad << " (pass "
                           << v.bad_pass << ")";
    EXPECT_EQ(v.checked, v.total);
    EXPECT_EQ(v.total, static_cast<int>(replay.checkpoints.size()));
}

}  // namespace
