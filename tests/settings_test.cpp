// settings.ini: what is saved comes back, every kind of bad line is skipped
// with one log line while the rest of the file counts, and the moved buttons
// obey the rule that no button is ever left without its key.
#include <unistd.h>

#include <string>
#include <vector>

#include "assets/language.h"
#include "input/bindings.h"
#include "input/key_names.h"
#include "platform/stick.h"
#include "player_files_fixture.h"

namespace {

constexpr int PAD_A = 4, PAD_X = 6, PAD_Y = 7;

class SettingsFile : public PlayerFilesTest {};

// A file from before the readability choices, or one whose lines for them
// were skipped, leaves them as a new player has them.
void ExpectDefaultReadability() {
    EXPECT_EQ(settings.ship_on_top, 0);
    EXPECT_EQ(settings.background_brightness, 100);
    EXPECT_EQ(settings.effect_brightness, 100);
    EXPECT_EQ(settings.counters, 1);
    EXPECT_EQ(settings.language, LANGUAGE_JAPANESE);
    EXPECT_EQ(language, LANGUAGE_JAPANESE) << "the language in force";
}

void ExpectDefaultBindings() {
    EXPECT_EQ(BoundKey(BIND_SHOT), KEY_Z);
    EXPECT_EQ(BoundKey(BIND_BOMB), KEY_X);
    EXPECT_EQ(BoundKey(BIND_SLOW), KEY_LSHIFT);
    EXPECT_EQ(BoundKey(BIND_PAUSE), KEY_ESCAPE);
    EXPECT_EQ(BoundPadBit(BIND_SHOT), PAD_A);
    EXPECT_EQ(BoundPadBit(BIND_BOMB), PAD_X);
}

TEST_F(SettingsFile, MissingFileGivesTheDefaultsAndWritesNothing) {
    LoadSettings();
    EXPECT_EQ(settings.music_volume, 100);
    EXPECT_EQ(settings.scaling, SCALE_SHARP_FIT);
    EXPECT_EQ(settings.focus_pause, 1);
    ExpectDefaultReadability();
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_MUSIC), 100);
    EXPECT_EQ(GetScreenMode(), SCREEN_WINDOW);
    ExpectDefaultBindings();
    EXPECT_FALSE(std::filesystem::exists(SettingsPathOnDisk()));
    EXPECT_EQ(LogText().find("settings"), std::string::npos);
}

TEST_F(SettingsFile, SavedSettingsComeBackAtTheNextStart) {
    LoadSettings();
    settings.music_volume = 30;
    settings.effect_volume = 70;
    settings.screen = SCREEN_FULL;
    settings.scaling = SCALE_WHOLE;
    settings.frame_sync = SYNC_VSYNC;
    settings.focus_pause = 0;
    settings.ship_on_top = 1;
    settings.background_brightness = 50;
    settings.effect_brightness = 60;
    settings.counters = 0;
    settings.language = LANGUAGE_ENGLISH;
    ASSERT_EQ(BindKey(BIND_SHOT, KEY_SPACE), BIND_OK);
    ASSERT_EQ(BindPadBit(BIND_BOMB, PAD_Y), BIND_OK);  // spare2's bit: the spare moves
    ASSERT_EQ(SaveSettings(), 0);
    const std::string text = ReadText(SettingsPathOnDisk());
    EXPECT_NE(text.find("music_volume = 30\n"), std::string::npos) << text;
    EXPECT_NE(text.find("key_shot = SPACE\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbackground_brightness = 50\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n# "), std::string::npos) << "the file explains itself";
    EXPECT_FALSE(std::filesystem::exists(SettingsPathOnDisk().string() + ".tmp." +
                                         std::to_string(::getpid())));

    settings = DefaultSettings();
    RestoreDefaultBindings();
    ApplySettings();
    ASSERT_EQ(language, LANGUAGE_JAPANESE);
    LoadSettings();
    EXPECT_EQ(settings.music_volume, 30);
    EXPECT_EQ(settings.effect_volume, 70);
    EXPECT_EQ(settings.scaling, SCALE_WHOLE);
    EXPECT_EQ(settings.frame_sync, SYNC_VSYNC);
    EXPECT_EQ(settings.focus_pause, 0);
    EXPECT_EQ(settings.ship_on_top, 1);
    EXPECT_EQ(settings.background_brightness, 50);
    EXPECT_EQ(settings.effect_brightness, 60);
    EXPECT_EQ(settings.counters, 0);
    EXPECT_EQ(settings.language, LANGUAGE_ENGLISH);
    EXPECT_EQ(language, LANGUAGE_ENGLISH) << "put in force as the file is read";
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_MUSIC), 30);
    EXPECT_EQ(GetGroupVolume(SOUND_GROUP_EFFECTS), 70);
    EXPECT_EQ(GetScreenMode(), SCREEN_FULL);
    EXPECT_EQ(BoundKey(BIND_SHOT), KEY_SPACE);
    EXPECT_EQ(BoundPadBit(BIND_BOMB), PAD_Y);
    EXPECT_NE(button_map.spare2, PAD_Y);
    EXPECT_EQ(LogText().find("settings.ini"), std::string::npos) << LogText();
}

