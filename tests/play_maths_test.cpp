// Which maths a game moves by. A replay recorded before play had maths of its
// own (format version 4) is watched with the C library's, on every pass of
// it, and follows its game; the game played after it moves by the game's own
// again, whether the replay ended or was stopped.
#include "core/play_maths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/game_state.h"
#include "headless_platform.h"
#include "input/key_codes.h"
#include "main/game_loop.h"
#include "platform/platform_control.h"
#include "replay/replay.h"
#include "replay/replay_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxPasses = 3000;

struct Watch {
    Replay replay;
    int stop_at = -1;  // pass of the watch at which Escape stops it; -1: to its end
    int started_at = -1;
    int passes_watched = 0;
    int passes_with_library_maths = 0;
    int ended_at = -1;
    PlayMaths after = PLAY_MATHS_C_LIBRARY;
};
Watch* g_watch = nullptr;

Replay ReadReplay(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Replay replay;
    std::string error;
    EXPECT_TRUE(DecodeReplay(bytes.str().data(), bytes.str().size(), &replay, &error)) << error;
    return replay;
}

class PlayMathsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const fs::path build = QUORVEL_BUILD_DIR;
        if (!fs::exists(build / Asset(ASSET_SCENERY_MIST).path)) {
            GTEST_SKIP() << "assets not generated in " << build;
        }
        dir_ = FreshTestFolder("maths");
        ConfigureHeadlessGame(build, dir_);
        watch_.replay = ReadReplay(fs::path(QUORVEL_SOURCE_DIR) /
                                   "tests/replays/before-own-maths/practice5-seed3.qrp");
        watch_.stop_at = GetParam();
        g_watch = &watch_;
        LoopHooks hooks;
        hooks.pass_begin = [](int pass) {
            Watch& w = *g_watch;
            std::uint8_t keys[256] = {};
            if (w.started_at < 0 && pass == 30 && func_state == STATE_TITLE) {
                StartReplay(w.replay);
                w.started_at = pass;
            }
            if (w.stop_at >= 0 && ReplayWatched() && pass - w.started_at == w.stop_at) {
                keys[KEY_ESCAPE] = 1;
            }
            SetScriptedKeys(keys);
        };
        hooks.pass_end = [](int pass) {
            Watch& w = *g_watch;
            if (ReplayWatched()) {
                ++w.passes_watched;
                w.passes_with_library_maths += play_maths == PLAY_MATHS_C_LIBRARY;
            } else if (w.started_at >= 0 && w.ended_at < 0 && !ReplayPlaying()) {
                w.ended_at = pass;
                w.after = play_maths;
            }
            return w.ended_at < 0 ? pass < kMaxPasses : pass < w.ended_at + 5;
        };
        SetLoopHooks(hooks);
    }
    void TearDown() override {
        SetLoopHooks(LoopHooks{});
        g_watch = nullptr;
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    Watch watch_;
    fs::path dir_;
};

TEST_P(PlayMathsTest, AnOldReplayIsWatchedWithTheLibraryMathsAndOursAreBackAfterIt) {
    ASSERT_EQ(watch_.replay.header.version, 4);
    ASSERT_EQ(play_maths, PLAY_MATHS_OWN);
    ASSERT_EQ(GameMain(), 0);
    ASSERT_GE(watch_.started_at, 0) << "the title was never reached";
    ASSERT_GE(watch_.ended_at, 0) << "the replay was still playing after " << kMaxPasses;
    EXPECT_GT(watch_.passes_watched, 100);
    EXPECT_EQ(watch_.passes_with_library_maths, watch_.passes_watched);
    EXPECT_EQ(watch_.after, PLAY_MATHS_OWN);
    EXPECT_EQ(play_maths, PLAY_MATHS_OWN);

    const ReplayVerdict& v = LastReplayVerdict();
    if (GetParam() < 0) {
#if defined(__x86_64__) && defined(__GLIBC__)
        EXPECT_TRUE(v.finished);
        EXPECT_FALSE(v.desync) << "out of step from checkpoint " << v.first_bad << " (pass "
                               << v.bad_pass << ")";
#endif
    } else {
        EXPECT_TRUE(v.stopped);
        EXPECT_FALSE(v.finished);
    }
}

// To its end (it comes back to the REPLAY list), and stopped by the player.
INSTANTIATE_TEST_SUITE_P(Ends, PlayMathsTest, ::testing::Values(-1, 300));

}  // namespace
