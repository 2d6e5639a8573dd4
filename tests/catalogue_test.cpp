// LoadAssets against the generated item/ tree of the build, and against an
// empty folder: every handle filled, cut at the right cell size, nothing
// written past a row's cells, and a missing file leaving only its own handle dead.
#include "assets/catalogue.h"

#include <cstring>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

struct NamedHandle {
    const char* name;
    int* handle;
};

const NamedHandle kSingles[] = {
    {"title", &img_title},
    {"pause", &img_pause},
    {"gameover", &img_gameover},
    {"clear", &img_clear},
    {"frame_top", &img_frame_top},
    {"frame_left", &img_frame_left},
    {"frame_bottom", &img_frame_bottom},
    {"frame_right", &img_frame_right},
    {"hitmark", &img_hitmark},
    {"ball", &img_ball},
    {"bomb", &img_bomb},
    {"bomb_ring", &img_bomb_ring},
    {"bomb_cutin", &img_bomb_cutin},
    {"life", &img_life},
    {"boss_back", &img_boss_back},
    {"boss_back3", &img_boss_back3},
    {"boss_back4", &img_boss_back4},
    {"hp", &img_hp},
    {"hp_boss", &img_hp_boss},
    {"boss_portrait", &img_boss_portrait},
    {"player_shot", &img_player_shot},
    {"player_shot2", &img_player_shot2},
    {"scroll", &img_scroll},
};

// A cell table (or one row of one), how many cells it loads out of how many
// slots it has, and the size every loaded cell must have.
struct CellTable {
    const char* name;
    int* cells;
    int loaded;
    int slots;
    int w, h;
};

const CellTable kCellTables[] = {
    {"bullet 0", img_bullet[0], 5, 10, 76, 76},
    {"bullet 1", img_bullet[1], 6, 10, 22, 22},
    {"bullet 2", img_bullet[2], 10, 10, 5, 120},
    {"bullet 3", img_bullet[3], 5, 10, 19, 34},
    {"bullet 4", img_bullet[4], 10, 10, 38, 38},
    {"bullet 5", img_bullet[5], 3, 10, 14, 16},
    {"bullet 6", img_bullet[6], 3, 10, 14, 18},
    {"bullet 7", img_bullet[7], 4, 10, 20, 25},
    {"bullet 8", img_bullet[8], 10, 10, 12, 18},
    {"bullet 9", img_bullet[9], 3, 10, 13, 19},
    {"bullet 10", img_bullet[10], 8, 10, 8, 8},
    {"bullet 11", img_bullet[11], 8, 10, 35, 32},
    {"laser", img_laser, 2, LASER_CELL_SLOTS, 30, 460},
    {"laser source", img_laser_source, 2, LASER_CELL_SLOTS, 70, 70},
    {"vanish", img_vanish, 5, VANISH_CELLS, 140, 140},
    {"boss", img_boss, 2, BOSS_CELLS, 60, 60},
    {"player", img_player, 12, PLAYER_CELLS, 73, 73},
    {"enemy", img_enemy, 9, ENEMY_CELLS, 32, 32},
    {"item 0", img_item[0], 2, 2, 35, 35},
    {"item 1", img_item[1], 2, 2, 35, 35},
    {"item 2", img_item[2], 2, 2, 15, 15},
    {"item 3", img_item[3], 2, 2, 35, 35},
    {"item 4", img_item[4], 2, 2, 35, 35},
    {"item 5", img_item[5], 2, 2, 35, 35},
    {"digit hud", img_digit_hud, 10, DIGIT_CELLS, 16, 18},
    {"digit result", img_digit_result, 10, DIGIT_CELLS, 16, 18},
    {"menu on", img_menu_on, 9, MENU_WORD_CELLS, 200, 60},
    {"menu off", img_menu_off, 9, MENU_WORD_CELLS, 200, 60},
    {"result label", img_result_label, 6, RESULT_LABEL_CELLS, 200, 50},
    {"rank", img_rank, 6, RANK_CELLS, 84, 100},
};

const int kEffectNumbers[] = {
    SE_ENEMY_SHOT, SE_ENEMY_DOWN,  SE_SHOT,   SE_PLAYER_DOWN, SE_HIT,    SE_BOSS_DOWN,
    SE_NO_GAUGE,   SE_BOSS_CHANGE, SE_COUNT,  SE_GRAZE,       SE_BOMB,   SE_BOMB_RELEASE,
    SE_EXTEND,     SE_DECIDE,      SE_CURSOR, SE_PAUSE,       SE_RESULT, SE_RANK_S,
    SE_RANK_A,     SE_RANK_B,      SE_IMPACT, SE_ACTIVATE,    SE_ITEM};

bool IsEffectNumber(int n) {
    for (int e : kEffectNumbers) {
        if (e == n) return true;
    }
    return false;
}

