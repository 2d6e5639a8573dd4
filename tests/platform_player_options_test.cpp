// What the platform does for the player's options: master volume factors in
// the mixer, the window modes and how the picture fills the window, and taps
// shorter than a frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "input/key_codes.h"
#include "main/game_loop.h"
#include "platform/display_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "profile/settings.h"
#include "sound_mix/mixer.h"

namespace {

// A sound of `frames` frames at a steady 0.5 on both sides.
int AddSteady(qsound::Mixer& mixer, int frames) {
    auto clip = std::make_shared<qsound::PcmClip>();
    clip->frames = frames;
    clip->samples.assign(static_cast<std::size_t>(frames) * 2, 0.5f);
    return mixer.Insert(qsound::MakeMixSound(std::shared_ptr<const qsound::PcmClip>(clip), 1));
}

TEST(SoundGroups, EachGroupsFactorScalesOnlyItsOwnSounds) {
    qsound::Mixer mixer;
    const int effect = AddSteady(mixer, 100);
    const int music = AddSteady(mixer, 100);
    mixer.SetGroup(music, SOUND_GROUP_MUSIC);
    struct Case {
        float music_gain, effect_gain;
        bool play_music, play_effect;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true, true, 1.0f},  {0.5f, 1.0f, true, false, 0.25f},
        {0.5f, 1.0f, false, true, 0.5f}, {0.0f, 0.2f, true, true, 0.1f},
        {2.0f, -1.0f, true, true, 0.5f},  // factors are kept within 0-1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        mixer.SetGroupGain(SOUND_GROUP_MUSIC, c.music_gain);
        mixer.SetGroupGain(SOUND_GROUP_EFFECTS, c.effect_gain);
        mixer.Stop(music);
        mixer.Stop(effect);
        if (c.play_music) mixer.Play(music, false);
        if (c.play_effect) mixer.Play(effect, false);
        float out[2];
        mixer.MixFloat(out, 1);
        EXPECT_NEAR(out[0], c.expected, 1e-6f);
        EXPECT_NEAR(out[1], c.expected, 1e-6f);
    }
    // The play head is read in ms of the sound.
    mixer.Play(music, true);
    mixer.Advance(44);
    EXPECT_EQ(mixer.PositionMs(music), 0);
    EXPECT_EQ(mixer.LengthMs(music), 100 * 1000 / qsound::kMixRate);
    mixer.Stop(music);
    EXPECT_EQ(mixer.PositionMs(music), -1);
}

TEST(SoundGroups, PercentagesAreKeptInRangeAndFullAtEveryStart) {
    PlatformOptions options;
    options.headless = true;
    ConfigurePlatform(options);
    ASSERT_EQ(InitPlatform(), 0);
    EXPECT_EQ(SetGroupVolume(SOUND_GROUP_MUSIC, 30), 0);
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_MUSIC), 30);
    SetGroupVolume(SOUND_GROUP_EFFECTS, 150);
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_EFFECTS), 100);
    EXPECT_EQ(SetGroupVolume(7, 50), -1);
    EXPECT_EQ(GetGroupVolume(7), -1);
    EndPlatform();
    ASSERT_EQ(InitPlatform(), 0);
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_MUSIC), 100);
    EndPlatform();
}

// ---- the window ------------------------------------------------------------------------

TEST(ScreenScaling, ThePictureFillsTheWindowTheWayTheModeSays) {
    struct Case {
        int mode, ow, oh;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {SCALE_SHARP_FIT, 1366, 768, {171, 0, 1024, 768}},
        {SCALE_SHARP_FIT, 1600, 900, {200, 0, 1200, 900}},
        {SCALE_SHARP_FIT, 1280, 960, {0, 0, 1280, 960}},
        {SCALE_SMOOTH, 1366, 768, {171, 0, 1024, 768}},
        {SCALE_WHOLE, 1366, 768, {363, 144, 640, 480}},  // a sea of black, as asked
        {SCALE_WHOLE, 1920, 1080, {320, 60, 1280, 960}},
        {SCALE_WHOLE, 320, 240, {0, 0, 320, 240}},  // below the picture: shrinks to fit
        {SCALE_SHARP_FIT, 640, 480, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.ow << "x" << c.oh);
        ASSERT_EQ(SetScaleMode(c.mode), 0);
        const video::Rect r = display::PictureRect(c.ow, c.oh, c.mode);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
    EXPECT_EQ(SetScaleMode(3), -1);
    SetScaleMode(SCALE_SHARP_FIT);
}

// A real window on the dummy video driver: the window's size follows the mode.
class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = false;
        options.scripted_input = false;
        ConfigurePlatform(options);
        if (InitPlatform() != 0) GTEST_SKIP() << "no video driver";
    }
    void TearDown() override { EndPlatform(); }
    // The picture point under a window point: follows the window's size.
    static void PictureAt(int wx, int wy, int* px, int* py) {
        VideoWindowToPicture(wx, wy, px, py);
    }
};

