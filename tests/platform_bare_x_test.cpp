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

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/sdl/sdl_state.h"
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
        window_ = sdl::Window();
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

// The window shows the very picture the game drew: at its own size pixel for
// pixel, at twice the size each pixel as a 2 x 2 block, and in full screen
// each flat area in its own colour, sharp fit scaling it in one pass.
TEST_F(BareX, TheWindowShowsThePictureItself) {
    // Blocks of colour with a one-pixel checkerboard in one corner, where
    // any blur or shift of a pixel shows.
    ClearBackBuffer();
    const unsigned colours[] = {MakeColor(200, 30, 40), MakeColor(20, 180, 60),
                                MakeColor(30, 60, 220), MakeColor(250, 250, 250)};
    for (int i = 0; i < 4; ++i) {
        DrawRect((i % 2) * 320, (i / 2) * 240, (i % 2) * 320 + 320, (i / 2) * 240 + 240, colours[i],
                 true);
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = (y & 1); x < 32; x += 2) DrawRect(x, y, x + 1, y + 1, 0, true);
    }
    std::vector<std::uint32_t> picture(kScreenW * kScreenH);
    ASSERT_EQ(ReadScreen(picture.data()), 0);
    for (int mode : {SCREEN_WINDOW, SCREEN_WINDOW_X2, SCREEN_FULL}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(SetScreenMode(mode), 0);
        mode = GetScreenMode();  // twice the size only where it fits
        Settle();
        PresentFrame();
        Settle();
        int w = 0, h = 0;
        std::vector<std::uint32_t> shown;
        ASSERT_TRUE(XWindowPixels(window_, &w, &h, &shown));
        const SDL_Rect r = [&] {
            if (mode == SCREEN_FULL) {
                const double scale = std::min(w / 640.0, h / 480.0);
                const int pw = static_cast<int>(640 * scale), ph = static_cast<int>(480 * scale);
                return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
            }
            return SDL_Rect{(w - kScreenW * (mode + 1)) / 2, (h - kScreenH * (mode + 1)) / 2,
                            kScreenW * (mode + 1), kScreenH * (mode + 1)};
        }();
        int wrong = 0;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                const int px = x * kScreenW / r.w, py = y * kScreenH / r.h;
                const bool exact = mode != SCREEN_FULL;
                // Full screen: only well inside the blocks, where scaling has
                // nothing to mix.
                const bool inner =
                    (px % 320) > 40 && (px % 320) < 280 && (py % 240) > 40 && (py % 240) < 200;
                if (!exact && !inner) continue;
                wrong += shown[static_cast<std::size_t>(r.y + y) * w + r.x + x] !=
                         picture[static_cast<std::size_t>(py) * kScreenW + px];
            }
        }
        EXPECT_EQ(wrong, 0) << "window " << w << "x" << h;
    }
}

}  // namespace

#endif  // QUORVEL_TEST_X11