// Each bad line sits between two good ones, which must both still count.
TEST_F(SettingsFile, EveryBadLineIsSkippedWithOneLogLineAndTheRestCounts) {
    const std::vector<std::string> bad_lines = {
        "just some words",
        "= 30",
        "colour = blue",
        "music_volume = 110",
        "music_volume = 35",
        "music_volume = -10",
        "music_volume = ten",
        "music_volume =",
        "music_volume = 40 50",
        "screen = huge",
        "scaling = 2",
        "pause_on_focus_loss = maybe",
        "ship_on_top = 1",
        "background_brightness = 60",
        "background_brightness = 0",
        "background_brightness = 75 %",
        "effect_brightness = 75",
        "effect_brightness = 255",
        "counters = off",
        "counters = 0",
        "language = English",
        "language = 1",
        "language = en",
        "menu_repeat = yes",
        "menu_repeat = 1",
        "stick_dead_zone = 36",     // only the offered steps
        "stick_dead_zone = 12000",  // percent in the file, not the stick's travel
        "key_up = Z",               // shot's only key
        "key_left = F11",           // switches the screen mode
        "key_down = NOSUCHKEY",
        "pad_up = A",  // the pad's directions do not move
        "version = 3",
        "key_shot = NOSUCHKEY",
        "key_shot = X",    // bomb's only key
        "key_shot = UP",   // a direction's only key
        "key_shot = F11",  // switches the screen mode
        "key_pause = Z",   // shot's only key
        "pad_shot = UP",   // a direction
        "pad_shot = X",    // bomb's pad button
        "pad_slow = SHOULDER",
        std::string(3000, 'a') + " = " + std::string(3000, 'b'),
        std::string("\x01\x02\xff = \xfe\x80", 6),
    };
    for (const std::string& bad : bad_lines) {
        SCOPED_TRACE(bad.substr(0, 40));
        // Each as the first start to meet it: the log says a kind of line
        // only a few times a start.
        EndPlatform();
        ASSERT_EQ(InitPlatform(), 0);
        const std::size_t log_before = LogText().size();
        WriteText(SettingsPathOnDisk(), "music_volume = 40\n" + bad + "\neffect_volume = 60\n");
        LoadSettings();
        EXPECT_EQ(settings.music_volume, 40);
        EXPECT_EQ(settings.effect_volume, 60);
        EXPECT_EQ(settings.screen, SCREEN_WINDOW);
        EXPECT_EQ(settings.scaling, SCALE_SHARP_FIT);
        EXPECT_EQ(settings.focus_pause, 1);
        ExpectDefaultReadability();
        ExpectDefaultBindings();
        const std::string log = LogText().substr(log_before);
        EXPECT_EQ(CountOf(log, "settings.ini line 2:"), 1) << log;
        EXPECT_EQ(CountOf(log, "\n"), 1) << log;
    }
}

