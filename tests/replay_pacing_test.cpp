// A watched replay is paced by the pictures it shows, not by its passes: the
// loop waits before a pass only when the viewer says, before that pass reads
// its keys, that it will be shown (ReplayNextPassShown). At 4x four passes
// share a frame's slot, at 1/2x each pass is shown twice, and a jump plays
// its passes without a wait. Measured on the virtual clock, where only the
// waits move time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "autoplay.h"
#include "core/game_state.h"
#include "headless_platform.h"
#include "input/key_codes.h"
#include "main/game_loop.h"
#include "platform/platform_control.h"
#include "platform/user_files.h"
#include "replay/replay.h"
#include "replay/replay_file.h"
#include "replay/replay_viewer.h"

namespace {

namespace fs = std::filesystem;

// The recorded game: the built-in player plays to pass 700, then the pause
// menu's TITLE ends it (Escape, Down, Down, Z).
constexpr int kPause = 700;
constexpr int kTitle = kPause + 40;
// While watching, from the watch's first pass: the speed keys, and where the
// clock is read.
constexpr int kFaster = 30;   // Right twice: 1x to 2x to 4x
constexpr int kSlower = 300;  // Left three times: 4x to 2x to 1x to 1/2x
constexpr int kJump = 520;    // Up: ten seconds of play ahead, without pictures
constexpr int kPasses = 600;  // then the test ends

struct Watch {
    fs::path record;
    Autoplay player;
    int watch_from = -1;                // the loop pass the watch began on
    std::int32_t at[kPasses] = {};      // the clock as each watched pass began
    std::int64_t played[kPasses] = {};  // the replay's passes played by then
    bool shown_said[kPasses] = {};      // ReplayNextPassShown before the pass
};
Watch* g_watch = nullptr;

void RecordedKeys(int pass, std::uint8_t keys[256]) {
    g_watch->player.Keys(pass, keys);
    if (pass < kPause) return;
    std::memset(keys, 0, 256);
    if (pass == kPause) keys[KEY_ESCAPE] = 1;
    if (pass == kPause + 20 || pass == kPause + 25) keys[KEY_DOWN] = 1;
    if (pass == kTitle) keys[KEY_Z] = 1;
}

void WatcherKeys(int k, std::uint8_t keys[256]) {
    if (k == kFaster || k == kFaster + 4) keys[KEY_RIGHT] = 1;
    if (k == kSlower || k == kSlower + 4 || k == kSlower + 8) keys[KEY_LEFT] = 1;
    if (k == kJump) keys[KEY_UP] = 1;
}

bool StartWatching() {
    FlushUserFileWrites();
    std::ifstream in(g_watch->record, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Replay replay;
    std::string error;
    if (!DecodeReplay(bytes.str().data(), bytes.str().size(), &replay, &error)) return false;
    StartReplay(replay);
    return true;
}

class ReplayPacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path build = QUORVEL_BUILD_DIR;
        if (!fs::exists(build / Asset(ASSET_SCENERY_MIST).path)) {
            GTEST_SKIP() << "assets not generated in " << build;
        }
        dir_ = FreshTestFolder("replay-pacing");
        ConfigureHeadlessGame(build, dir_);
        watch_.record = dir_ / "game.qrp";
        g_watch = &watch_;
        ReplaySaving saving;
        saving.record_path = watch_.record.string();
        ConfigureReplaySaving(saving);
        LoopHooks hooks;
        hooks.pass_begin = [](int pass) {
            Watch& w = *g_watch;
            std::uint8_t keys[256] = {};
            if (w.watch_from < 0) {
                RecordedKeys(pass, keys);
                if (pass > kTitle + 10 && func_state == STATE_TITLE && StartWatching()) {
                    w.watch_from = pass + 1;
                }
            } else {
                const int k = pass - w.watch_from;
                if (k >= 0 && k < kPasses) {
                    w.at[k] = NowMillis();
                    w.played[k] = ReplayPassesPlayed();
                    WatcherKeys(k, keys);
                }
            }
            SetScriptedKeys(keys);
            SetScriptedPad(0);
        };
        hooks.pass_end = [](int pass) {
            const Watch& w = *g_watch;
            if (w.watch_from >= 0 && pass - w.watch_from + 1 < kPasses) {
                g_watch->shown_said[pass - w.watch_from + 1] = ReplayNextPassShown();
            }
            return pass < 5000 && (w.watch_from < 0 || pass - w.watch_from < kPasses - 1);
        };
        SetLoopHooks(hooks);
    }
    void TearDown() override {
        SetLoopHooks(LoopHooks{});
        ConfigureReplaySaving(ReplaySaving{});
        g_watch = nullptr;
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // Virtual milliseconds from watched pass `from` to `to`.
    int Millis(int from, int to) const { return watch_.at[to] - watch_.at[from]; }
    Watch watch_;
    fs::path dir_;
};

TEST_F(ReplayPacingTest, OnlyThePassesShownArePaced) {
    ASSERT_EQ(GameMain(), 0);
    ASSERT_GE(watch_.watch_from, 0) << "the recorded game never returned to the title";

    // 1x: one pass a slot, 60 in a second.
    EXPECT_NEAR(Millis(0, 24), 400, 1);
    // 4x (from kFaster + 4, settled a few passes later): 240 passes in a second.
    EXPECT_NEAR(Millis(60, 300), 1000, 1);
    EXPECT_EQ(watch_.played[300] - watch_.played[60], 240);
    // 1/2x: each pass shown twice, 60 loop passes a second for 30 of the game's.
    EXPECT_NEAR(Millis(330, 510), 3000, 1);
    EXPECT_EQ(watch_.played[510] - watch_.played[330], 90);
    // The jump's passes, one of the game's each, go by without a wait.
    EXPECT_EQ(Millis(kJump + 1, kPasses - 1), 0);
    EXPECT_EQ(watch_.played[kPasses - 1] - watch_.played[kJump + 1], kPasses - 2 - kJump);

    // At 4x the clock moves only before the pass shown, the fourth: the three
    // hurried before it take their keys at once, and the shown one waits and
    // takes its keys just before its slot, as any shown pass does.
    int waits = 0;
    for (int k = 61; k < 300; ++k) {
        const bool waited = watch_.at[k] != watch_.at[k - 1];
        waits += waited;
        EXPECT_EQ(waited, watch_.shown_said[k]) << "watched pass " << k;
    }
    EXPECT_EQ(waits, 60);
}

}  // namespace
