// The option screen and the music room, driven as the title menu drives
// them: one frame of the overlay at a time, with the hold counts a frame's
// input step would leave.
#include <cstring>
#include <initializer_list>

#include "assets/asset_list.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "input/bindings.h"
#include "player_files_fixture.h"
#include "ui/menus.h"
#include "ui/music_room.h"
#include "ui/options_menu.h"
#include "wav_fixture.h"

namespace {

// Drives the title screens through the game's own globals. SetUp puts the sound, cursor and page
// globals in a known state, and each call of Frame runs OverlayDispatch once on input built from
// nothing.
class TitleScreens : public PlayerFilesTest {
protected:
    void SetUp() override {
        PlayerFilesTest::SetUp();
        LoadSettings();
        std::memset(se_request, 0, sizeof se_request);
        title_cursor = 0;
        title_page = Scene::Title;
        music_sound = 0;
        title_music_on = 1;
    }
    void TearDown() override {
        // Freed before the base TearDown runs, and zeroed so that no stale handle reaches the next
        // test.
        FreeSound(music_sound);
        music_sound = 0;
        title_page = Scene::Title;
        music_room_playing = -1;
        PlayerFilesTest::TearDown();
    }
    // One title frame with these pad bits pressed on it and these keys too.
    void Frame(std::initializer_list<std::int32_t> bits, std::initializer_list<int> keys = {}) {
        // All holds are wiped before the named ones are set to 1, so each call counts as a fresh
        // press. Two calls with the same button are two presses, with no idle frame needed between
        // them.
        std::memset(pad_hold, 0, sizeof pad_hold);
        std::memset(key_hold, 0, sizeof key_hold);
        for (std::int32_t bit : bits) pad_hold[bit] = 1;
        for (int key : keys) key_hold[key] = 1;
        // Cleared each frame, so a test that reads a request afterwards sees only what this frame
        // asked for.
        std::memset(se_request, 0, sizeof se_request);
        func_state = STATE_TITLE;
        OverlayDispatch();
    }
    void Idle() { Frame({}); }
    // Presses shot on the given item, then runs a frame with nothing held, so the first press the
    // opened page is tested with is the test's own.
    void OpenTitleItem(int item) {
        title_cursor = item;
        Frame({button_map.shot});
        Idle();
    }
};

TEST_F(TitleScreens, VolumesChangeTheMixerFactorsAtOnceAndStopAtTheirEnds) {
    OpenTitleItem(TITLE_ITEM_OPTION);
    ASSERT_EQ(CurrentScene(), Scene::Option);
    // Each press takes off 10, so seven bring the music from 100 down to 30 while the effects stay
    // at 100.
    for (int i = 0; i < 7; ++i) Frame({button_map.left});
    EXPECT_EQ(settings.music_volume, 30);
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_MUSIC), 30);
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_EFFECTS), 100);
    Frame({button_map.down});
    // Ten presses reach 0 and the last two must change nothing. The single press to the right then
    // gives 10 at once, so the surplus presses were not counted below 0.
    for (int i = 0; i < 12; ++i) Frame({button_map.left});
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_EFFECTS), 0) << "stops at 0";
    Frame({button_map.right});
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_EFFECTS), 10);
    // Leaving saves, and the title menu is back.
    Frame({button_map.bomb});
    EXPECT_EQ(CurrentScene(), Scene::Title);
    EXPECT_NE(ReadText(SettingsPathOnDisk()).find("music_volume = 30\n"), std::string::npos);
    EXPECT_NE(ReadText(SettingsPathOnDisk()).find("effect_volume = 10\n"), std::string::npos);
}

TEST_F(TitleScreens, ScreenRowCyclesTheModesAndEscapeLeaves) {
    OpenTitleItem(TITLE_ITEM_OPTION);
    options_cursor = OPTION_SCREEN;
    // Shot steps forward just as right does: window, double window, full screen, then window
    // again. Left from window wraps back to full screen.
    Frame({button_map.shot});
    EXPECT_EQ(GetScreenMode(), SCREEN_WINDOW_X2);
    Frame({button_map.right});
    EXPECT_EQ(GetScreenMode(), SCREEN_FULL);
    Frame({button_map.right});
    EXPECT_EQ(GetScreenMode(), SCREEN_WINDOW);
    Frame({button_map.left});
    EXPECT_EQ(GetScreenMode(), SCREEN_FULL);
    // Escape comes in as a key with no pad bit held, and it leaves and saves as the bomb button
    // does in the volume test.
    Frame({}, {KEY_ESCAPE});
    EXPECT_EQ(CurrentScene(), Scene::Title);
    EXPECT_NE(ReadText(SettingsPathOnDisk()).find("screen = fullscreen\n"), std::string::npos);
}

