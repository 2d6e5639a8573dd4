// Full screen on an X server without a window manager (a bare Xvfb, a kiosk):
// nobody answers the full-screen request there, so the game must put the
// window over the display itself. SDL reports every full-screen window at the
// display's origin whatever became of it, so only the X server can tell:
// these tests run on the x11 video driver (ctest runs them as WindowsOnX.*), e.g.
//   Xvfb :57 -screen 0 1366x768x24 &
//   DISPLAY=:57 SDL_VIDEODRIVER=x11 build/quorvel_tests --gtest_filter='BareX*'
// and are skipped on any other driver.
#if QUORVEL_TEST_X11

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/video_state.h"
#include "x_window_geometry.h"

namespace {

class BareX : public ::testing::Test {
protected:
    void SetUp() override {
        const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
        if (!wanted || std::string(wanted) != "x11") GTEST_SKIP() << "needs SDL_VIDEODRIVER=x11";
        PlatformOptions options;
        options.headless = false;
        options.scripted_input = false;
        ConfigurePlatform(options);
        ASSERT_EQ(InitPlatform(), 0) << SDL_GetError();
        started_ = true;
        window_ = video::V().window;
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds_), 0);
    }
    void TearDown() override {
        if (started_) EndPlatform();
        ConfigurePlatform(PlatformOptions{});
    }
    // Gives the server and SDL a few rounds to settle the window.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            PumpMessages();
            SDL_Delay(20);
        }
    }

    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Rect bounds_{};
};

TEST_F(BareX, FullScreenCoversTheDisplayFromEveryWindowMode) {
    for (int from : {SCREEN_WINDOW, SCREEN_WINDOW_X2}) {
        SCOPED_TRACE(from);
        ASSERT_EQ(SetScreenMode(from), 0);
        Settle();
        ASSERT_EQ(SetScreenMode(SCREEN_FULL), 0);
        Settle();
        ServerRect g;
        ASSERT_TRUE(XWindowOnScreen(window_, &g));
        EXPECT_EQ(g.x, bounds_.x);
        EXPECT_EQ(g.y, bounds_.y);
        EXPECT_EQ(g.w, bounds_.w);
        EXPECT_EQ(g.h, bounds_.h);
        int ww = 0, wh = 0;  // the size the picture is laid out for
        SDL_GetWindowSize(window_, &ww, &wh);
        EXPECT_EQ(ww, g.w);
        EXPECT_EQ(wh, g.h);
        // Back in a window: the window's own size again, centred.
        ASSERT_EQ(SetScreenMode(SCREEN_WINDOW), 0);
        Settle();
        ASSERT_TRUE(XWindowOnScreen(window_, &g));
        EXPECT_EQ(g.w, kScreenW);
        EXPECT_EQ(g.h, kScreenH);
        EXPECT_EQ(g.x, bounds_.x + (bounds_.w - kScreenW) / 2);
        EXPECT_EQ(g.y, bounds_.y + (bounds_.h - kScreenH) / 2);
    }
}

}  // namespace

#endif  // QUORVEL_TEST_X11
