#include "assets/catalogue.h"

#include "platform/platform.h"

int img_title;
int img_pause;
int img_gameover;
int img_clear;
int img_frame_top;
int img_frame_left;
int img_frame_bottom;
int img_frame_right;
int img_hitmark;
int img_ball;
int img_bomb;
int img_bomb_ring;
int img_bomb_cutin;
int img_life;
int img_boss_back;
int img_boss_back3;
int img_boss_back4;
int img_hp;
int img_hp_boss;
int img_boss_portrait;
int img_player_shot;
int img_player_shot2;
int img_scroll;

int img_bullet[BULLET_KIND_COUNT][BULLET_COLOUR_SLOTS];
int img_laser[LASER_CELL_SLOTS];
int img_laser_source[LASER_CELL_SLOTS];
int img_vanish[VANISH_CELLS];
int img_boss[BOSS_CELLS];
int img_player[PLAYER_CELLS];
int img_enemy[ENEMY_CELLS];
int img_item[ITEM_KIND_COUNT][ITEM_CELLS];
int img_digit_hud[DIGIT_CELLS];
int img_digit_result[DIGIT_CELLS];
int img_menu_on[MENU_WORD_CELLS];
int img_menu_off[MENU_WORD_CELLS];
int img_result_label[RESULT_LABEL_CELLS];
int img_rank[RANK_CELLS];

int font_small;
unsigned color_white;
unsigned color_black;

int se_sound[SE_TABLE_SIZE];

