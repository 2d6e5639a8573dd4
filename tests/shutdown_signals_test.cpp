// SIGTERM, SIGINT and SIGHUP end the game like the window's close button, whatever
// scene it is in: the loop stops, the platform ends (log flushed, sound
// closed) and GameMain answers 0. A sound card that cannot be opened leaves
// the game playing silently.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "input/key_codes.h"
#include "main/game_loop.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "replay/replay.h"

namespace {

struct SignalScript {
    std::int32_t scene = 0;  // set on pass 2
    int signal = 0;          // raised at the start of pass 6
    int passes = 0;
};
SignalScript g_signal_script;

class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-shutdown-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        PlatformOptions options;
        options.headless = true;
        options.no_render = true;
        options.game_dir = dir_.string();
        ConfigurePlatform(options);
        func_state = STATE_STARTUP;
        frame_count = 0;
        LoopHooks hooks;
        hooks.pass_begin = [](int pass) {
            if (pass == 2) func_state = g_signal_script.scene;
            if (pass == 4) WriteLog("written before the signal\n");
            if (pass == 6) ::raise(g_signal_script.signal);
        };
        hooks.pass_end = [](int pass) {
            g_signal_script.passes = pass + 1;
            return pass < 100;
        };
        SetLoopHooks(hooks);
    }
    void TearDown() override {
        SetLoopHooks(LoopHooks{});
        ConfigurePlatform(PlatformOptions{});
        std::filesystem::remove_all(dir_);
    }
    std::string Log() const {
        std::ifstream in(dir_ / "Log.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(ShutdownTest, CloseSignalsEndEveryScene) {
    const struct {
        std::int32_t scene;
        int signal;
    } cases[] = {
        {STATE_TITLE, SIGTERM}, {STATE_NEW_GAME, SIGINT},   {STATE_PLAY, SIGTERM},
        {STATE_PAUSE, SIGINT},  {STATE_GAME_OVER, SIGTERM}, {STATE_STORY, SIGINT},
        {STATE_CLEAR, SIGTERM}, {STATE_PLAY, SIGHUP},       {STATE_TITLE, SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " signal " << c.signal);
        std::filesystem::remove(dir_ / "Log.txt");
        g_signal_script = SignalScript{c.scene, c.signal, 0};
        func_state = STATE_STARTUP;
        EXPECT_EQ(GameMain(), 0);
        // The signal lands at the start of pass 6; that pass's message pump ends the loop.
        EXPECT_EQ(g_signal_script.passes, 6);
        EXPECT_NE(Log().find("written before the signal\n"), std::string::npos);
        // The game keeps the signals to the end of the program: one that
        // comes while the platform ends still closes it with 0.
        struct sigaction now {};
        ASSERT_EQ(sigaction(c.signal, nullptr, &now), 0);
        EXPECT_NE(now.sa_handler, SIG_DFL);
    }
    // A signal from an earlier run does not close the next one.
    g_signal_script = SignalScript{STATE_TITLE, 0, 0};
    SetLoopHooks(LoopHooks{nullptr, nullptr, [](int pass) { return pass < 9; }});
    EXPECT_EQ(GameMain(), 0);
}

// No sound card to be had (a driver that does not exist): the platform
// still starts and the game runs through its start-up and title passes
// until it is closed.
TEST_F(ShutdownTest, AnAudioDeviceThatCannotOpenLeavesTheGameSilent) {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const std::string saved_audio =
        std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    PlatformOptions options;  // a window on the dummy video driver, the real clock
    options.no_render = true;
    options.game_dir = dir_.string();
    ConfigurePlatform(options);
    g_signal_script = SignalScript{STATE_TITLE, SIGTERM, 0};
    const int code = GameMain();
    if (saved_audio.empty()) {
        ::unsetenv("SDL_AUDIODRIVER");
    } else {
        ::setenv("SDL_AUDIODRIVER", saved_audio.c_str(), 1);
    }
    ASSERT_TRUE(video && std::string(video) == "dummy") << "needs SDL_VIDEODRIVER=dummy";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_signal_script.passes, 6);
}

// Files still being written when the signal comes are on disk when GameMain
// returns: the settings an F11 press saved and the replay of the game the
// signal ended, with every write held back a while by the writer.
TEST_F(ShutdownTest, ASignalLeavesNoWriteBehind) {
    PlatformOptions options = CurrentPlatformOptions();
    options.config_dir = (dir_ / "config").string();
    options.data_dir = (dir_ / "data").string();
    ConfigurePlatform(options);
    ReplaySaving saving;
    saving.user_folder = true;
    ConfigureReplaySaving(saving);
    SetUserFileWriteDelay(300);
    SetLoopHooks(LoopHooks{[](int pass) {
                               std::uint8_t keys[256] = {};
                               if (pass == 2) func_state = STATE_NEW_GAME;
                               if (pass == 4) keys[KEY_F11] = 1;
                               SetScriptedKeys(keys);
                               if (pass == 6) ::raise(SIGTERM);
                           },
                           nullptr, [](int pass) { return pass < 100; }});
    func_state = STATE_STARTUP;
    EXPECT_EQ(GameMain(), 0);
    SetUserFileWriteDelay(0);
    ConfigureReplaySaving(ReplaySaving{});
    std::ifstream ini(dir_ / "config" / "settings.ini");
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_NE(text.str().find("screen = fullscreen\n"), std::string::npos) << text.str();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "replays" / "last.qrp"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "replays" / "best.qrp"));
}

}  // namespace
