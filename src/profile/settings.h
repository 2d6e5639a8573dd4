// The player's settings: volumes, the language, screen, scaling, frame sync, pause on focus
// loss, the menus' repeat, the stick's dead zone, the three readability choices, the corner
// counters and the moved buttons.
// Kept in "settings.ini" in the player's config folder as commented "key = value" lines; read at
// start-up, written when the option screen is left and when the screen mode is switched by key.
// What each line is (key, words, default, OPTION row) is a row of profile/setting_rows.h.
#pragma once

#include <string>

struct PlayerSettings {
    int music_volume;   // percent, 0-100 in steps of 10
    int effect_volume;  // percent, 0-100 in steps of 10
    int screen;         // ScreenMode
    int scaling;        // ScaleMode
    int frame_sync;     // FrameSync
    int focus_pause;    // 1: losing the window's focus pauses a game in play
    int ship_on_top;    // 1: the ship and its hitbox marker are drawn over bullets and effects
    int background_brightness;  // percent the scenery and the boss backdrop are drawn at
    int effect_brightness;      // percent of the effects' blend strength
    int counters;               // 1: the stage counter and the frame rate show outside the frame
    int language;               // Language (assets/language.h) of the words the game draws
    int menu_repeat;            // MenuRepeat (ui/list_menu.h): a held key repeats in the menus
    int stick_dead_zone;        // left-stick travel (of 32767) below which the stick is centred
    int boss_timer;             // 1: the boss's time left and phase count show in the fight
};
extern PlayerSettings settings;

constexpr int VOLUME_STEP = 10;

// How a held direction repeats in the menus outside a game: not at all, or
// after a delay at a rate (ui/list_menu.h has the frames).
enum MenuRepeat { MENU_REPEAT_OFF = 0, MENU_REPEAT_ON, MENU_REPEAT_FAST };

// The settings a new player starts with.
PlayerSettings DefaultSettings();

// Start-up, after the default tables are written: the defaults, then the
// file if there is one (every bad line skipped with one log line), applied.
void LoadSettings();
// Hands the file to the platform's writer thread, which writes it
// atomically off the frame. 0, or -1 (logged) when there is no config folder.
int SaveSettings();
// Path of the settings file; empty when no config folder can be named.
std::string SettingsPath();

// Reads the text of a settings file over the settings and bindings in force;
// every line it cannot use is skipped with one log line naming it.
void ParseSettings(const std::string& text);
// The text SaveSettings writes, from the settings and bindings in force.
std::string FormatSettings();
// Pushes the settings to the platform (volumes, screen, scaling, sync): the
// apply step of each row that has one, in the order of the file.
void ApplySettings();

// Every frame after the input is read: Alt+Enter or F11 switches between the
// window and full screen.
void CheckWindowKeys();
// Whether the window's focus, lost this pass, pauses what is played: the
// player wants it and a game is in play. The loop hands it to the game as
// an event of the pass's input (or to the replay viewer).
bool FocusLossPauses(bool focus_lost);
