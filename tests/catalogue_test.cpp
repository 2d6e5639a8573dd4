// LoadAssets against the generated item/ tree of the build, and against an
// empty folder: every handle filled, cut at the right cell size, nothing
// written past a row's cells, and a missing file leaving only its own handle dead.
#include "assets/catalogue.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "assets/language.h"
#include "audio/sound.h"
#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

// Pictures the game loads when it needs them, not at start-up (the stage card
// in the language in force).
bool LoadedElsewhere(AssetId id) {
    return id == ASSET_SCENERY_MIST || id == ASSET_SCENERY_GROVE || id == ASSET_STAGE_CARD ||
           id == ASSET_STAGE_CARD_EN || Asset(id).kind == ASSET_MUSIC;
}

// The sound numbers that have a sound: audio/sound.h leaves 4-7, 24-31 and 35-99 empty.
bool IsEffectNumber(int n) {
    return (n >= 0 && n <= 3) || (n >= 8 && n <= 23) || (n >= 32 && n <= 34);
}

// Every handle back to the zero it has before the start-up frame.
void ClearCatalogue() {
    for (const CatalogueLoad& load : CatalogueLoads()) {
        for (int i = 0; i < load.slots; ++i) load.handles[i] = 0;
    }
    std::memset(se_sound, 0, sizeof se_sound);
    font_small = 0;
}