TEST_F(TitleScreens, ABindingWaitsForTheNextPressAndRefusesAKeyAnotherButtonNeeds) {
    OpenTitleItem(TITLE_ITEM_OPTION);
    options_cursor = OPTION_SHOT;
    Frame({button_map.shot});
    ASSERT_EQ(options_waiting, OPTION_SHOT);
    // Taking X for shot would leave bomb without a key. The refusal ends the wait, plays a sound
    // and leaves shot on Z, so the player has to choose the row again.
    Frame({}, {KEY_X});  // bomb's only key
    EXPECT_EQ(options_waiting, -1);
    EXPECT_GT(options_cue, 0) << "the refusal shows";
    EXPECT_EQ(se_request[SE_NO_GAUGE], 1);
    EXPECT_EQ(BoundKey(BIND_SHOT), KEY_Z);

    Frame({button_map.shot});  // Z still chooses: ask again
    ASSERT_EQ(options_waiting, OPTION_SHOT);
    Idle();
    EXPECT_EQ(options_waiting, OPTION_SHOT) << "no press, still waiting";
    // An accepted key ends the wait as well, and the cue left by the earlier refusal is gone.
    Frame({}, {KEY_SPACE});
    EXPECT_EQ(options_waiting, -1);
    EXPECT_EQ(options_cue, 0);
    EXPECT_EQ(BoundKey(BIND_SHOT), KEY_SPACE);

    options_cursor = OPTION_BOMB;  // a pad button for bomb
    // Only the key of shot was changed, so its pad button still chooses the row. The next frame
    // presses raw pad bit 11, which becomes the button for bomb.
    Frame({button_map.shot});
    Frame({11});  // BACK
    EXPECT_EQ(BoundPadBit(BIND_BOMB), 11);

    // One press here undoes both changes made above, the key for shot and the pad button for bomb.
    options_cursor = OPTION_DEFAULTS;
    Frame({button_map.shot});
    EXPECT_EQ(BoundKey(BIND_SHOT), KEY_Z);
    EXPECT_EQ(BoundPadBit(BIND_BOMB), 6);
}

