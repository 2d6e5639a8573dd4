// The pad through SDL's virtual joysticks, plugged in while the game runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;  // a real (dummy-driver) window, so the pad path is the game's own
        options.game_dir = std::filesystem::temp_directory_path().string();
        ConfigurePlatform(options);
        // The dummy window never has focus, and SDL drops pad input of unfocused windows.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(InitPlatform(), 0) << SDL_GetError();
        AttachPad();
        ASSERT_GE(device_, 0) << SDL_GetError();
        PumpMessages();  // the hot-plug event opens the pad
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
        ASSERT_NE(joystick_, nullptr);
    }
    // Plugs in a virtual game controller; device_ is negative when SDL refuses.
    void AttachPad() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Quorvel test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
    }
    void TearDown() override {
        EndPlatform();
        ConfigurePlatform(PlatformOptions{});
    }
    int MaskAfter() {
        PumpMessages();
        SDL_GameControllerUpdate();
        return ReadPad(1);
    }
    void Release() {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            SDL_JoystickSetVirtualButton(joystick_, b, 0);
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0);
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, 0);
    }

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(PadTest, ButtonsAndDirectionsLandOnTheirBits) {
    struct Case {
        SDL_GameControllerButton button;
        int bit;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 3},
        {SDL_CONTROLLER_BUTTON_A, 4},
        {SDL_CONTROLLER_BUTTON_B, 5},
        {SDL_CONTROLLER_BUTTON_X, 6},
        {SDL_CONTROLLER_BUTTON_Y, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
        {SDL_CONTROLLER_BUTTON_START, 10},
        {SDL_CONTROLLER_BUTTON_BACK, 11},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 12},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 13},
    };
    for (const Case& c : cases) {
        Release();
        SDL_JoystickSetVirtualButton(joystick_, c.button, 1);
        EXPECT_EQ(MaskAfter(), 1 << c.bit) << "button " << c.button;
    }
    Release();
    EXPECT_EQ(MaskAfter(), 0);
}

// A button pressed and let go between two reads is held for exactly one read,
// as a key tap is; a held button stays on, and buttons the game does not read
// leave nothing behind.
TEST_F(PadTest, AButtonTapBetweenTwoFramesIsHeldForOneFrame) {
    struct Case {
        SDL_GameControllerButton button;
        int mask;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 1 << 4},       {SDL_CONTROLLER_BUTTON_START, 1 << 10},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 1 << 3}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1 << 13},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Release();
        EXPECT_EQ(MaskAfter(), 0);
        SDL_JoystickSetVirtualButton(joystick_, c.button, 1);
        PumpMessages();
        SDL_JoystickSetVirtualButton(joystick_, c.button, 0);
        EXPECT_EQ(MaskAfter(), c.mask) << "the tap is seen";
        EXPECT_EQ(MaskAfter(), 0) << "only once";
    }
    // Two taps of different buttons within one frame are both seen.
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
    PumpMessages();
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 1);
    PumpMessages();
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 0);
    EXPECT_EQ(MaskAfter(), (1 << 4) | (1 << 5));
    // A button kept down is read on every frame, from the live state.
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_X, 1);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(MaskAfter(), 1 << 6) << frame;
    Release();
    EXPECT_EQ(MaskAfter(), 0);
}

TEST_F(PadTest, StickHasADeadZone) {
    struct Case {
        int x, y, mask;
    } cases[] = {
        {0, 0, 0},           {5000, -5000, 0},   {32767, 0, 1 << 2},
        {-32768, 0, 1 << 1}, {0, 32767, 1 << 0}, {20000, -20000, (1 << 2) | (1 << 3)},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(c.x));
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(c.y));
        EXPECT_EQ(MaskAfter(), c.mask) << c.x << "," << c.y;
    }
}

TEST_F(PadTest, UnpluggedPadReadsZeroAndOnlyPadOneIsRead) {
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(MaskAfter(), 1 << 4);
    EXPECT_EQ(ReadPad(2), 0);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
    EXPECT_EQ(MaskAfter(), 0);
}

// Unplugged during play and plugged back (twice): the pad is picked up again
// and reads as before.
TEST_F(PadTest, PadPluggedBackInWorksAgain) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
        EXPECT_EQ(MaskAfter(), 0);
        AttachPad();
        ASSERT_GE(device_, 0) << SDL_GetError();
        PumpMessages();
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
        ASSERT_NE(joystick_, nullptr);
        SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_START, 1);
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -32768);
        EXPECT_EQ(MaskAfter(), (1 << 10) | (1 << 1));  // Start, left
        Release();
        EXPECT_EQ(MaskAfter(), 0);
    }
}

}  // namespace
