// What the option screen and the music room share: their backdrop (the title
// picture under a dark veil, the screen's own word on top), their fonts and
// colours, and the reading of menu presses.
#pragma once

#include <cstdint>

constexpr unsigned MENU_TEXT_PLAIN = 0xd8dcf0;      // the plain menu words' ivory
constexpr unsigned MENU_TEXT_HIGHLIGHT = 0xffc040;  // the highlighted words' gold
constexpr unsigned MENU_TEXT_DIM = 0x8890b8;        // notes and help
constexpr unsigned MENU_TEXT_REFUSED = 0xff6050;    // a refused change

extern int font_menu;  // rows of the option screen and the music room
extern int font_note;  // the smaller notes under them

// Start-up, after the platform is up: the two fonts.
void LoadMenuFonts();
// The title picture, a veil, and menu word `heading_cell` at the top.
void DrawMenuBackdrop(int heading_cell);
// Text in a colour given as 0xRRGGBB.
void DrawMenuText(int x, int y, unsigned rgb, int font, const char* text);
// Pressed on this frame (hold count 1) of a pad bit of button_map, or of a key.
bool MenuPressed(std::int32_t button);
bool KeyPressed(int key_code);
