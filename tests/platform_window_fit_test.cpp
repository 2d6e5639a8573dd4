// Screen modes that fit the desktop: WINDOW x2 only where 1280 x 960 fits
// the display's usable area, and every window placed inside that area. Only
// the X server can tell where a window really is, so these run on the x11
// driver under a private Xvfb (ctest runs them on a 1366 x 768 and on a
// 1920 x 1200 screen through tests/run_in_xvfb.sh) and are skipped elsewhere.
#if QUORVEL_TEST_X11

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "input/bindings.h"
#include "platform/display_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/sdl/sdl_state.h"
#include "player_files_fixture.h"
#include "profile/settings.h"
#include "ui/menus.h"
#include "ui/options_menu.h"
#include "x_window_geometry.h"

namespace {

// The player's folders of PlayerFilesTest, on a real window.
class WindowFit : public PlayerFilesTest {
protected:
    void SetUp() override {
        const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
        if (!wanted || std::string(wanted) != "x11") GTEST_SKIP() << "needs SDL_VIDEODRIVER=x11";
        PlayerFilesTest::SetUp();
        EndPlatform();  // the fixture's headless platform, again with a window
        PlatformOptions options = CurrentPlatformOptions();
        options.headless = false;
        options.scripted_input = true;
        ConfigurePlatform(options);
        // Under a fully loaded test run the first connection to the private
        // server is now and then refused ("x11 not available"); a later one
        // is taken.
        int started = InitPlatform();
        for (int attempt = 1; attempt < 20 && started != 0; ++attempt) {
            std::fprintf(stderr, "window start %d failed: %s\n", attempt, SDL_GetError());
            SDL_Delay(100);
            started = InitPlatform();
        }
        ASSERT_EQ(started, 0) << SDL_GetError();
        window_ = sdl::Window();
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable_), 0);
        room_for_x2_ = usable_.w >= 2 * kScreenW && usable_.h >= 2 * kScreenH;
    }
    void TearDown() override {
        title_page = Scene::Title;
        PlayerFilesTest::TearDown();
    }
    // One title frame with these pad bits pressed, as the title menu runs the option screen.
    static void Frame(std::initializer_list<std::int32_t> bits) {
        std::memset(pad_hold, 0, sizeof pad_hold);
        std::memset(key_hold, 0, sizeof key_hold);
        for (std::int32_t bit : bits) pad_hold[bit] = 1;
        func_state = STATE_TITLE;
        OverlayDispatch();
        Settle();
    }
    // Gives the server and SDL rounds until the window has held one place
    // and size for a while (a loaded machine may take longer than a few rounds).
    static void Settle() {
        constexpr int kRounds = 150;  // 3 s at most
        constexpr int kSteady = 5;    // rounds without a change
        ServerRect last{};
        int steady = 0;
        for (int i = 0; i < kRounds && steady < kSteady; ++i) {
            PumpMessages();
            SDL_Delay(20);
            ServerRect now{};
            XWindowOnScreen(sdl::Window(), &now);
            const bool same =
                now.x == last.x && now.y == last.y && now.w == last.w && now.h == last.h;
            steady = same ? steady + 1 : 0;
            last = now;
        }
    }
    // The window as the server has it: `multiple` times 640 x 480, centred
    // in the usable area (Xvfb has no window manager, so no borders).
    void ExpectWindowAt(int multiple) const {
        ServerRect g;
        ASSERT_TRUE(XWindowOnScreen(window_, &g));
        const int w = kScreenW * multiple, h = kScreenH * multiple;
        EXPECT_EQ(g.w, w);
        EXPECT_EQ(g.h, h);
        EXPECT_EQ(g.x, usable_.x + (usable_.w - w) / 2);
        EXPECT_EQ(g.y, usable_.y + (usable_.h - h) / 2);
        EXPECT_GE(g.y, usable_.y) << "the heading on the screen";
        EXPECT_LE(g.y + g.h, usable_.y + usable_.h);
    }

    SDL_Window* window_ = nullptr;
    SDL_Rect usable_{};
    bool room_for_x2_ = false;
};

