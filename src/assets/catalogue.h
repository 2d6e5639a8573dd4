// Every picture, font, colour and sound effect the game loads at start-up.
// LoadAssets fills these handles once in the first frame; nothing here is
// freed or reloaded afterwards. A file that fails to load leaves the
// platform's failure value in its handle, and the game simply runs without it.
#pragma once

#include <span>

#include "assets/asset_list.h"
#include "audio/sound.h"

// ---- cell tables: how many handles each holds --------------------------------
// A table as large as its file's cells takes its size from the file's row.
constexpr int BULLET_KIND_COUNT = BULLET_PICTURE_ROWS;  // bullet kinds, rows of img_bullet
constexpr int BULLET_COLOUR_SLOTS = 10;                 // handles per bullet kind (colour cells)
constexpr int ITEM_KIND_COUNT = ITEM_PICTURE_ROWS;      // item kinds, rows of img_item
constexpr int ITEM_CELLS = Asset(ASSET_ITEM_POWER).Cells();  // face and halo of an item
constexpr int LASER_CELL_SLOTS = 10;  // one row of 10 (kind 0 only; cells 0-1 loaded)
constexpr int VANISH_CELLS = Asset(ASSET_VANISH).Cells();
constexpr int BOSS_CELLS = Asset(ASSET_BOSS).Cells();
// 4 columns x 3 rows: straight, bank right, bank left
constexpr int PLAYER_CELLS = Asset(ASSET_PLAYER).Cells();
constexpr int ENEMY_CELLS = Asset(ASSET_ENEMY).Cells();  // 3 x 3: facing row x animation step
constexpr int DIGIT_CELLS = Asset(ASSET_DIGITS_PANEL).Cells();
// 0-5 title menu, 6-8 pause and game-over menus
constexpr int MENU_WORD_CELLS = Asset(ASSET_MENU_WORDS_ON).Cells();
constexpr int RESULT_LABEL_CELLS = Asset(ASSET_RESULT_LABELS).Cells();
constexpr int RANK_CELLS = Asset(ASSET_RANKS).Cells();  // best rank first

// ---- single images -----------------------------------------------------------
// What each picture shows is written in its row of assets/asset_list.h.
extern int img_title;              // title screen background
extern int img_pause;              // pause screen picture
extern int img_gameover;           // game-over picture
extern int img_results_backdrop;   // results screen backdrop, opened downward
extern int img_frame_top;          // top strip of the screen frame
extern int img_frame_left;         // left strip of the screen frame
extern int img_frame_bottom;       // bottom strip (same file as the top, its own handle)
extern int img_status_panel;       // status panel right of the playfield
extern int img_hitmark;            // the ship's hit-point marker in slow mode
extern int img_ball;               // small balls beside the ship
extern int img_bomb_glow;          // bomb glow
extern int img_bomb_ring;          // bomb ring
extern int img_bomb_cutin;         // character cut-in of the bomb
extern int img_life;               // life icon of the status panel
extern int img_boss_magic_circle;  // boss aura: the large turning magic circle
extern int img_boss_light_rays;    // boss aura: the wide rays of light behind it
extern int img_boss_foam_swirl;    // boss aura: the small swirls wandering round the boss
extern int img_hp_bar_red;         // boss hit-point bar over the stage scenery
extern int img_hp_bar_blue;        // boss hit-point bar over the boss backdrop
extern int img_boss_portrait;      // boss character cut-in at a phase change
extern int img_player_shot;        // player shot, kind 0
extern int img_player_shot2;       // player shot, kind 1 (same file, own handle; never fired)
extern int img_boss_backdrop;      // deep water scrolling behind the boss in some phases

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

// ---- English twins ---------------------------------------------------------------
// The pictures with words again, their words in English; drawn in place of
// their Japanese twins through PictureInLanguage (assets/language.h).
extern int img_title_en;
extern int img_pause_en;
extern int img_gameover_en;
extern int img_status_panel_en;
extern int img_bomb_cutin_en;
extern int img_boss_portrait_en;
extern int img_result_label_en[RESULT_LABEL_CELLS];

// ---- font and colours ----------------------------------------------------------
extern int font_small;  // dialogue text
// The screens' lines (assets/font_list.h): English, and Japanese.
extern int font_line_latin;
extern int font_line_japanese;
// The one of the language in force.
int LineFontInLanguage();
extern unsigned color_white;  // texts, veils, boxes
extern unsigned color_black;  // veils, boxes

// ---- sound effects -------------------------------------------------------------
// Indexed by the SE_* numbers of audio/sound.h; unlisted entries stay 0.
extern int se_sound[SE_TABLE_SIZE];

// One load of LoadAssets: a file of assets/asset_list.h and the handles it
// fills, its cells from the first one on.
struct CatalogueLoad {
    AssetId file;
    int* handles;  // the handle, or the first handle of its table (or table row)
    int slots;     // handles of that table or row; those past the file's cells stay 0
};

// Every load, in loading order: the pictures, then the sound effects. Two
// files load twice on purpose, each use keeping its own handle: the top
// strip of the frame (also drawn at the bottom) and the player shot.
std::span<const CatalogueLoad> CatalogueLoads();

// Loads everything above, in catalogue order; called once in the start-up frame.
// The title's pictures, in the language in force, go to the loading thread at once.
void LoadAssets();
// Queues the pictures LoadAssets did not hand on at once (all but the
// title's) for the platform's loading thread, to be decoded after the first
// frame: of the pictures with words, those of the language in force alone.
void QueueOtherPictures();