TEST_F(SettingsFile, CommentsBlanksSpacesAndWindowsLineEndsAreRead) {
    WriteText(SettingsPathOnDisk(),
              "# mine\r\n\r\n   music_volume=50   # quieter\r\n\teffect_volume =\t20\r\n"
              "key_bomb = c\r\npad_shot = y");
    LoadSettings();
    EXPECT_EQ(settings.music_volume, 50);
    EXPECT_EQ(settings.effect_volume, 20);
    // A byte-order mark before the first line (an editor's "UTF-8 with BOM")
    // does not cost the first line.
    WriteText(SettingsPathOnDisk(),
              "\xEF\xBB\xBFmusic_volume = 40\r\neffect_volume = 20\r\n"
              "key_bomb = c\npad_shot = y\n");
    LoadSettings();
    EXPECT_EQ(settings.music_volume, 40);
    EXPECT_EQ(settings.effect_volume, 20);
    EXPECT_EQ(BoundKey(BIND_BOMB), KEY_C);
    EXPECT_EQ(BoundPadBit(BIND_SHOT), PAD_Y);
    ExpectDefaultReadability();
    EXPECT_EQ(LogText().find("settings.ini"), std::string::npos) << LogText();
}

// Two buttons that trade keys are read the same whatever the order of the lines.
TEST_F(SettingsFile, ButtonsMayTradeKeysInEitherOrder) {
    for (const char* text : {"key_shot = X\nkey_bomb = Z\npad_shot = X\npad_bomb = A\n",
                             "pad_bomb = A\nkey_bomb = Z\npad_shot = X\nkey_shot = X\n"}) {
        SCOPED_TRACE(text);
        WriteText(SettingsPathOnDisk(), text);
        LoadSettings();
        EXPECT_EQ(BoundKey(BIND_SHOT), KEY_X);
        EXPECT_EQ(BoundKey(BIND_BOMB), KEY_Z);
        EXPECT_EQ(BoundPadBit(BIND_SHOT), PAD_X);
        EXPECT_EQ(BoundPadBit(BIND_BOMB), PAD_A);
        EXPECT_EQ(LogText().find("settings.ini"), std::string::npos) << LogText();
    }
}

// A log line quotes the file's line as it is spelled, with its control bytes
// written out (\x07), so that the log itself holds only text.
TEST_F(SettingsFile, LogLinesQuoteTheLineAsTheFileSpellsItControlBytesWrittenOut) {
    struct Case {
        std::string line;
        const char* logged;
    } cases[] = {
        {"key_pause = Z", "\"key_pause = Z\" is a key or button another one needs"},
        {"Key_Pause = Z", "\"Key_Pause = Z\" is a key or button another one needs"},
        {"PAD_shot = X", "\"PAD_shot = X\" is a key or button another one needs"},
        {"music_volume = 1\a", "\"music_volume = 1\\x07\" is"},
        {"pad_slow = \x1b[31mRB", "\"pad_slow = \\x1b[31mRB\" is not a pad button name"},
        {"col\x7four = \x01", "\"col\\x7four = \\x01\" is an unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        EndPlatform();
        ASSERT_EQ(InitPlatform(), 0);
        const std::size_t log_before = LogText().size();
        WriteText(SettingsPathOnDisk(), "music_volume = 40\n" + c.line + "\n");
        LoadSettings();
        const std::string log = LogText().substr(log_before);
        EXPECT_NE(log.find(std::string("settings.ini line 2: ") + c.logged), std::string::npos)
            << log;
        for (char b : log) {
            EXPECT_TRUE(b == '\n' || (static_cast<unsigned char>(b) >= 0x20 && b != 0x7f))
                << "a control byte in the log: " << static_cast<int>(b);
        }
    }
}

TEST_F(SettingsFile, TwoButtonsOnOneKeyKeepTheEarlierLine) {
    WriteText(SettingsPathOnDisk(), "key_shot = C\nkey_bomb = C\n");
    LoadSettings();
    EXPECT_EQ(BoundKey(BIND_SHOT), KEY_C);
    EXPECT_EQ(BoundKey(BIND_BOMB), KEY_X);
    EXPECT_EQ(CountOf(LogText(), "settings.ini line 2:"), 1) << LogText();
}

// The whole file of a new player, byte for byte: players' files and the
// README are written against it.
constexpr const char* kNewPlayersFile =
    R"(# Quorvel settings. One "key = value" a line; '#' starts a comment.
# A line the game cannot use is skipped (and named in Log.txt).
version = 2

# Volumes in percent, 0-100 in steps of 10.
music_volume = 100
effect_volume = 100

# window (640 x 480), window2x (1280 x 960, where the desktop has room) or
# fullscreen. Alt+Enter or F11 switch.
screen = window
# sharp (fill the screen, crisp pixels), whole (whole multiples only) or smooth.
scaling = sharp
# pacing (the game's steady 60 frames a second) or vsync (in step with the
# display, still 60 a second).
frame_sync = pacing
# on: a game in play pauses when the window loses the focus.
pause_on_focus_loss = on

# Menus outside a game: a held direction repeats. off, on (after 20 frames, every
# 5) or fast (after 12 frames, every 3).
menu_repeat = off
# Left stick: percent of its travel that still counts as centred. 10, 20, 37, 50 or 70.
stick_dead_zone = 37

# Readability. on: the ship and its hitbox marker show over bullets and effects.
ship_on_top = off
# Scenery and boss backdrop brightness in percent: 100, 75 or 50.
background_brightness = 100
# Explosions, the boss's aura and the bomb's glow in percent: 100 or 60.
effect_brightness = 100
# The stage counter (top left) and the frame rate (bottom left): shown or hidden.
counters = shown

# japanese or english: the dialogue and every word on the screens. Play is the same
# in both, replays too.
language = japanese

# on: the boss's time left in its phase and the phase count (3/6) show in the fight.
boss_timer = off

# Keys by name: Z, X, SPACE, LSHIFT, ESCAPE, A ... Z, 0 ... 9, F1 ... F10, ...
key_shot = Z
key_bomb = X
key_slow = LSHIFT
key_pause = ESCAPE
key_up = UP
key_down = DOWN
key_left = LEFT
key_right = RIGHT

# Pad buttons: A, B, X, Y, LB, RB, START, BACK, LSTICK, RSTICK.
pad_shot = A
pad_bomb = X
pad_slow = RB
pad_pause = START
)";

