#include "assets/catalogue.h"

#include <utility>

#include "assets/font_list.h"
#include "assets/language.h"
#include "platform/platform.h"

// Like all the globals here it has static storage and starts at 0, and it keeps that value until
// LoadAssets runs.
int img_title;
int img_pause;
int img_gameover;
int img_results_backdrop;
int img_frame_top;
int img_frame_left;
// Filled by a second load of ASSET_FRAME_TOP; there is no file of its own for the bottom strip.
int img_frame_bottom;
int img_status_panel;
int img_hitmark;
int img_ball;
int img_bomb_glow;
int img_bomb_ring;
int img_bomb_cutin;
int img_life;
int img_boss_magic_circle;
int img_boss_light_rays;
int img_boss_foam_swirl;
int img_hp_bar_red;
int img_hp_bar_blue;
int img_boss_portrait;
int img_player_shot;
int img_player_shot2;
int img_boss_backdrop;

// The row is the bullet kind and the column the colour. The water drop, kind 5, has 3 cells, so
// img_bullet[5][0] to [5][2] are filled and [5][3] to [5][9] stay 0.
int img_bullet[BULLET_KIND_COUNT][BULLET_COLOUR_SLOTS];
int img_laser[LASER_CELL_SLOTS];
int img_laser_source[LASER_CELL_SLOTS];
int img_vanish[VANISH_CELLS];
int img_boss[BOSS_CELLS];
int img_player[PLAYER_CELLS];
int img_enemy[ENEMY_CELLS];
// Rows follow the item kinds, so the small score point is img_item[2], with its face at [2][0] and
// its halo at [2][1].
int img_item[ITEM_KIND_COUNT][ITEM_CELLS];
int img_digit_hud[DIGIT_CELLS];
int img_digit_result[DIGIT_CELLS];
int img_menu_on[MENU_WORD_CELLS];
int img_menu_off[MENU_WORD_CELLS];
int img_result_label[RESULT_LABEL_CELLS];
int img_rank[RANK_CELLS];

int img_title_en;
int img_pause_en;
int img_gameover_en;
int img_status_panel_en;
int img_bomb_cutin_en;
int img_boss_portrait_en;
// Sized by the Japanese sheet, so that one label index serves both tables.
int img_result_label_en[RESULT_LABEL_CELLS];

int font_small;
int font_line_latin;
int font_line_japanese;
unsigned color_white;
unsigned color_black;

// Slots are chosen by SE_* number in kLoads, so a number without an entry there keeps 0.
int se_sound[SE_TABLE_SIZE];