// Every way into a windowed mode lands on one that fits, on the screen.
TEST_F(WindowFit, WindowModesFitTheUsableAreaFromEveryMode) {
    const int x2 = room_for_x2_ ? 2 : 1;
    EXPECT_EQ(FittingScreenMode(SCREEN_WINDOW_X2), x2 == 2 ? SCREEN_WINDOW_X2 : SCREEN_WINDOW);
    EXPECT_EQ(FittingScreenMode(SCREEN_WINDOW), SCREEN_WINDOW);
    EXPECT_EQ(FittingScreenMode(SCREEN_FULL), SCREEN_FULL);
    struct Case {
        int from, to, multiple;
    } cases[] = {
        {SCREEN_WINDOW, SCREEN_WINDOW_X2, x2},
        {SCREEN_FULL, SCREEN_WINDOW_X2, x2},
        {SCREEN_WINDOW_X2, SCREEN_WINDOW, 1},
        {SCREEN_FULL, SCREEN_WINDOW, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        ASSERT_EQ(SetScreenMode(c.from), 0);
        Settle();
        ASSERT_EQ(SetScreenMode(c.to), 0);
        Settle();
        EXPECT_EQ(GetScreenMode(), c.multiple == 2 ? SCREEN_WINDOW_X2 : SCREEN_WINDOW);
        ExpectWindowAt(c.multiple);
        // The picture follows the window's real size.
        int px = 0, py = 0;
        VideoWindowToPicture(kScreenW - 1, kScreenH - 1, &px, &py);
        EXPECT_EQ(px, (kScreenW - 1) / c.multiple);
        EXPECT_EQ(py, (kScreenH - 1) / c.multiple);
    }
}

// A settings file asking for window2x: the largest mode that fits, a line in
// the log where it does not fit, and the file keeps the player's choice
// until OPTION changes it, which offers only the modes that fit.
TEST_F(WindowFit, AskedForWindowTwiceTheDesktopGetsTheLargestThatFits) {
    WriteText(SettingsPathOnDisk(), "version = 1\nscreen = window2x\n");
    LoadSettings();
    Settle();
    EXPECT_EQ(settings.screen, SCREEN_WINDOW_X2) << "the player's choice is kept";
    EXPECT_EQ(GetScreenMode(), room_for_x2_ ? SCREEN_WINDOW_X2 : SCREEN_WINDOW);
    ExpectWindowAt(room_for_x2_ ? 2 : 1);
    EXPECT_EQ(CountOf(LogText(),
                      "screen = window2x does not fit the desktop; the window is "
                      "window instead"),
              room_for_x2_ ? 0 : 1);
    ApplySettings();  // a later change of another setting: no second line
    EXPECT_EQ(CountOf(LogText(), "does not fit"), room_for_x2_ ? 0 : 1);
    ASSERT_EQ(SaveSettings(), 0);
    EXPECT_NE(ReadText(SettingsPathOnDisk()).find("screen = window2x\n"), std::string::npos);

    // OPTION steps on from the mode on the screen, past any that does not fit.
    title_cursor = TITLE_ITEM_OPTION;
    Frame({button_map.shot});
    Frame({});
    ASSERT_EQ(CurrentScene(), Scene::Option);
    options_cursor = OPTION_SCREEN;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        Frame({button_map.right});
        seen.push_back(GetScreenMode());
    }
    const std::vector<int> expected =
        room_for_x2_ ? std::vector<int>{SCREEN_FULL, SCREEN_WINDOW, SCREEN_WINDOW_X2}
                     : std::vector<int>{SCREEN_FULL, SCREEN_WINDOW, SCREEN_FULL};
    EXPECT_EQ(seen, expected);
    Frame({button_map.left});
    EXPECT_EQ(settings.screen, SCREEN_WINDOW) << "the player's new choice";
    ExpectWindowAt(1);
}

}  // namespace

#endif  // QUORVEL_TEST_X11
