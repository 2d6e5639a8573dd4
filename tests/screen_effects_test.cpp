/*
 * Steps the fade, the shake and the title card one frame at a time and checks the exact values
 * each frame leaves behind. Their state is global: a test fills it in, calls the matching update
 * function in a loop and reads it back. The title card starts by stage_count, which the tests
 * advance by hand. The shake draws random numbers, so its test replays the same sequence to work
 * out the expected offsets.
 */
#include "fx/screen_effects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/asset_list.h"
#include "main/game_loop.h"
#include "test_world.h"

namespace {

class ScreenEffectsTest : public TestWorld {
protected:
    // A fresh random sequence from the fixture's seed.
    void Reseed() {
        EndPlatform();
        ASSERT_EQ(InitPlatform(), 0);
    }
    // Leaves fade.alpha as it was, so the first update must set it without building on an old
    // value.
    static void StartFade(int kind, int length) {
        fade.active = 1;
        fade.kind = kind;
        fade.length = length;
        fade.count = 0;
    }
};

TEST_F(ScreenEffectsTest, FlashRisesToFullWhiteAndFallsBackOverTwiceItsLength) {
    StartFade(FADE_FLASH, FADE_FLASH_LENGTH);
    std::vector<double> alpha;
    int updates = 0;
    // The limit of 1000 makes a fade that never ends fail instead of hang.
    while (fade.active > 0 && updates < 1000) {
        UpdateFade();
        alpha.push_back(fade.alpha);
        ++updates;
    }
    // Active for 60 frames; the 61st update ends it.
    EXPECT_EQ(updates, 61);
    // 255 / 30 is 8.5 a frame; alpha[i] is the value after i + 1 updates, so alpha[29] is the peak
    // and alpha[30] the first step down.
    EXPECT_DOUBLE_EQ(alpha[0], 8.5);
    EXPECT_EQ(alpha[29], 255.0);  // exactly full on the 30th frame
    EXPECT_DOUBLE_EQ(alpha[30], 246.5);
    EXPECT_NEAR(alpha[59], 0.0, 1e-9);
    EXPECT_EQ(fade.count, 61);
}

TEST_F(ScreenEffectsTest, FadeOutFallsFromNearlyFullToNothingOverItsLength) {
    StartFade(FADE_OUT, FADE_OUT_LENGTH);
    UpdateFade();
    EXPECT_DOUBLE_EQ(fade.alpha, 255.0 - 255.0 / 90);
    int updates = 1;
    while (fade.active > 0 && updates < 1000) {
        UpdateFade();
        ++updates;
        if (updates == 90) {
            EXPECT_EQ(fade.active, 1);
            EXPECT_NEAR(fade.alpha, 0.0, 1e-9);
        }
    }
    EXPECT_EQ(updates, 91);
}

TEST_F(ScreenEffectsTest, RestartedFlashBeginsAgainFromNothing) {
    StartFade(FADE_OUT, FADE_OUT_LENGTH);
    fade.alpha = 200.0;
    fade.count = 20;
    StartFade(FADE_FLASH, FADE_FLASH_LENGTH);
    // Carrying on from the old alpha would give 208.5.
    UpdateFade();
    EXPECT_DOUBLE_EQ(fade.alpha, 8.5);
}

TEST_F(ScreenEffectsTest, UnknownKindNeitherChangesNorEnds) {
    StartFade(7, 30);
    fade.alpha = 123.0;
    for (int i = 0; i < 200; ++i) UpdateFade();
    EXPECT_EQ(fade.active, 1);
    EXPECT_EQ(fade.alpha, 123.0);
    EXPECT_EQ(fade.count, 200);
}

TEST_F(ScreenEffectsTest, InactiveFadeIsLeftAlone) {
    fade.alpha = 42.0;
    fade.count = 3;
    UpdateFade();
    EXPECT_EQ(fade.alpha, 42.0);
    EXPECT_EQ(fade.count, 3);
}

TEST_F(ScreenEffectsTest, ShakeJumpsToWholePixelOffsetsFromTwoDrawsForFortyFrames) {
    Reseed();
    std::vector<int> draws;
    // Two draws a frame for 40 frames, taken from the sequence that the second Reseed starts over.
    for (int i = 0; i < 80; ++i) draws.push_back(RandomUpTo(10000));
    Reseed();
    shake = Shake{1, 0, SHAKE_LENGTH, SHAKE_SIZE, 0, 0};
    for (int frame = 0; frame < 40; ++frame) {
        UpdateShake();
        // Maps a draw of 0 to -10, 5000 to 0 and 10000 to 10. The cast cuts toward zero: 2600
        // gives -4.8, so -4.
        const int ex = static_cast<int>(draws[2 * frame] * 20 / 10000.0 - 10);
        const int ey = static_cast<int>(draws[2 * frame + 1] * 20 / 10000.0 - 10);
        ASSERT_EQ(shake.dx, ex) << "frame " << frame;
        ASSERT_EQ(shake.dy, ey) << "frame " << frame;
        ASSERT_GE(shake.dx, -10);
        ASSERT_LE(shake.dx, 10);
        ASSERT_EQ(shake.active, 1);
    }
    // Still shaking on the 40th; the 41st ends it and centres the field.
    UpdateShake();
    EXPECT_EQ(shake.active, 0);
    EXPECT_EQ(shake.dx, 0);
    EXPECT_EQ(shake.dy, 0);
    // 41 frames used 82 draws, so this is the 83rd number; the replay below skips 82 and must meet
    // the same one.
    const int before = RandomUpTo(10000);
    Reseed();
    for (int i = 0; i < 82; ++i) RandomUpTo(10000);
    EXPECT_EQ(before, RandomUpTo(10000)) << "the 41st frame also draws two numbers";
    UpdateShake();  // not active: no draw, no offset
    EXPECT_EQ(shake.dx, 0);
}

TEST_F(ScreenEffectsTest, TitleCardFadesInHoldsFadesOutAndIsFreed) {
    title_card.start_frame = 250;
    stage_count = 249;
    UpdateTitleCard();
    EXPECT_EQ(title_card.active, 0);
    stage_count = 250;
    std::vector<int> alpha;
    int frames = 0;
    do {
        UpdateTitleCard();
        ++stage_count;
        alpha.push_back(title_card.alpha);
        ++frames;
    } while (title_card.active > 0 && frames < 1000);
    // Gone on its 386th frame.
    EXPECT_EQ(frames, 386);
    // Alpha climbs by 2 a frame and reaches 256 on the 128th, stays there through index 256, then
    // falls by 2 to reach 0 at index 384; the next update ends the card.
    EXPECT_EQ(alpha[0], 2);
    EXPECT_EQ(alpha[127], 256);
    EXPECT_EQ(alpha[128], 256);
    EXPECT_EQ(alpha[256], 256);
    EXPECT_EQ(alpha[257], 254);
    EXPECT_EQ(alpha[384], 0);
    EXPECT_EQ(title_card.count, 0);
    EXPECT_EQ(title_card.alpha, 0);
}

TEST_F(ScreenEffectsTest, TitleCardLoadsItsPictureWhenShownAndFreesItAtTheEnd) {
    // A real picture: make one from the screen and save it where the card lives.
    ClearBackBuffer();
    ASSERT_EQ(SaveScreenPng(File("card.png").string().c_str()), 0);
    const char* card = Asset(ASSET_STAGE_CARD).path;
    std::filesystem::create_directories(File(card).parent_path());
    std::filesystem::copy_file(File("card.png"), File(card));
    title_card.start_frame = 250;
    stage_count = 250;
    UpdateTitleCard();
    ASSERT_GT(title_card.image, 0);
    int w = 0;
    int h = 0;
    EXPECT_EQ(GetImageSize(title_card.image, &w, &h), 0);
    const int image = title_card.image;
    // With the update above this makes 386, the frame on which the card ends.
    for (int i = 0; i < 385; ++i) {
        ++stage_count;
        UpdateTitleCard();
    }
    EXPECT_EQ(title_card.active, 0);
    EXPECT_EQ(GetImageSize(image, &w, &h), -1) << "the card's picture is freed when it ends";
}

}  // namespace
