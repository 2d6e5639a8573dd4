// The one list menu every menu screen is built from: the title, pause, game
// over, OPTION, MUSIC ROOM, PRACTICE and REPLAY. It gives them their look (the
// backdrop, fonts and colours of the option screen and the music room; the
// text panel of the practice and replay lists), one cursor with its sound,
// the highlight's nudge, the reading of presses, and help lines that name the
// keys the buttons are bound to.
#pragma once

#include <cstdint>

// ---- look ---------------------------------------------------------------------------------
constexpr unsigned MENU_TEXT_PLAIN = 0xd8dcf0;      // the plain menu words' ivory
constexpr unsigned MENU_TEXT_HIGHLIGHT = 0xffc040;  // the highlighted words' gold
constexpr unsigned MENU_TEXT_DIM = 0x8890b8;        // notes and help
constexpr unsigned MENU_TEXT_REFUSED = 0xff6050;    // a refused change
constexpr int MENU_TEXT_LINE_HEIGHT = 22;           // pixels between two lines of a text list

extern int font_menu;  // rows of the option screen and the music room
extern int font_note;  // the smaller notes under them

// Start-up, after the platform is up: the two fonts.
void LoadMenuFonts();
// The title picture, a veil, and menu word `heading_cell` at the top.
void DrawMenuBackdrop(int heading_cell);
// Text in a colour given as 0xRRGGBB.
void DrawMenuText(int x, int y, unsigned rgb, int font, const char* text);
// At the foot of the field, while the last write of the scores was given up:
// the player learns the result was lost, not only the log.
void DrawScoreNotSavedNote();

// The text lists of PRACTICE and REPLAY: a dark panel with a heading and a
// note, item line `index` (0 at the top) highlighted when chosen, a line in a
// colour of its own below the items (warnings, errors), and the help line.
void DrawMenuPanel(const char* heading, const char* note);
void DrawMenuLine(int index, bool chosen, const char* text);
// A dim note at the right of item line `index` (the practice history).
void DrawMenuLineNote(int index, const char* text);
void DrawMenuWarning(int row, const char* text);
void DrawMenuHint(const char* text);
// The help line of a text list: "<shot key>: `choose`   <bomb key>: `back`",
// with the keys the shot and bomb buttons are bound to now.
// The key of a movable button (BindAction) as a hint names it: "Z", "SPACE".
const char* BoundKeyName(int action);
void DrawChooseBackHint(const char* choose, const char* back);
// The same for a page with nothing to choose: "<bomb key>: `back`".
void DrawBackHint(const char* back);

// ---- cursor and presses -------------------------------------------------------------------
// How a menu shows its chosen item: picture or text words whose highlight
// steps aside (the nudge), or the plain lines of a text list.
enum class MenuLook { Nudged, Lines };

// Down then up, each wrapping over `items`; both in one frame leave the
// cursor in place. Each move plays the cursor sound and, in a nudged menu,
// starts the highlight's nudge again. Outside a game a held direction
// repeats as MENU REPEAT says (MenuRepeated).
void MoveMenuCursor(int* cursor, int items, MenuLook look);
// Pressed on this frame (hold count 1) of a pad bit of button_map, or of a key.
bool MenuPressed(std::int32_t button);
// A held button's repeats: after `delay` frames held, then every `every`.
struct KeyRepeat {
    int delay;
    int every;
};
// Of a MenuRepeat setting; {0, 0} for off.
KeyRepeat MenuRepeatOf(int setting);
// The repeat a page outside the menus gives every player (the name page's letters).
constexpr KeyRepeat kPageRepeat = {20, 5};
// True on the frame a hold count of `hold` frames presses or repeats.
bool HoldFires(std::int32_t hold, KeyRepeat repeat);
// Pressed on this frame, or repeated by MENU REPEAT while held, outside a game
// only: the pause and game-over menus are part of what a replay plays, so a
// held button there is one press whatever the setting.
bool MenuRepeated(std::int32_t button);
bool KeyPressed(int key_code);

// ---- the nudge ----------------------------------------------------------------------------
constexpr int NUDGE_STEP = 3;  // pixels per step of the highlight nudge
extern int nudge_offset;       // highlighted word drawn this many pixels to the left
extern int nudge_count;        // step of the nudge
extern int nudge_done;         // 1 once the nudge has settled
// One frame of the highlight nudge shared by the nudged menus.
void UpdateNudge();