// Every handle back to the zero it has before the start-up frame.
void ClearCatalogue() {
    for (const NamedHandle& single : kSingles) *single.handle = 0;
    for (const CellTable& table : kCellTables) {
        for (int i = 0; i < table.slots; ++i) table.cells[i] = 0;
    }
    std::memset(se_sound, 0, sizeof se_sound);
    font_small = 0;
}

class CatalogueTest : public GeneratedAssetsPlatform {
protected:
    // The build always generates the tree: a missing file is a failure here.
    std::vector<std::string> NeededFiles() const override { return {}; }
    void SetUp() override {
        GeneratedAssetsPlatform::SetUp();
        ClearCatalogue();
    }
    void TearDown() override {
        ClearCatalogue();
        GeneratedAssetsPlatform::TearDown();
    }
};

TEST_F(CatalogueTest, GeneratedTreeFillsEverySingleImage) {
    LoadAssets();
    for (const NamedHandle& single : kSingles) {
        SCOPED_TRACE(single.name);
        int w = 0, h = 0;
        EXPECT_GT(*single.handle, 0);
        EXPECT_EQ(GetImageSize(*single.handle, &w, &h), 0);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
    }
    // One file, two handles: each strip and each shot kind keeps its own.
    EXPECT_NE(img_frame_top, img_frame_bottom);
    EXPECT_NE(img_player_shot, img_player_shot2);
}

TEST_F(CatalogueTest, GeneratedTreeFillsCellsAtTheirSizeAndLeavesTheRestZero) {
    LoadAssets();
    for (const CellTable& table : kCellTables) {
        SCOPED_TRACE(table.name);
        for (int i = 0; i < table.loaded; ++i) {
            SCOPED_TRACE(i);
            int w = 0, h = 0;
            ASSERT_GT(table.cells[i], 0);
            ASSERT_EQ(GetImageSize(table.cells[i], &w, &h), 0);
            EXPECT_EQ(w, table.w);
            EXPECT_EQ(h, table.h);
        }
        for (int i = table.loaded; i < table.slots; ++i) {
            EXPECT_EQ(table.cells[i], 0) << "slot " << i << " lies beyond the file's cells";
        }
    }
}

TEST_F(CatalogueTest, GeneratedTreeFillsEveryListedEffectAndNothingElse) {
    LoadAssets();
    for (int n = 0; n < SE_TABLE_SIZE; ++n) {
        SCOPED_TRACE(n);
        if (IsEffectNumber(n)) {
            EXPECT_GT(se_sound[n], 0);
        } else {
            EXPECT_EQ(se_sound[n], 0);
        }
    }
    // Loaded whole at start-up: an effect plays straight away.
    EXPECT_EQ(PlaySoundHandle(se_sound[SE_DECIDE], SOUND_PLAY_ONCE), 0);
    EXPECT_EQ(IsSoundPlaying(se_sound[SE_DECIDE]), 1);
}

TEST_F(CatalogueTest, FontAndColoursAreMade) {
    LoadAssets();
    EXPECT_GT(font_small, 0) << "a fallback face stands in for the original one";
    EXPECT_EQ(color_white, MakeColor(255, 255, 255));
    EXPECT_EQ(color_black, MakeColor(0, 0, 0));
    EXPECT_NE(color_white, color_black);
}

// An empty game folder: every load fails, loading still goes through the
// whole catalogue, and the slots beyond each row's cells keep their zero.
class CatalogueMissingTest : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ClearCatalogue();
    }
    void TearDown() override {
        ClearCatalogue();
        HeadlessPlatform::TearDown();
    }
};

TEST_F(CatalogueMissingTest, MissingFilesLeaveTheFailureValueAndLoadingGoesOn) {
    LoadAssets();
    for (const NamedHandle& single : kSingles) EXPECT_EQ(*single.handle, -1) << single.name;
    for (const CellTable& table : kCellTables) {
        SCOPED_TRACE(table.name);
        for (int i = 0; i < table.loaded; ++i) EXPECT_EQ(table.cells[i], -1) << i;
        for (int i = table.loaded; i < table.slots; ++i) EXPECT_EQ(table.cells[i], 0) << i;
    }
    for (int n : kEffectNumbers) EXPECT_EQ(se_sound[n], -1) << n;
}

TEST_F(CatalogueMissingTest, OneMissingFileDoesNotDisturbTheOthers) {
    // Only the sound of the cursor is present: it alone loads.
    const std::filesystem::path from =
        std::filesystem::path(QUORVEL_BUILD_DIR) / "item/SE/カーソル.wav";
    ASSERT_TRUE(std::filesystem::exists(from));
    std::filesystem::create_directories(File("item/SE"));
    std::filesystem::copy_file(from, File("item/SE/カーソル.wav"));
    LoadAssets();
    EXPECT_GT(se_sound[SE_CURSOR], 0);
    EXPECT_EQ(se_sound[SE_DECIDE], -1);
    EXPECT_EQ(se_sound[SE_PAUSE], -1);
}

}  // namespace
