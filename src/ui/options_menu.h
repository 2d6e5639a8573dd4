// The option screen, title item 4: music and effect volume, the language,
// screen mode, scaling, frame sync, pause on focus loss, the four movable
// buttons and the four directions' keys, the menus' repeat, the stick's dead
// zone, the three readability choices, the corner counters and a way back to
// the defaults (which keeps the language). Up and down move, shot (or left and
// right) changes, bomb or Escape goes back to the title and saves the
// settings. The settings' rows scroll, thirteen at a time, above the two
// commands, which keep their places at the foot; marks beside the list say
// when rows are scrolled away above or below. The footer names the keys that
// act on the row under the cursor, as they are bound now.
#pragma once

enum OptionRow {
    OPTION_MUSIC_VOLUME = 0,
    OPTION_EFFECT_VOLUME,
    OPTION_LANGUAGE,
    OPTION_SCREEN,
    OPTION_SCALING,
    OPTION_FRAME_SYNC,
    OPTION_FOCUS_PAUSE,
    OPTION_SHOT,  // the eight button rows follow BindAction's order
    OPTION_BOMB,
    OPTION_SLOW,
    OPTION_PAUSE,
    OPTION_UP,
    OPTION_DOWN,
    OPTION_LEFT,
    OPTION_RIGHT,
    OPTION_MENU_REPEAT,
    OPTION_STICK_DEAD_ZONE,
    OPTION_SHIP_ON_TOP,
    OPTION_BACKGROUND,
    OPTION_EFFECTS,
    OPTION_COUNTERS,
    OPTION_BOSS_TIMER,
    OPTION_DEFAULTS,
    OPTION_BACK,
    OPTION_ROWS,
};

constexpr int OPTION_CUE_FRAMES = 150;  // a refused binding's message stays this long

extern int options_cursor;   // OptionRow
extern int options_waiting;  // the button row waiting for a key or pad button, -1: none
extern int options_cue;      // frames the refusal message has left to show

constexpr int OPTION_SHOWN_ROWS = 13;  // of the settings' rows on the screen at a time

void OpenOptionsMenu();
// The footer for the row under the cursor, in the language in force: only the
// keys that act on it, by the names they are bound to now.
void OptionsHelpLine(char* out, int size);
// The first of the settings' rows on the screen (the list scrolled past the ones above).
int OptionsFirstShownRow();
// One frame of the screen, run while the OPTION scene is shown.
void OptionsMenu();