// Each readability row steps through its values both ways and wraps; leaving
// keeps them in the file, and the defaults row brings back today's picture.
TEST_F(TitleScreens, ReadabilityRowsStepTheirValuesAndAreSaved) {
    OpenTitleItem(TITLE_ITEM_OPTION);
    struct Case {
        int row;
        const int* value;
        std::int32_t press;  // pad bit of button_map pressed each frame
        int steps[4];        // the value after each press
    };
    // The cases share one visit to the page, so each starts from the value the one before left.
    // The background goes right from 100 to 75, 50, 100, 75, and the next case goes left from that
    // 75 to 100, 50, 75, 100. Every row is back at its starting value when the table ends, which
    // the presses after the loop rely on.
    const Case cases[] = {
        {OPTION_SHIP_ON_TOP, &settings.ship_on_top, button_map.shot, {1, 0, 1, 0}},
        {OPTION_BACKGROUND, &settings.background_brightness, button_map.right, {75, 50, 100, 75}},
        {OPTION_BACKGROUND, &settings.background_brightness, button_map.left, {100, 50, 75, 100}},
        {OPTION_EFFECTS, &settings.effect_brightness, button_map.shot, {60, 100, 60, 100}},
        {OPTION_EFFECTS, &settings.effect_brightness, button_map.left, {60, 100, 60, 100}},
        {OPTION_COUNTERS, &settings.counters, button_map.shot, {0, 1, 0, 1}},
        {OPTION_LANGUAGE, &settings.language, button_map.right, {1, 0, 1, 0}},
        {OPTION_LANGUAGE, &language, button_map.left, {1, 0, 1, 0}},  // in force at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        options_cursor = c.row;
        for (int want : c.steps) {
            Frame({c.press});
            EXPECT_EQ(*c.value, want);
            EXPECT_EQ(se_request[SE_CURSOR], 1);
        }
        // Shot changes a value here without leaving the page.
        EXPECT_EQ(CurrentScene(), Scene::Option);
    }
    // One press on each row moves it off its default: the background goes left from 100 and wraps
    // to 50, and the effects go from 100 to 60. The file must then show all five changes.
    options_cursor = OPTION_SHIP_ON_TOP;
    Frame({button_map.shot});
    options_cursor = OPTION_BACKGROUND;
    Frame({button_map.left});
    options_cursor = OPTION_EFFECTS;
    Frame({button_map.right});
    options_cursor = OPTION_COUNTERS;
    Frame({button_map.shot});
    options_cursor = OPTION_LANGUAGE;
    Frame({button_map.shot});
    Frame({button_map.bomb});
    ASSERT_EQ(CurrentScene(), Scene::Title);
    const std::string text = ReadText(SettingsPathOnDisk());
    for (const char* line :
         {"ship_on_top = on\n", "background_brightness = 50\n", "effect_brightness = 60\n",
          "counters = hidden\n", "language = english\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }

    // The page is opened again with the changed values in force, so the defaults row has something
    // to undo in each setting.
    OpenTitleItem(TITLE_ITEM_OPTION);
    options_cursor = OPTION_DEFAULTS;
    Frame({button_map.shot});
    EXPECT_EQ(settings.ship_on_top, 0);
    EXPECT_EQ(settings.background_brightness, 100);
    EXPECT_EQ(settings.effect_brightness, 100);
    EXPECT_EQ(settings.counters, 1);
    EXPECT_EQ(language, LANGUAGE_JAPANESE);
}

// Adds three tracks of different lengths to the title fixture, so a length check can tell which
// one is loaded. The title track is left playing, giving the room something to silence.
class MusicRoomTest : public TitleScreens {
protected:
    void SetUp() override {
        TitleScreens::SetUp();
        // Stand-ins for the three tracks (the loader reads WAV whatever the name).
        WriteText(dir_ / Asset(ASSET_MUSIC_TITLE).path, WavBytes(2000));
        WriteText(dir_ / Asset(ASSET_MUSIC_STAGE).path, WavBytes(10000));
        WriteText(dir_ / Asset(ASSET_MUSIC_BOSS).path, WavBytes(5000));
        // the title track, playing
        music_sound = LoadSoundFile(Asset(ASSET_MUSIC_TITLE).path, 3);
        PlaySoundHandle(music_sound, SOUND_PLAY_LOOP, 1);
    }
};

TEST_F(MusicRoomTest, PlaysStopsAndLoopsEachTrackThenGivesTheTitleItsMusicBack) {
    // The handle is copied because music_sound changes as the room switches tracks.
    const int title_track = music_sound;
    OpenTitleItem(TITLE_ITEM_MUSIC_ROOM);
    ASSERT_EQ(CurrentScene(), Scene::MusicRoom);
    EXPECT_EQ(IsSoundPlaying(title_track), 0) << "the room starts silent";

    // One step down from the first row reaches track 1, the stage music.
    Frame({button_map.down});
    Frame({button_map.shot});  // the stage track
    ASSERT_EQ(music_room_playing, 1);
    const int stage_track = music_sound;
    EXPECT_EQ(IsSoundPlaying(stage_track), 1);
    EXPECT_NEAR(GetSoundLengthMs(stage_track), 10000, 1);
    // The track lasts 10000 ms, so after 11500 ms it has run out once and played 1500 ms more from
    // the loop point. The position should be the loop point plus 1500, with 100 ms allowed either
    // way.
    AdvanceVirtualClock(10000 + 1500);
    EXPECT_EQ(IsSoundPlaying(stage_track), 1);
    const int position = GetSoundPositionMs(stage_track);
    EXPECT_GE(position, STAGE_LOOP_MS_DEFAULT + 1400) << "went on from the loop point";
    EXPECT_LE(position, STAGE_LOOP_MS_DEFAULT + 1600);

    Frame({button_map.down});
    Frame({button_map.shot});  // the boss track replaces it
    EXPECT_EQ(music_room_playing, 2);
    EXPECT_EQ(IsSoundPlaying(stage_track), 0);
    EXPECT_NEAR(GetSoundLengthMs(music_sound), 5000, 1);
    // Choosing the row that is already playing stops it, and the handle goes back to 0.
    Frame({button_map.shot});  // the same again: stop
    EXPECT_EQ(music_room_playing, -1);
    EXPECT_EQ(music_sound, 0);

    // A track is started again so that leaving happens while the room is still playing something.
    Frame({button_map.shot});
    Frame({button_map.bomb});  // leave
    EXPECT_EQ(CurrentScene(), Scene::Title);
    // Leaving clears both the handle and the title music flag, so the call to PlayTitleMusic below
    // has to get the title track going from nothing.
    EXPECT_EQ(music_sound, 0);
    EXPECT_EQ(title_music_on, 0);
    PlayTitleMusic();  // what the next title frame does
    EXPECT_EQ(IsSoundPlaying(music_sound), 1);
}

}  // namespace
