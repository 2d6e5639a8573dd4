// Every picture, font, colour and sound effect the game loads at start-up.
// LoadAssets fills these handles once in the first frame; nothing here is
// freed or reloaded afterwards. A file that fails to load leaves the
// platform's failure value in its handle, and the game simply runs without it.
#pragma once

#include "audio/sound.h"

// ---- cell tables: how many handles each holds --------------------------------
constexpr int BULLET_KIND_COUNT = 12;    // bullet kinds, rows of img_bullet
constexpr int BULLET_COLOUR_SLOTS = 10;  // handles per bullet kind (colour cells)
constexpr int ITEM_KIND_COUNT = 6;       // item kinds, rows of img_item
constexpr int ITEM_CELLS = 2;            // face and halo of an item
constexpr int LASER_CELL_SLOTS = 10;     // one row of 10 (kind 0 only; cells 0-1 loaded)
constexpr int VANISH_CELLS = 5;
constexpr int BOSS_CELLS = 2;
constexpr int PLAYER_CELLS = 12;  // 4 columns x 3 rows: straight, bank right, bank left
constexpr int ENEMY_CELLS = 9;    // 3 x 3: facing row x animation step
constexpr int DIGIT_CELLS = 10;
constexpr int MENU_WORD_CELLS = 9;  // 0-5 title menu, 6-8 pause and game-over menus
constexpr int RESULT_LABEL_CELLS = 6;
constexpr int RANK_CELLS = 6;  // best rank first

// ---- single images -----------------------------------------------------------
extern int img_title;          // title screen background
extern int img_pause;          // pause screen picture
extern int img_gameover;       // game-over picture
extern int img_clear;          // stage-clear picture, opened on the results screen
extern int img_frame_top;      // top strip of the screen frame
extern int img_frame_left;     // left strip of the screen frame
extern int img_frame_bottom;   // bottom strip (same file as the top, its own handle)
extern int img_frame_right;    // status panel background
extern int img_hitmark;        // the ship's hit-point marker in slow mode
extern int img_ball;           // small balls beside the ship
extern int img_bomb;           // bomb glow
extern int img_bomb_ring;      // bomb ring
extern int img_bomb_cutin;     // character cut-in of the bomb
extern int img_life;           // life icon of the status panel
extern int img_boss_back;      // boss aura
extern int img_boss_back3;     // boss aura
extern int img_boss_back4;     // boss aura
extern int img_hp;             // boss hit-point bar, stage backdrop
extern int img_hp_boss;        // boss hit-point bar, boss backdrop
extern int img_boss_portrait;  // boss character cut-in at a phase change
extern int img_player_shot;    // player shot, kind 0
extern int img_player_shot2;   // player shot, kind 1 (same file, own handle; never fired)
extern int img_scroll;         // scrolling boss backdrop

// ---- cell images ---------------------------------------------------------------
// [kind][colour]; read flat as kind * 10 + colour. Rows whose file has fewer
// than 10 cells keep 0 in the rest.
extern int img_bullet[BULLET_KIND_COUNT][BULLET_COLOUR_SLOTS];
extern int img_laser[LASER_CELL_SLOTS];         // beam, indexed kind * 10 + colour
extern int img_laser_source[LASER_CELL_SLOTS];  // beam source, same index
extern int img_vanish[VANISH_CELLS];            // vanishing bursts
extern int img_boss[BOSS_CELLS];                // boss sprite
extern int img_player[PLAYER_CELLS];            // ship sprite
extern int img_enemy[ENEMY_CELLS];              // enemy sprite
// [kind][cell]: cell 0 the face, cell 1 the halo; read flat as 2 * kind + cell.
extern int img_item[ITEM_KIND_COUNT][ITEM_CELLS];
extern int img_digit_hud[DIGIT_CELLS];            // digits of the status panel
extern int img_digit_result[DIGIT_CELLS];         // digits of the results screen
extern int img_menu_on[MENU_WORD_CELLS];          // menu words, highlighted
extern int img_menu_off[MENU_WORD_CELLS];         // menu words, plain
extern int img_result_label[RESULT_LABEL_CELLS];  // results screen labels
extern int img_rank[RANK_CELLS];                  // rank letters, best first

// ---- font and colours ----------------------------------------------------------
extern int font_small;        // dialogue text
extern unsigned color_white;  // texts, veils, boxes
extern unsigned color_black;  // veils, boxes

// ---- sound effects -------------------------------------------------------------
// Indexed by the SE_* numbers of audio/sound.h; unlisted entries stay 0.
extern int se_sound[SE_TABLE_SIZE];

// Loads everything above, in catalogue order; called once in the start-up frame.
void LoadAssets();