namespace {

// ITEM_CELLS is read from the power item's row. LoadsFitTheirHandles would accept a sheet with too
// few cells, so this pins the score point to exactly two.
static_assert(ITEM_CELLS == 2 && Asset(ASSET_ITEM_SCORE).Cells() == ITEM_CELLS,
              "every item picture holds a face and a halo");

// clang-format off
constexpr CatalogueLoad kLoads[] = {
    // Whole pictures.
    {ASSET_TITLE, &img_title, 1},
    {ASSET_PAUSE, &img_pause, 1},
    {ASSET_GAME_OVER, &img_gameover, 1},
    {ASSET_RESULTS_BACKDROP, &img_results_backdrop, 1},
    {ASSET_FRAME_TOP, &img_frame_top, 1},
    {ASSET_FRAME_LEFT, &img_frame_left, 1},
    {ASSET_FRAME_TOP, &img_frame_bottom, 1},
    {ASSET_STATUS_PANEL, &img_status_panel, 1},
    {ASSET_HIT_MARK, &img_hitmark, 1},
    {ASSET_BALL, &img_ball, 1},
    {ASSET_BOMB_GLOW, &img_bomb_glow, 1},
    {ASSET_BOMB_RING, &img_bomb_ring, 1},
    {ASSET_BOMB_CUTIN, &img_bomb_cutin, 1},
    {ASSET_LIFE, &img_life, 1},
    {ASSET_BOSS_MAGIC_CIRCLE, &img_boss_magic_circle, 1},
    {ASSET_BOSS_LIGHT_RAYS, &img_boss_light_rays, 1},
    {ASSET_BOSS_FOAM_SWIRL, &img_boss_foam_swirl, 1},
    {ASSET_HP_BAR_RED, &img_hp_bar_red, 1},
    {ASSET_HP_BAR_BLUE, &img_hp_bar_blue, 1},
    {ASSET_BOSS_PORTRAIT, &img_boss_portrait, 1},
    {ASSET_PLAYER_SHOT, &img_player_shot, 1},
    {ASSET_PLAYER_SHOT, &img_player_shot2, 1},
    {ASSET_BOSS_BACKDROP, &img_boss_backdrop, 1},
    // Sheets. A bullet row with fewer than 10 cells leaves the rest of its
    // row 0: those colours simply have no picture.
    {ASSET_BULLET_ORB_LARGE, img_bullet[0], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_ORB, img_bullet[1], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_NEEDLE, img_bullet[2], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_RICE, img_bullet[3], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_RING, img_bullet[4], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_DROP, img_bullet[5], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_ARROWHEAD, img_bullet[6], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_CHARM, img_bullet[7], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_KUNAI, img_bullet[8], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_CRYSTAL, img_bullet[9], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_DOT, img_bullet[10], BULLET_COLOUR_SLOTS},
    {ASSET_BULLET_STAR, img_bullet[11], BULLET_COLOUR_SLOTS},
    {ASSET_LASER, img_laser, LASER_CELL_SLOTS},
    {ASSET_LASER_SOURCE, img_laser_source, LASER_CELL_SLOTS},
    {ASSET_VANISH, img_vanish, VANISH_CELLS},
    {ASSET_BOSS, img_boss, BOSS_CELLS},
    {ASSET_PLAYER, img_player, PLAYER_CELLS},
    {ASSET_ENEMY, img_enemy, ENEMY_CELLS},
    {ASSET_ITEM_POWER, img_item[0], ITEM_CELLS},
    {ASSET_ITEM_GAUGE, img_item[1], ITEM_CELLS},
    {ASSET_ITEM_SCORE, img_item[2], ITEM_CELLS},
    {ASSET_ITEM_POINT, img_item[3], ITEM_CELLS},
    {ASSET_ITEM_POWER_BIG, img_item[4], ITEM_CELLS},
    {ASSET_ITEM_POINT_BIG, img_item[5], ITEM_CELLS},
    {ASSET_DIGITS_PANEL, img_digit_hud, DIGIT_CELLS},
    {ASSET_DIGITS_RESULTS, img_digit_result, DIGIT_CELLS},
    {ASSET_MENU_WORDS_ON, img_menu_on, MENU_WORD_CELLS},
    {ASSET_MENU_WORDS_OFF, img_menu_off, MENU_WORD_CELLS},
    {ASSET_RESULT_LABELS, img_result_label, RESULT_LABEL_CELLS},
    {ASSET_RANKS, img_rank, RANK_CELLS},
    // The English twins, after every other picture so that those keep their handles.
    {ASSET_TITLE_EN, &img_title_en, 1},
    {ASSET_PAUSE_EN, &img_pause_en, 1},
    {ASSET_GAME_OVER_EN, &img_gameover_en, 1},
    {ASSET_STATUS_PANEL_EN, &img_status_panel_en, 1},
    {ASSET_BOMB_CUTIN_EN, &img_bomb_cutin_en, 1},
    {ASSET_BOSS_PORTRAIT_EN, &img_boss_portrait_en, 1},
    {ASSET_RESULT_LABELS_EN, img_result_label_en, RESULT_LABEL_CELLS},
    // Sound effects, each in the se_sound slot of its number.
    {ASSET_SE_ENEMY_SHOT, &se_sound[SE_ENEMY_SHOT], 1},
    {ASSET_SE_ENEMY_DOWN, &se_sound[SE_ENEMY_DOWN], 1},
    {ASSET_SE_SHOT, &se_sound[SE_SHOT], 1},
    {ASSET_SE_PLAYER_DOWN, &se_sound[SE_PLAYER_DOWN], 1},
    {ASSET_SE_HIT, &se_sound[SE_HIT], 1},
    {ASSET_SE_BOSS_DOWN, &se_sound[SE_BOSS_DOWN], 1},
    {ASSET_SE_NO_GAUGE, &se_sound[SE_NO_GAUGE], 1},
    {ASSET_SE_BOSS_CHANGE, &se_sound[SE_BOSS_CHANGE], 1},
    {ASSET_SE_COUNT, &se_sound[SE_COUNT], 1},
    {ASSET_SE_GRAZE, &se_sound[SE_GRAZE], 1},
    {ASSET_SE_BOMB, &se_sound[SE_BOMB], 1},
    {ASSET_SE_BOMB_RELEASE, &se_sound[SE_BOMB_RELEASE], 1},
    {ASSET_SE_EXTEND, &se_sound[SE_EXTEND], 1},
    {ASSET_SE_DECIDE, &se_sound[SE_DECIDE], 1},
    {ASSET_SE_CURSOR, &se_sound[SE_CURSOR], 1},
    {ASSET_SE_PAUSE, &se_sound[SE_PAUSE], 1},
    {ASSET_SE_RESULT, &se_sound[SE_RESULT], 1},
    {ASSET_SE_RANK_S, &se_sound[SE_RANK_S], 1},
    {ASSET_SE_RANK_A, &se_sound[SE_RANK_A], 1},
    {ASSET_SE_RANK_B, &se_sound[SE_RANK_B], 1},
    {ASSET_SE_IMPACT, &se_sound[SE_IMPACT], 1},
    {ASSET_SE_ACTIVATE, &se_sound[SE_ACTIVATE], 1},
    {ASSET_SE_ITEM, &se_sound[SE_ITEM], 1},
};
// clang-format on

// Each load's file has as many cells as its handles hold at most.
constexpr bool LoadsFitTheirHandles() {
    // Evaluated by the compiler only; the table and the asset rows are both constants.
    for (const CatalogueLoad& load : kLoads) {
        const AssetFile& file = Asset(load.file);
        // Fewer cells than slots is allowed, as with the 3-cell crystal in its row of 10. More
        // would make LoadImageCells write past the row, into the next bullet kind or beyond the
        // table.
        if (file.kind == ASSET_PICTURE && file.Cells() > load.slots) return false;
        // A sound file yields a single handle, so any other slot count is a mistake in the table.
        if (file.kind != ASSET_PICTURE && load.slots != 1) return false;
    }
    return true;
}
static_assert(LoadsFitTheirHandles(), "a file has more cells than its handle table holds");

// Sound effects overlap up to this many plays of themselves.
constexpr int SE_BUFFER_COUNT = 3;
// Keep every sound, music included, compressed in memory and decode it while it plays.
constexpr int SOUND_HOLD_COMPRESSED = 2;

// Splits the table into the two groups that LoadAssets handles apart. Whatever is not a picture
// goes to LoadSoundFile.
bool IsPicture(const CatalogueLoad& load) {
    return Asset(load.file).kind == ASSET_PICTURE;
}

}  // namespace

