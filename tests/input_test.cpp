/*
 * Feeds scripted keys and a pad mask through the input step frame by frame and checks the hold
 * counts that come out. Each frame's keys and pad merge into pad_hold, indexed by button bit,
 * while key_hold keeps a count per key. CheckStatePad reads the merged count through the bit that
 * button_map gives a button, so changing the map changes where a key lands.
 */
#include "input/input.h"

#include <gtest/gtest.h>

#include <cstring>

#include "test_world.h"

namespace {

class InputTest : public TestWorld {
protected:
    // One frame of input: keys held and pad mask, read and handed to the
    // game as the loop does.
    void Frame(std::initializer_list<int> keys, int pad = 0) {
        // Starts all zero on each call, so a key left out of the list counts as released in that
        // frame.
        std::uint8_t state[256] = {};
        for (int k : keys) state[k] = 1;
        SetScriptedKeys(state);
        SetScriptedPad(pad);
        ReadKeys();
        ReadPadButtons();
        TakeLiveInput(0);
    }
};

TEST_F(InputTest, HoldCountsRiseWhileHeldAndDropToZero) {
    Frame({KEY_Z});
    EXPECT_EQ(CheckStatePad(button_map.shot), 1);
    Frame({KEY_Z});
    Frame({KEY_Z});
    EXPECT_EQ(CheckStatePad(button_map.shot), 3);
    EXPECT_EQ(key_hold[KEY_Z], 3);
    Frame({});
    EXPECT_EQ(CheckStatePad(button_map.shot), 0);
    EXPECT_EQ(key_hold[KEY_Z], 0);
}

TEST_F(InputTest, PadCountKeepsRunningWhenTheKeyJoinsLater) {
    // Mask 1 << 4 is the shot button's bit, the one Z feeds. Thirty pad frames and the joint one
    // make 31; Z's first frame neither restarts the count nor adds to it.
    for (int i = 0; i < 30; ++i) Frame({}, 1 << 4);
    Frame({KEY_Z}, 1 << 4);
    EXPECT_EQ(pad_hold[4], 31);
    Frame({KEY_Z}, 0);  // pad released, key still held: the key's own count shows
    EXPECT_EQ(pad_hold[4], 2);
}

TEST_F(InputTest, EscapeFeedsPauseAndTheSpareButton) {
    Frame({KEY_ESCAPE});
    Frame({KEY_ESCAPE});
    EXPECT_EQ(CheckStatePad(button_map.pause), 2);
    EXPECT_EQ(CheckStatePad(button_map.spare1), 2);
    EXPECT_EQ(CheckStatePad(button_map.shot), 0);
}

TEST_F(InputTest, ButtonsSharingABitShareOneCounter) {
    button_map.bomb = button_map.shot;
    Frame({KEY_X});
    Frame({KEY_Z, KEY_X});
    EXPECT_EQ(CheckStatePad(4), 2);  // X began first; Z joining does not restart it
}

TEST_F(InputTest, PadDirectionsMapToTheirBits) {
    struct Case {
        int key;
        std::int32_t ButtonMap::*button;
        int bit;
    } cases[] = {{KEY_DOWN, &ButtonMap::down, 0},
                 {KEY_LEFT, &ButtonMap::left, 1},
                 {KEY_RIGHT, &ButtonMap::right, 2},
                 {KEY_UP, &ButtonMap::up, 3},
                 {KEY_LSHIFT, &ButtonMap::slow, 9}};
    for (const Case& c : cases) {
        Frame({c.key});
        EXPECT_EQ(pad_hold[c.bit], 1) << c.bit;
        EXPECT_EQ(button_map.*c.button, c.bit);
        Frame({});
    }
}

TEST_F(InputTest, BadIndexLogsAndActsAsNotPressed) {
    const std::string line = "CheckStatePadに渡した値が不正です\n";
    // Valid indices run from 0 to 15, so 16 is the first one too high.
    for (int index : {-1, 16, 1000}) EXPECT_EQ(CheckStatePad(index), -1) << index;
    EXPECT_EQ(LogText(), line) << "said once a start";
    EXPECT_EQ(CheckStatePad(15), 0);
    EXPECT_EQ(LogText(), line);
}

TEST_F(InputTest, BrokenMapEntryMergesNothing) {
    // 99 is no button bit: Z's press must be dropped, leaving all 16 counters at zero.
    button_map.shot = 99;
    Frame({KEY_Z});
    for (int bit = 0; bit < 16; ++bit) EXPECT_EQ(pad_hold[bit], 0) << bit;
    EXPECT_EQ(CheckStatePad(button_map.shot), -1);
}

}  // namespace