TEST_F(RealWindow, WindowModesChangeTheWindowAndFullScreenCanBeLeft) {
    int px = 0, py = 0;
    EXPECT_EQ(GetScreenMode(), SCREEN_WINDOW);
    PictureAt(640, 480, &px, &py);
    EXPECT_EQ(px, 639);  // outside a 640 x 480 window, clamped
    // WINDOW x2 only where the desktop has room for it (the dummy driver's
    // display is 1024 x 768 on SDL 2.26): otherwise the plain window stays.
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const bool room = usable.w >= 2 * kScreenW && usable.h >= 2 * kScreenH;
    EXPECT_EQ(FittingScreenMode(SCREEN_WINDOW_X2), room ? SCREEN_WINDOW_X2 : SCREEN_WINDOW);
    ASSERT_EQ(SetScreenMode(SCREEN_WINDOW_X2), 0);
    PumpMessages();
    EXPECT_EQ(GetScreenMode(), room ? SCREEN_WINDOW_X2 : SCREEN_WINDOW);
    PictureAt(640, 480, &px, &py);
    EXPECT_EQ(px, room ? 320 : 639);
    EXPECT_EQ(py, room ? 240 : 479);
    EXPECT_EQ(SetScreenMode(SCREEN_FULL), 0);
    EXPECT_EQ(GetScreenMode(), SCREEN_FULL);
    ASSERT_EQ(SetScreenMode(SCREEN_WINDOW), 0);
    PumpMessages();
    PictureAt(320, 240, &px, &py);
    EXPECT_EQ(px, 320);
    EXPECT_EQ(SetScreenMode(9), -1);
    // A frame shows in every scaling without trouble.
    for (int mode : {SCALE_SHARP_FIT, SCALE_WHOLE, SCALE_SMOOTH}) {
        SetScaleMode(mode);
        EXPECT_EQ(PresentFrame(), 0);
    }
    EXPECT_FALSE(VsyncInForce()) << "the steady pacing unless asked";
}

// Vsync is used only on a display that refreshes at 60 Hz. Elsewhere (the
// dummy driver, and a bare Xvfb, report 0 Hz) the steady pacing keeps the
// rate, so the frame wait goes on sleeping.
TEST_F(RealWindow, VsyncWithoutASixtyHertzDisplayLeavesTheSteadyPacing) {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    if (mode.refresh_rate >= 59 && mode.refresh_rate <= 61) GTEST_SKIP() << "a 60 Hz display";
    EXPECT_EQ(SetFrameSync(SYNC_VSYNC), 0);
    EXPECT_FALSE(VsyncInForce());
    // Each change of screen mode looks at the display again.
    for (int screen : {SCREEN_FULL, SCREEN_WINDOW_X2, SCREEN_WINDOW}) {
        ASSERT_EQ(SetScreenMode(screen), 0);
        EXPECT_FALSE(VsyncInForce()) << screen;
    }
    EXPECT_EQ(SetFrameSync(7), -1);
    EXPECT_EQ(SetFrameSync(SYNC_PACING), 0);
    EXPECT_FALSE(VsyncInForce());
}

// A key pressed and let go between two reads is held for exactly one read.
TEST_F(RealWindow, ATapBetweenTwoFramesIsHeldForOneFrame) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    PumpMessages();
    std::uint8_t keys[256];
    ReadKeyboard(keys);
    EXPECT_EQ(keys[KEY_SPACE], 1);
    EXPECT_EQ(keys[KEY_Z], 0);
    ReadKeyboard(keys);
    EXPECT_EQ(keys[KEY_SPACE], 0) << "only once";
    // A key repeat is not a new press.
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    PumpMessages();
    ReadKeyboard(keys);
    EXPECT_EQ(keys[KEY_SPACE], 0);
}

// Losing the focus pauses a game in play when the player wants it, and only then.
TEST_F(RealWindow, LosingTheFocusAsksForThePauseOnlyInPlayAndWhenWanted) {
    struct Case {
        std::int32_t state;
        int focus_pause;
        bool lose_focus;
        bool pause;
    };
    const Case cases[] = {
        {STATE_PLAY, 1, true, true},
        {STATE_PLAY, 0, true, false},
        {STATE_TITLE, 1, true, false},
        {STATE_PLAY, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.focus_pause << " " << c.lose_focus);
        settings.focus_pause = c.focus_pause;
        func_state = c.state;
        if (c.lose_focus) {
            SDL_Event lost{};
            lost.type = SDL_WINDOWEVENT;
            lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&lost);
        }
        PumpMessages();
        EXPECT_EQ(FocusLossPauses(TakeFocusLoss()), c.pause);
        EXPECT_FALSE(FocusLossPauses(TakeFocusLoss())) << "once per loss";
    }
    settings = DefaultSettings();
    func_state = STATE_STARTUP;
}

}  // namespace
