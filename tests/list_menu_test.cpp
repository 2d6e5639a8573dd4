// The shared list menu: its help lines name the keys the buttons are bound
// to now, and its cursor wraps the same way in every menu.
#include "ui/list_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/sound.h"
#include "input/bindings.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "test_world.h"

namespace {

class ListMenuTest : public TestWorld {
protected:
    void TearDown() override {
        RestoreDefaultBindings();
        TestWorld::TearDown();
    }
    // The pixels of the text lists' help line after `draw`.
    template <typename Draw>
    static std::vector<std::uint32_t> HintRow(Draw draw) {
        ClearBackBuffer();
        draw();
        std::vector<std::uint32_t> pixels;
        for (int y = 410; y < 436; ++y) {
            for (int x = 40; x < 600; ++x) pixels.push_back(ReadScreenPixel(x, y));
        }
        return pixels;
    }
};

TEST_F(ListMenuTest, HelpLinesNameTheBoundKeys) {
    const auto drawn = [] { return HintRow([] { DrawChooseBackHint("start", "back"); }); };
    const auto written = [](const char* text) { return HintRow([text] { DrawMenuHint(text); }); };
    EXPECT_EQ(drawn(), written("Z: start   X: back")) << "the first keys";
    constexpr int KEY_A = 0x1E;
    constexpr int KEY_S = 0x1F;
    ASSERT_EQ(BindKey(BIND_SHOT, KEY_A), BIND_OK);
    ASSERT_EQ(BindKey(BIND_BOMB, KEY_S), BIND_OK);
    EXPECT_EQ(drawn(), written("A: start   S: back"));
    EXPECT_NE(drawn(), written("Z: start   X: back"));
}

// Down then up in one frame leave the cursor; each wraps at both ends; only a
// nudged menu starts its highlight's nudge again.
TEST_F(ListMenuTest, CursorWrapsAndOnlyNudgedMenusRestartTheNudge) {
    struct Case {
        int from;
        bool down, up;
        MenuLook look;
        int to;
        int nudge_done;
    };
    const Case cases[] = {
        {0, false, true, MenuLook::Nudged, 4, 0},  {4, true, false, MenuLook::Nudged, 0, 0},
        {2, true, true, MenuLook::Nudged, 2, 0},   {0, false, true, MenuLook::Lines, 4, 1},
        {3, false, false, MenuLook::Nudged, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        pad_hold[button_map.down] = c.down ? 1 : 0;
        pad_hold[button_map.up] = c.up ? 1 : 0;
        se_request[SE_CURSOR] = 0;
        nudge_done = 1;
        int cursor = c.from;
        MoveMenuCursor(&cursor, 5, c.look);
        EXPECT_EQ(cursor, c.to);
        EXPECT_EQ(nudge_done, c.nudge_done);
        EXPECT_EQ(se_request[SE_CURSOR], c.down || c.up ? 1 : 0);
    }
}

}  // namespace