std::span<const CatalogueLoad> CatalogueLoads() {
    // The span points at the static table itself, with no copy, so it stays valid for the whole
    // run. kLoads is private to this file and this is the way to it from outside.
    return kLoads;
}

// No load result is checked: a missing file leaves the failure value in its
// handle and the game runs on without that picture or sound. The pictures
// take their handles here, in the table's order; the title's are handed to
// the loading thread at once, to be decoded while the sounds and fonts load,
// and the rest queued by QueueOtherPictures. The sound effects are read here
// and decoded after the first frame, as the pictures are.
void LoadAssets() {
    SetSoundHoldMode(SOUND_HOLD_COMPRESSED);

    for (const CatalogueLoad& load : kLoads) {
        if (!IsPicture(load)) continue;
        const AssetFile& file = Asset(load.file);
        if (file.Cells() == 1) {
            *load.handles = LoadImageFileLater(file.path);
        } else {
            LoadImageCellsLater(file.path, file.Cells(), file.columns, file.rows, file.cell_w,
                                file.cell_h, load.handles);
        }
    }
    DecodeImageSoon(PictureInLanguage(img_title));
    DecodeImageSoon(img_menu_on[0]);
    DecodeImageSoon(img_menu_off[0]);

    font_small = MakeFont(kDialogueFont.face, kDialogueFont.size, kDialogueFont.thickness,
                          kDialogueFont.type);
    for (auto [font, row] : {std::pair{&font_line_latin, kLatinLineFont},
                             std::pair{&font_line_japanese, kJapaneseLineFont}}) {
        *font = MakeFont(row.face, row.size, row.thickness, row.type);
    }
    color_white = MakeColor(255, 255, 255);
    color_black = MakeColor(0, 0, 0);

    // The effects take their handles now and are decoded on the loading
    // thread after the first frame; a volume set before then is kept for them.
    for (const CatalogueLoad& load : kLoads) {
        if (!IsPicture(load)) {
            *load.handles = LoadSoundFileLater(Asset(load.file).path, SE_BUFFER_COUNT);
        }
    }
    for (const CatalogueLoad& load : kLoads) {
        if (!IsPicture(load)) SetSoundVolume(Asset(load.file).volume, *load.handles);
    }
}

void QueueOtherPictures() {
    // Of the pictures with words only the language in force (SetLanguage
    // queues the other's when it comes in).
    for (const CatalogueLoad& load : kLoads) {
        if (IsPicture(load) && !HasWords(load.handles[0])) QueueImageDecode(load.handles[0]);
    }
    QueuePicturesInLanguage();
}