TEST(Catalogue, LoadsEveryFileOfTheListOnceIntoHandlesOfItsOwn) {
    // Each file of the list the game reads at start-up is loaded; the two
    // files loaded twice are the frame strip and the player shot.
    for (const AssetFile& file : asset_files) {
        SCOPED_TRACE(file.path);
        int loads = 0;
        for (const CatalogueLoad& load : CatalogueLoads()) loads += load.file == file.id;
        const bool twice = file.id == ASSET_FRAME_TOP || file.id == ASSET_PLAYER_SHOT;
        EXPECT_EQ(loads, LoadedElsewhere(file.id) ? 0 : twice ? 2 : 1);
    }
    // No handle is filled by two loads, and the effects go, in the order of
    // the list, to the slots of the sound numbers, one each.
    std::vector<const int*> filled;
    int previous_number = -1, effects = 0;
    for (const CatalogueLoad& load : CatalogueLoads()) {
        SCOPED_TRACE(Asset(load.file).path);
        for (int i = 0; i < load.slots; ++i) {
            EXPECT_EQ(std::count(filled.begin(), filled.end(), load.handles + i), 0);
            filled.push_back(load.handles + i);
        }
        const std::ptrdiff_t number = load.handles - se_sound;
        const bool effect_slot = number >= 0 && number < SE_TABLE_SIZE;
        ASSERT_EQ(Asset(load.file).kind == ASSET_SOUND_EFFECT, effect_slot);
        if (!effect_slot) continue;
        EXPECT_TRUE(IsEffectNumber(static_cast<int>(number))) << number;
        EXPECT_GT(number, previous_number);
        previous_number = static_cast<int>(number);
        ++effects;
    }
    int numbers = 0;
    for (int n = 0; n < SE_TABLE_SIZE; ++n) numbers += IsEffectNumber(n);
    EXPECT_EQ(effects, numbers);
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

TEST_F(CatalogueTest, GeneratedTreeFillsCellsAtTheirSizeAndLeavesTheRestZero) {
    LoadAssets();
    for (const CatalogueLoad& load : CatalogueLoads()) {
        const AssetFile& file = Asset(load.file);
        if (file.kind != ASSET_PICTURE) continue;
        SCOPED_TRACE(file.path);
        for (int i = 0; i < file.Cells(); ++i) {
            SCOPED_TRACE(i);
            int w = 0, h = 0;
            ASSERT_GT(load.handles[i], 0);
            ASSERT_EQ(GetImageSize(load.handles[i], &w, &h), 0);
            EXPECT_EQ(w, file.cell_w);
            EXPECT_EQ(h, file.cell_h);
        }
        for (int i = file.Cells(); i < load.slots; ++i) {
            EXPECT_EQ(load.handles[i], 0) << "slot " << i << " lies beyond the file's cells";
        }
    }
    // One file, two handles: each strip and each shot kind keeps its own.
    EXPECT_NE(img_frame_top, img_frame_bottom);
    EXPECT_NE(img_player_shot, img_player_shot2);
    // A bullet row of three colours: the fourth colour has no picture.
    EXPECT_GT(img_bullet[5][2], 0);
    EXPECT_EQ(img_bullet[5][3], 0);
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

// Before the first frame only the title's pictures are decoded (on the
// loading thread, for the frame after the start-up pass); the rest are
// queued, each picture with words in the language in force alone, and the
// other language's come in only with that language.
TEST_F(CatalogueTest, TheTitleIsDecodedFirstAndEachLanguageOnlyWhenInForce) {
    struct Twin {
        const int* japanese;
        const int* english;
    };
    const Twin twins[] = {{&img_title, &img_title_en},
                          {&img_pause, &img_pause_en},
                          {&img_gameover, &img_gameover_en},
                          {&img_status_panel, &img_status_panel_en},
                          {&img_bomb_cutin, &img_bomb_cutin_en},
                          {&img_boss_portrait, &img_boss_portrait_en},
                          {&img_result_label[0], &img_result_label_en[0]}};
    auto with_words = [&](int handle) {
        for (const Twin& t : twins) {
            if (handle == *t.japanese || handle == *t.english) return true;
        }
        return false;
    };
    for (const int first : {LANGUAGE_JAPANESE, LANGUAGE_ENGLISH}) {
        SCOPED_TRACE(first);
        ClearCatalogue();
        SetLanguage(first);
        LoadAssets();
        QueueOtherPictures();
        // The title's come from the loading thread with no frame shown yet.
        const int title[] = {PictureInLanguage(img_title), img_menu_on[3], img_menu_off[0]};
        for (const int handle : title) {
            for (int tries = 0; tries < 5000 && !ImagePixelsReady(handle); ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_TRUE(ImagePixelsReady(handle)) << handle;
        }
        EXPECT_FALSE(ImagePixelsReady(img_player[0])) << "the rest wait for the first frame";
        FinishImageDecodes();
        for (const CatalogueLoad& load : CatalogueLoads()) {
            if (Asset(load.file).kind != ASSET_PICTURE || with_words(load.handles[0])) continue;
            EXPECT_TRUE(ImagePixelsReady(load.handles[0])) << Asset(load.file).path;
        }
        for (const bool switched : {false, true}) {
            SCOPED_TRACE(switched);
            const bool english = (first == LANGUAGE_ENGLISH) != switched;
            for (const Twin& t : twins) {
                EXPECT_TRUE(ImagePixelsReady(english ? *t.english : *t.japanese));
                if (!switched) {
                    EXPECT_FALSE(ImagePixelsReady(english ? *t.japanese : *t.english));
                }
            }
            SetLanguage(first == LANGUAGE_ENGLISH ? LANGUAGE_JAPANESE : LANGUAGE_ENGLISH);
            FinishImageDecodes();
        }
        // Everything as it was for the next case: a fresh image table.
        EndPlatform();
        ASSERT_EQ(InitPlatform(), 0);
    }
    SetLanguage(LANGUAGE_JAPANESE);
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
    for (const CatalogueLoad& load : CatalogueLoads()) {
        const AssetFile& file = Asset(load.file);
        SCOPED_TRACE(file.path);
        const int cells = file.kind == ASSET_PICTURE ? file.Cells() : 1;
        for (int i = 0; i < cells; ++i) EXPECT_EQ(load.handles[i], -1) << i;
        for (int i = cells; i < load.slots; ++i) EXPECT_EQ(load.handles[i], 0) << i;
    }
}

TEST_F(CatalogueMissingTest, OneMissingFileDoesNotDisturbTheOthers) {
    // Only the sound of the cursor is present: it alone loads.
    const char* cursor = Asset(ASSET_SE_CURSOR).path;
    const std::filesystem::path from = std::filesystem::path(QUORVEL_BUILD_DIR) / cursor;
    ASSERT_TRUE(std::filesystem::exists(from));
    std::filesystem::create_directories(File(cursor).parent_path());
    std::filesystem::copy_file(from, File(cursor));
    LoadAssets();
    EXPECT_GT(se_sound[SE_CURSOR], 0);
    EXPECT_EQ(se_sound[SE_DECIDE], -1);
    EXPECT_EQ(se_sound[SE_PAUSE], -1);
}

}  // namespace
