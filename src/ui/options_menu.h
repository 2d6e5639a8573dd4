// The option screen, title item 4: music and effect volume, screen mode,
// scaling, frame sync, pause on focus loss, the four movable buttons, the
// three readability choices, the corner counters, the language and a way back to the
// defaults. Up and down move, shot (or left and right) changes, bomb or Escape goes back
// to the title and saves the settings. The settings' rows scroll, thirteen at a time,
// above the two commands, which keep their places at the foot.
#pragma once

enum OptionRow {
    OPTION_MUSIC_VOLUME = 0,
    OPTION_EFFECT_VOLUME,
    OPTION_SCREEN,
    OPTION_SCALING,
    OPTION_FRAME_SYNC,
    OPTION_FOCUS_PAUSE,
    OPTION_SHOT,  // the four button rows follow BindAction's order
    OPTION_BOMB,
    OPTION_SLOW,
    OPTION_PAUSE,
    OPTION_SHIP_ON_TOP,
    OPTION_BACKGROUND,
    OPTION_EFFECTS,
    OPTION_COUNTERS,
    OPTION_LANGUAGE,
    OPTION_DEFAULTS,
    OPTION_BACK,
    OPTION_ROWS,
};

constexpr int OPTION_CUE_FRAMES = 150;  // a refused binding's message stays this long

extern int options_cursor;   // OptionRow
extern int options_waiting;  // the button row waiting for a key or pad button, -1: none
extern int options_cue;      // frames the refusal message has left to show

void OpenOptionsMenu();
// One frame of the screen, run while the OPTION scene is shown.
void OptionsMenu();