// Every value a setting can take changes its one line of the file and
// nothing else, and that line read over the defaults gives the value back.
TEST_F(SettingsFile, EveryValueIsWrittenOnItsOwnLineAndReadBack) {
    LoadSettings();
    ASSERT_EQ(FormatSettings(), kNewPlayersFile);
    struct Case {
        int PlayerSettings::*field;
        int value;
        const char* line;
    };
    const Case cases[] = {
        {&PlayerSettings::music_volume, 0, "music_volume = 0"},
        {&PlayerSettings::music_volume, 30, "music_volume = 30"},
        {&PlayerSettings::effect_volume, 90, "effect_volume = 90"},
        {&PlayerSettings::screen, SCREEN_WINDOW_X2, "screen = window2x"},
        {&PlayerSettings::screen, SCREEN_FULL, "screen = fullscreen"},
        {&PlayerSettings::scaling, SCALE_WHOLE, "scaling = whole"},
        {&PlayerSettings::scaling, SCALE_SMOOTH, "scaling = smooth"},
        {&PlayerSettings::frame_sync, SYNC_VSYNC, "frame_sync = vsync"},
        {&PlayerSettings::focus_pause, 0, "pause_on_focus_loss = off"},
        {&PlayerSettings::ship_on_top, 1, "ship_on_top = on"},
        {&PlayerSettings::background_brightness, 75, "background_brightness = 75"},
        {&PlayerSettings::background_brightness, 50, "background_brightness = 50"},
        {&PlayerSettings::effect_brightness, 60, "effect_brightness = 60"},
        {&PlayerSettings::counters, 0, "counters = hidden"},
        {&PlayerSettings::language, LANGUAGE_ENGLISH, "language = english"},
        {&PlayerSettings::menu_repeat, MENU_REPEAT_ON, "menu_repeat = on"},
        {&PlayerSettings::menu_repeat, MENU_REPEAT_FAST, "menu_repeat = fast"},
        {&PlayerSettings::stick_dead_zone, 3277, "stick_dead_zone = 10"},
        {&PlayerSettings::stick_dead_zone, 16384, "stick_dead_zone = 50"},
        {&PlayerSettings::stick_dead_zone, 22938, "stick_dead_zone = 70"},
        {&PlayerSettings::boss_timer, 1, "boss_timer = on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        settings = DefaultSettings();
        settings.*c.field = c.value;
        std::string want = kNewPlayersFile;
        const std::string key = std::string("\n") + c.line;
        const std::size_t at = want.find(key.substr(0, key.find(" = ") + 3));
        ASSERT_NE(at, std::string::npos);
        want.replace(at, want.find('\n', at + 1) - at, key);
        EXPECT_EQ(FormatSettings(), want);

        settings = DefaultSettings();
        ParseSettings(std::string(c.line) + "\n");
        EXPECT_EQ(settings.*c.field, c.value);
    }
    EXPECT_EQ(LogText().find("settings.ini"), std::string::npos) << LogText();
}

// Lines the reader has always taken although the game never writes them so,
// and lines it has always refused although they look close.
TEST_F(SettingsFile, OddLinesAreReadAsTheyAlwaysWere) {
    struct Case {
        const char* text;
        int PlayerSettings::*field;
        int value;  // what the field holds after the text, over the defaults
        bool logged;
    };
    const Case cases[] = {
        {"music_volume = 050\n", &PlayerSettings::music_volume, 50, false},
        {"music_volume = +20\n", &PlayerSettings::music_volume, 20, false},
        {"music_volume = -0\n", &PlayerSettings::music_volume, 0, false},
        {"music_volume = 30\nmusic_volume = 70\n", &PlayerSettings::music_volume, 70, false},
        {"MUSIC_VOLUME = 30\n", &PlayerSettings::music_volume, 100, true},
        {"screen = Fullscreen\n", &PlayerSettings::screen, SCREEN_WINDOW, true},
        {"ship_on_top = ON\n", &PlayerSettings::ship_on_top, 0, true},
        {"effect_brightness = 060\n", &PlayerSettings::effect_brightness, 100, true},
        {"language = japanese \n", &PlayerSettings::language, LANGUAGE_JAPANESE, false},
        {"language = english\nlanguage = eng\n", &PlayerSettings::language, LANGUAGE_ENGLISH, true},
        {"version = 01\nmusic_volume = 40\n", &PlayerSettings::music_volume, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::size_t log_before = LogText().size();
        settings = DefaultSettings();
        ParseSettings(c.text);
        EXPECT_EQ(settings.*c.field, c.value);
        EXPECT_EQ(LogText().size() != log_before, c.logged) << LogText().substr(log_before);
    }
    // Button lines are the one kind whose key is read in any case.
    LoadSettings();
    ParseSettings("KEY_SHOT = space\nPad_Bomb = y\n");
    EXPECT_EQ(BoundKey(BIND_SHOT), KEY_SPACE);
    EXPECT_EQ(BoundPadBit(BIND_BOMB), PAD_Y);
}

TEST_F(SettingsFile, AFileTooBigToBeSettingsIsSetAside) {
    WriteText(SettingsPathOnDisk(), std::string(100 * 1024, '#'));
    LoadSettings();
    EXPECT_EQ(settings.music_volume, 100);
    EXPECT_FALSE(std::filesystem::exists(SettingsPathOnDisk()));
    EXPECT_TRUE(std::filesystem::exists(SettingsPathOnDisk().string() + ".bad"));
    EXPECT_NE(LogText().find("settings.ini"), std::string::npos);
}

// ---- moving buttons by hand ----------------------------------------------------------

TEST_F(SettingsFile, RefusedBindsChangeNothingAndNameWhoseKeyItIs) {
    LoadSettings();
    struct Case {
        bool pad;
        int action, target;
        BindResult result;
        int owner;  // entry of button_keys for BIND_TAKEN
    };
    const Case cases[] = {
        {false, BIND_SHOT, KEY_X, BIND_TAKEN, 5},
        {false, BIND_SHOT, KEY_UP, BIND_TAKEN, 1},
        {false, BIND_SHOT, KEY_ESCAPE, BIND_TAKEN, 9},
        {false, BIND_SHOT, KEY_F11, BIND_RESERVED, -1},
        {false, BIND_SHOT, 0x00, BIND_UNKNOWN, -1},
        {true, BIND_SHOT, PAD_X, BIND_TAKEN, 5},
        {true, BIND_SHOT, 2, BIND_RESERVED, -1},
        {true, BIND_SHOT, 14, BIND_UNKNOWN, -1},
        {false, BIND_UP, KEY_Z, BIND_TAKEN, 4},
        {false, BIND_LEFT, KEY_RIGHT, BIND_TAKEN, 2},
        {false, BIND_DOWN, KEY_F11, BIND_RESERVED, -1},
        {true, BIND_UP, PAD_A, BIND_RESERVED, -1},  // the pad's directions stay the d-pad
        {true, BIND_RIGHT, 0, BIND_RESERVED, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        int owner = -1;
        const BindResult r =
            c.pad ? BindPadBit(c.action, c.target, &owner) : BindKey(c.action, c.target, &owner);
        EXPECT_EQ(r, c.result);
        if (c.result == BIND_TAKEN) {
            EXPECT_EQ(owner, c.owner);
        }
        ExpectDefaultBindings();
    }
    // Escape feeds pause and a spare: pause keeps it, and a spare's key is free to take.
    EXPECT_EQ(BindKey(BIND_PAUSE, KEY_ESCAPE), BIND_OK);
    EXPECT_EQ(BindKey(BIND_SHOT, KEY_LCONTROL), BIND_OK);
}

// The moved key drives the button's counter from the next read on, and the
// old key no longer does.
TEST_F(SettingsFile, AMovedShotFiresFromItsNewKey) {
    LoadSettings();
    ASSERT_EQ(BindKey(BIND_SHOT, KEY_SPACE), BIND_OK);
    std::uint8_t keys[256] = {};
    keys[KEY_SPACE] = 1;
    SetScriptedKeys(keys);
    ReadKeys();
    ReadPadButtons();
    TakeLiveInput(0);
    EXPECT_EQ(CheckStatePad(button_map.shot), 1);
    keys[KEY_SPACE] = 0;
    keys[KEY_Z] = 1;
    SetScriptedKeys(keys);
    ReadKeys();
    ReadPadButtons();
    TakeLiveInput(0);
    EXPECT_EQ(CheckStatePad(button_map.shot), 0);
}

// A file written before the menus' repeat, the stick's dead zone and the
// directions' keys (format 1) reads as it always did: its values count, the
// new settings are a new player's, nothing is logged, and the next save
// writes the present format.
TEST_F(SettingsFile, AFileOfTheFirstFormatStillReads) {
    WriteText(SettingsPathOnDisk(),
              "# Quorvel settings.\nversion = 1\nmusic_volume = 30\nscreen = fullscreen\n"
              "pause_on_focus_loss = off\nlanguage = english\nkey_shot = SPACE\n"
              "key_pause = P\npad_bomb = B\n");
    LoadSettings();
    EXPECT_EQ(settings.music_volume, 30);
    EXPECT_EQ(settings.screen, SCREEN_FULL);
    EXPECT_EQ(settings.focus_pause, 0);
    EXPECT_EQ(settings.language, LANGUAGE_ENGLISH);
    EXPECT_EQ(BoundKey(BIND_SHOT), KEY_SPACE);
    EXPECT_EQ(BoundKey(BIND_PAUSE), KeyCodeFromName("P"));
    EXPECT_EQ(BoundPadBit(BIND_BOMB), 5);
    EXPECT_EQ(settings.menu_repeat, MENU_REPEAT_OFF);
    EXPECT_EQ(settings.stick_dead_zone, STICK_DEAD_ZONE_DEFAULT);
    EXPECT_EQ(GetStickDeadZone(), STICK_DEAD_ZONE_DEFAULT);
    EXPECT_EQ(BoundKey(BIND_UP), KEY_UP);
    EXPECT_EQ(BoundKey(BIND_RIGHT), KEY_RIGHT);
    EXPECT_EQ(LogText().find("settings.ini"), std::string::npos) << LogText();
    const std::string saved = FormatSettings();
    EXPECT_NE(saved.find("\nversion = 2\n"), std::string::npos);
    EXPECT_NE(saved.find("\nkey_shot = SPACE\n"), std::string::npos);
    EXPECT_NE(saved.find("\nkey_up = UP\n"), std::string::npos);
}

// The directions move to other keys as the buttons do: in either order of
// the lines, the old key no longer moves the ship and the new one does, the
// pad's d-pad stays, and the file keeps them.
TEST_F(SettingsFile, DirectionsMoveToOtherKeys) {
    const int key_w = KeyCodeFromName("W"), key_s = KeyCodeFromName("S");
    for (const char* text : {"key_up = W\nkey_down = S\nkey_left = DOWN\nkey_right = UP\n",
                             "key_right = UP\nkey_left = DOWN\nkey_down = S\nkey_up = W\n"}) {
        SCOPED_TRACE(text);
        WriteText(SettingsPathOnDisk(), text);
        LoadSettings();
        EXPECT_EQ(BoundKey(BIND_UP), key_w);
        EXPECT_EQ(BoundKey(BIND_DOWN), key_s);
        EXPECT_EQ(BoundKey(BIND_LEFT), KEY_DOWN);
        EXPECT_EQ(BoundKey(BIND_RIGHT), KEY_UP);
        EXPECT_EQ(BoundPadBit(BIND_UP), 3) << "the d-pad's up";
        EXPECT_EQ(LogText().find("settings.ini"), std::string::npos) << LogText();
        const std::string saved = FormatSettings();
        for (const char* line :
             {"\nkey_up = W\n", "\nkey_down = S\n", "\nkey_left = DOWN\n", "\nkey_right = UP\n"}) {
            EXPECT_NE(saved.find(line), std::string::npos) << line;
        }
    }
    // One pass's input with only `key` down.
    auto press_only = [](int key) {
        std::uint8_t keys[256] = {};
        keys[key] = 1;
        SetScriptedKeys(keys);
        ReadKeys();
        ReadPadButtons();
        TakeLiveInput(0);
    };
    press_only(KEY_UP);  // now the right key
    EXPECT_EQ(CheckStatePad(button_map.up), 0);
    EXPECT_EQ(CheckStatePad(button_map.right), 1);
    press_only(key_w);
    EXPECT_EQ(CheckStatePad(button_map.up), 1);
    EXPECT_EQ(CheckStatePad(button_map.right), 0);
    RestoreDefaultBindings();
    EXPECT_EQ(BoundKey(BIND_UP), KEY_UP);
    EXPECT_EQ(BoundKey(BIND_LEFT), KEY_LEFT);
}

// The stick's dead zone in the file is put in force; the stick leans a
// direction only past it, on each axis alone.
TEST_F(SettingsFile, TheStickDeadZoneIsPutInForce) {
    WriteText(SettingsPathOnDisk(), "stick_dead_zone = 20\n");
    LoadSettings();
    EXPECT_EQ(GetStickDeadZone(), 6554);
    struct Case {
        int x, y, dead_zone, mask;
    };
    const Case cases[] = {
        {0, 0, STICK_DEAD_ZONE_DEFAULT, 0},
        {12000, -12000, STICK_DEAD_ZONE_DEFAULT, 0},  // on the edge: still centred
        {12001, 0, STICK_DEAD_ZONE_DEFAULT, 1 << 2},
        {-12001, 12001, STICK_DEAD_ZONE_DEFAULT, 1 << 1 | 1 << 0},
        {0, -32768, STICK_DEAD_ZONE_DEFAULT, 1 << 3},
        {8000, 0, STICK_DEAD_ZONE_DEFAULT, 0},
        {8000, 0, 6554, 1 << 2},  // a smaller dead zone takes a smaller lean
        {-32767, 20000, 22938, 1 << 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(StickDirections(c.x, c.y, c.dead_zone), c.mask);
    }
}

// ---- keys that work at any moment ------------------------------------------------------

TEST_F(SettingsFile, F11AndAltEnterSwitchFullScreenAndTheChoiceIsSaved) {
    LoadSettings();
    settings.screen = SCREEN_WINDOW_X2;
    ApplySettings();
    key_hold[KEY_F11] = 1;
    CheckWindowKeys();
    EXPECT_EQ(GetScreenMode(), SCREEN_FULL);
    EXPECT_NE(ReadText(SettingsPathOnDisk()).find("screen = fullscreen\n"), std::string::npos);
    key_hold[KEY_F11] = 2;  // held: nothing more
    CheckWindowKeys();
    EXPECT_EQ(GetScreenMode(), SCREEN_FULL);
    key_hold[KEY_F11] = 0;
    key_hold[KEY_LALT] = 5;  // left Alt held, then Enter pressed: back to the window it left
    key_hold[KEY_ENTER] = 1;
    CheckWindowKeys();
    EXPECT_EQ(GetScreenMode(), SCREEN_WINDOW_X2);
    EXPECT_NE(ReadText(SettingsPathOnDisk()).find("screen = window2x\n"), std::string::npos);
    key_hold[KEY_LALT] = 0;
    key_hold[KEY_ENTER] = 1;  // Enter alone is no switch
    CheckWindowKeys();
    EXPECT_EQ(GetScreenMode(), SCREEN_WINDOW_X2);
}

}  // namespace