namespace {

// One whole picture and the handle it lands in.
struct SingleImage {
    int* handle;       // where the handle goes
    const char* path;  // file under the game folder
};

// The single pictures, in loading order. The top and bottom frame strips,
// and the two player shot kinds, load one file twice on purpose: each use
// keeps its own handle.
constexpr SingleImage kSingleImages[] = {
    {&img_title, "item/picture/背景/タイトル.png"},
    {&img_pause, "item/picture/枠/一時停止.png"},
    {&img_gameover, "item/picture/枠/ゲームオーバー.png"},
    {&img_clear, "item/picture/枠/クリア.png"},
    {&img_frame_top, "item/picture/枠/枠３.png"},
    {&img_frame_left, "item/picture/枠/枠２.png"},
    {&img_frame_bottom, "item/picture/枠/枠３.png"},
    {&img_frame_right, "item/picture/枠/枠１.png"},
    {&img_hitmark, "item/picture/そのほか/atari.png"},
    {&img_ball, "item/picture/そのほか/ball.png"},
    {&img_bomb, "item/picture/エフェクト/bom.png"},
    {&img_bomb_ring, "item/picture/エフェクト/bom1.png"},
    {&img_bomb_cutin, "item/picture/キャラクタ/楓bom.png"},
    {&img_life, "item/picture/そのほか/life.png"},
    {&img_boss_back, "item/picture/エフェクト/bossback.png"},
    {&img_boss_back3, "item/picture/エフェクト/bossback3.png"},
    {&img_boss_back4, "item/picture/エフェクト/bossback4.png"},
    {&img_hp, "item/picture/枠/hp.png"},
    {&img_hp_boss, "item/picture/枠/hp_boss.png"},
    {&img_boss_portrait, "item/picture/キャラクタ/渚グラ.png"},
    {&img_player_shot, "item/picture/弾/myb1.png"},
    {&img_player_shot2, "item/picture/弾/myb1.png"},
    {&img_scroll, "item/picture/背景/scroll0.png"},
};

// A picture cut into equal cells, numbered row by row from the top-left.
struct CellImage {
    int* cells;        // first handle of the table (or table row) filled
    const char* path;  // file under the game folder
    int count;         // cells cut
    int columns;       // cells across
    int rows;          // cells down
    int cell_w;        // cell size in pixels
    int cell_h;
};

// The cut pictures, in loading order. A bullet row with fewer than 10 cells
// leaves the rest of its row 0: those colours simply have no picture.
constexpr CellImage kCellImages[] = {
    {img_bullet[0], "item/picture/弾/b0.png", 5, 5, 1, 76, 76},
    {img_bullet[1], "item/picture/弾/b1.png", 6, 6, 1, 22, 22},
    {img_bullet[2], "item/picture/弾/b2.png", 10, 10, 1, 5, 120},
    {img_bullet[3], "item/picture/弾/b3.png", 5, 5, 1, 19, 34},
    {img_bullet[4], "item/picture/弾/b4.png", 10, 10, 1, 38, 38},
    {img_bullet[5], "item/picture/弾/b5.png", 3, 3, 1, 14, 16},
    {img_bullet[6], "item/picture/弾/b6.png", 3, 3, 1, 14, 18},
    {img_bullet[7], "item/picture/弾/b7.png", 4, 4, 1, 20, 25},
    {img_bullet[8], "item/picture/弾/b8.png", 10, 10, 1, 12, 18},
    {img_bullet[9], "item/picture/弾/b9.png", 3, 3, 1, 13, 19},
    {img_bullet[10], "item/picture/弾/b10.png", 8, 8, 1, 8, 8},
    {img_bullet[11], "item/picture/弾/b11.png", 8, 8, 1, 35, 32},
    {img_laser, "item/picture/弾/l0.png", 2, 2, 1, 30, 460},
    {img_laser_source, "item/picture/弾/l0_moto.png", 2, 2, 1, 70, 70},
    {img_vanish, "item/picture/エフェクト/消滅.png", 5, 5, 1, 140, 140},
    {img_boss, "item/picture/キャラクタ/渚.png", 2, 2, 1, 60, 60},
    {img_player, "item/picture/キャラクタ/楓.png", 12, 4, 3, 73, 73},
    {img_enemy, "item/picture/キャラクタ/敵.png", 9, 3, 3, 32, 32},
    {img_item[0], "item/picture/アイテム/p0.png", 2, 2, 1, 35, 35},
    {img_item[1], "item/picture/アイテム/p1.png", 2, 2, 1, 35, 35},
    {img_item[2], "item/picture/アイテム/p2.png", 2, 2, 1, 15, 15},
    {img_item[3], "item/picture/アイテム/p3.png", 2, 2, 1, 35, 35},
    {img_item[4], "item/picture/アイテム/p4.png", 2, 2, 1, 35, 35},
    {img_item[5], "item/picture/アイテム/p5.png", 2, 2, 1, 35, 35},
    {img_digit_hud, "item/picture/枠/2.png", 10, 10, 1, 16, 18},
    {img_digit_result, "item/picture/枠/3.png", 10, 10, 1, 16, 18},
    {img_menu_on, "item/picture/枠/mozi.png", 9, 1, 9, 200, 60},
    {img_menu_off, "item/picture/枠/mozi2.png", 9, 1, 9, 200, 60},
    {img_result_label, "item/picture/枠/成績.png", 6, 1, 6, 200, 50},
    {img_rank, "item/picture/枠/4.png", 6, 6, 1, 84, 100},
};

// One sound effect: its slot in se_sound, its file and its volume (0-255).
struct SoundEffectFile {
    int number;        // SE_* number
    const char* path;  // file under the game folder
    int volume;        // set after every effect has been loaded
};

// clang-format off
constexpr SoundEffectFile kSoundEffects[] = {
    {SE_ENEMY_SHOT, "item/SE/敵弾.wav", 14},
    {SE_ENEMY_DOWN, "item/SE/撃破.wav", 32},
    {SE_SHOT, "item/SE/ショット.wav", 32},
    {SE_PLAYER_DOWN, "item/SE/自機消滅.wav", 64},
    {SE_HIT, "item/SE/命中.wav", 32},
    {SE_BOSS_DOWN, "item/SE/ボス撃破.wav", 64},
    {SE_NO_GAUGE, "item/SE/妖術０％.wav", 64},
    {SE_BOSS_CHANGE, "item/SE/ボスチェンジ.wav", 14},
    {SE_COUNT, "item/SE/カウント.wav", 64},
    {SE_GRAZE, "item/SE/かすり.wav", 24},
    {SE_BOMB, "item/SE/ボム.wav", 64},
    {SE_BOMB_RELEASE, "item/SE/ボム放.wav", 64},
    {SE_EXTEND, "item/SE/1up.wav", 64},
    {SE_DECIDE, "item/SE/決定.wav", 64},
    {SE_CURSOR, "item/SE/カーソル.wav", 13},
    {SE_PAUSE, "item/SE/一時停止.wav", 34},
    {SE_RESULT, "item/SE/結果.wav", 255},
    {SE_RANK_S, "item/SE/Ｓランク.wav", 255},
    {SE_RANK_A, "item/SE/Ａランク.wav", 255},
    {SE_RANK_B, "item/SE/Ｂランク.wav", 255},
    {SE_IMPACT, "item/SE/衝撃.wav", 32},
    {SE_ACTIVATE, "item/SE/発動.wav", 64},
    {SE_ITEM, "item/SE/アイテムゲット.wav", 4},
};
// clang-format on

// Sound effects overlap up to this many plays of themselves.
constexpr int SE_BUFFER_COUNT = 3;
// Keep every sound, music included, compressed in memory and decode it while it plays.
constexpr int SOUND_HOLD_COMPRESSED = 2;

constexpr const char* DIALOGUE_FONT_FACE = "HGPｺﾞｼｯｸE";
constexpr int DIALOGUE_FONT_SIZE = 15;
constexpr int DIALOGUE_FONT_THICKNESS = 2;

}  // namespace

// No load result is checked: a missing file leaves the failure value in its
// handle and the game runs on without that picture or sound.
void LoadAssets() {
    SetSoundHoldMode(SOUND_HOLD_COMPRESSED);

    for (const SingleImage& image : kSingleImages) *image.handle = LoadImageFile(image.path);
    for (const CellImage& image : kCellImages) {
        LoadImageCells(image.path, image.count, image.columns, image.rows, image.cell_w,
                       image.cell_h, image.cells);
    }

    font_small = MakeFont(DIALOGUE_FONT_FACE, DIALOGUE_FONT_SIZE, DIALOGUE_FONT_THICKNESS,
                          FONT_ANTIALIAS_EDGE);
    color_white = MakeColor(255, 255, 255);
    color_black = MakeColor(0, 0, 0);

    for (const SoundEffectFile& effect : kSoundEffects) {
        se_sound[effect.number] = LoadSoundFile(effect.path, SE_BUFFER_COUNT);
    }
    for (const SoundEffectFile& effect : kSoundEffects) {
        SetSoundVolume(effect.volume, se_sound[effect.number]);
    }
}
