// The video half of the headless platform, checked by reading the picture
// back: sprites, blending, brightness, clipping, quads, the 3-D view, copies
// of the picture, the image table and text.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// Colours within `tolerance` per channel.
::testing::AssertionResult Near(std::uint32_t got, std::uint32_t want, int tolerance = 2) {
    for (int shift : {16, 8, 0}) {
        if (std::abs(Channel(got, shift) - Channel(want, shift)) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "got %06X, want %06X (+-%d)", got, want, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

class VideoTest : public HeadlessPlatform {
protected:
    // Writes a PNG into the game folder; pixel(x, y) gives 0xAARRGGBB.
    void WritePng(const std::string& name, int w, int h,
                  const std::function<std::uint32_t(int, int)>& pixel) const {
        std::filesystem::create_directories(File(name).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                         y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
        }
        ASSERT_EQ(IMG_SavePNG(s, File(name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    // A w x h image of one colour.
    int SolidImage(const std::string& name, int w, int h, std::uint32_t argb) {
        WritePng(name, w, h, [argb](int, int) { return argb; });
        const int image = LoadImageFile(name.c_str());
        EXPECT_GE(image, 1);
        return image;
    }

    // 20 x 10: left half red, right half green. Tells left from right and,
    // turned, up from down.
    int RedGreenImage() {
        WritePng("redgreen.png", 20, 10,
                 [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF00FF00u; });
        return LoadImageFile("redgreen.png");
    }

    // 16 x 16 in quadrants: red top-left, green top-right, blue bottom-right,
    // white bottom-left.
    int QuadrantImage() {
        WritePng("quadrants.png", 16, 16, [](int x, int y) -> std::uint32_t {
            if (y < 8) return x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
            return x < 8 ? 0xFFFFFFFFu : 0xFF0000FFu;
        });
        return LoadImageFile("quadrants.png");
    }

    void FillScreen(std::uint32_t rgb) { DrawRect(0, 0, kScreenW, kScreenH, rgb, true); }

    // Every pixel of a rectangle, row by row.
    std::vector<std::uint32_t> Region(int x1, int y1, int x2, int y2) const {
        std::vector<std::uint32_t> out;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) out.push_back(ReadScreenPixel(x, y));
        return out;
    }
    int CountNot(const std::vector<std::uint32_t>& pixels, std::uint32_t rgb) const {
        int n = 0;
        for (std::uint32_t p : pixels) n += p != rgb;
        return n;
    }
};

// A quad of two triangles in the 3-D view. Corners in the order top-left,
// top-right, bottom-right, bottom-left of the texture.
struct Corner {
    float x, y, z, u, v;
};
void DrawQuad3D(const Corner (&c)[4], int image, std::uint8_t alpha = 255, std::uint8_t r = 255,
                std::uint8_t g = 255, std::uint8_t b = 255) {
    auto vertex = [&](const Corner& k) {
        return Vertex3D{k.x, k.y, k.z, b, g, r, alpha, k.u, k.v};
    };
    const Vertex3D v[6] = {vertex(c[0]), vertex(c[1]), vertex(c[3]),
                           vertex(c[2]), vertex(c[3]), vertex(c[1])};
    DrawTexturedTriangles(v, 2, image, true);
}

// ---- frame -------------------------------------------------------------------

TEST_F(VideoTest, RectanglesExcludeTheirFarEdgesAndClearMakesThePictureBlack) {
    DrawRect(10, 10, 20, 20, kRed, true);
    EXPECT_EQ(ReadScreenPixel(10, 10), kRed);
    EXPECT_EQ(ReadScreenPixel(19, 19), kRed);
    EXPECT_EQ(ReadScreenPixel(20, 19), kBlack);
    EXPECT_EQ(ReadScreenPixel(19, 20), kBlack);

    DrawRect(100, 100, 110, 110, kGreen, false);
    EXPECT_EQ(ReadScreenPixel(100, 105), kGreen);
    EXPECT_EQ(ReadScreenPixel(109, 105), kGreen);
    EXPECT_EQ(ReadScreenPixel(105, 109), kGreen);
    EXPECT_EQ(ReadScreenPixel(105, 105), kBlack);  // outline only
    EXPECT_EQ(ReadScreenPixel(110, 105), kBlack);

    EXPECT_EQ(MakeColor(1, 2, 3), 0x010203u);
    EXPECT_EQ(MakeColor(300, -4, 255), 0xFF00FFu);

    ClearBackBuffer();
    EXPECT_EQ(ReadScreenPixel(10, 10), kBlack);
    EXPECT_EQ(ReadScreenPixel(100, 105), kBlack);
}

TEST_F(VideoTest, SavedScreenshotIsTheWholePicture) {
    DrawRect(630, 470, 640, 480, kBlue, true);
    const std::string path = File("shot.png").string();
    ASSERT_EQ(SaveScreenPng(path.c_str()), 0);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, kScreenW);
    EXPECT_EQ(s->h, kScreenH);
    auto at = [s](int x, int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                y * s->pitch)[x];
    };
    EXPECT_EQ(at(639, 479), 0xFF0000FFu);
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    SDL_FreeSurface(s);
    EXPECT_EQ(SaveScreenPng(File("no/such/folder/shot.png").string().c_str()), -1);
}

// ---- sprites -------------------------------------------------------------------

TEST_F(VideoTest, TransparentDrawsKeepTheBackgroundWhereTheImageIsClear) {
    // Left half opaque red, right half fully clear green.
    WritePng("half.png", 20, 10, [](int x, int) { return x < 10 ? 0xFFFF0000u : 0x0000FF00u; });
    const int image = LoadImageFile("half.png");
    ASSERT_GE(image, 1);
    FillScreen(kBlue);
    DrawImage(100, 100, image, true);
    DrawImage(100, 200, image, false);
    EXPECT_EQ(ReadScreenPixel(105, 105), kRed);
    EXPECT_EQ(ReadScreenPixel(115, 105), kBlue);
    EXPECT_EQ(ReadScreenPixel(105, 205), kRed);
    // Opaque, the clear pixels cover the picture too; images are kept
    // premultiplied, so a clear pixel has no colour left and shows black.
    EXPECT_EQ(ReadScreenPixel(115, 205), kBlack);
    EXPECT_EQ(ReadScreenPixel(99, 105), kBlue);
    EXPECT_EQ(ReadScreenPixel(120, 105), kBlue);
}

TEST_F(VideoTest, RotatedSpritesTurnClockwiseAboutTheirCentre) {
    const int image = RedGreenImage();
    ASSERT_GE(image, 1);
    struct Case {
        const char* what;
        double angle;
        bool mirror;
        int red_x, red_y, green_x, green_y, empty_x, empty_y;
    };
    // Centre (100, 100); the 20 x 10 image reaches 10 pixels from it along its length.
    const Case cases[] = {
        {"unturned", 0.0, false, 93, 100, 107, 100, 100, 93},
        {"quarter turn: left end goes up", kPi / 2, false, 100, 93, 100, 107, 93, 100},
        {"half turn", kPi, false, 107, 100, 93, 100, 100, 93},
        {"three quarters: left end goes down", 3 * kPi / 2, false, 100, 107, 100, 93, 107, 100},
        {"mirrored", 0.0, true, 107, 100, 93, 100, 100, 93},
        {"mirrored and turned", kPi / 2, true, 100, 107, 100, 93, 93, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBackBuffer();
        DrawImageRotated(100.0, 100.0, 1.0, c.angle, image, true, c.mirror);
        EXPECT_EQ(ReadScreenPixel(c.red_x, c.red_y), kRed);
        EXPECT_EQ(ReadScreenPixel(c.green_x, c.green_y), kGreen);
        EXPECT_EQ(ReadScreenPixel(c.empty_x, c.empty_y), kBlack);
    }
}

// Thin pictures are kept turned to 128 angles, made the first time each is
// drawn, at most so many pixels a pass; until its frame is made an angle is
// turned as it is drawn. The picture must not show which way was taken.
TEST_F(VideoTest, TurnedFramesMadeLaterDrawTheSamePixels) {
    // 6 x 100, red above green: it looks different at every angle. Its 128
    // frames hold about 128 * 60 * 60 pixels, several passes' worth.
    WritePng("beam.png", 6, 100, [](int, int y) { return y < 50 ? 0xFFFF2010u : 0xC020FF40u; });
    const int beam = LoadImageFile("beam.png");
    ASSERT_GE(beam, 1);
    auto pass = [&] {
        ClearBackBuffer();
        for (int i = 0; i < 256; ++i) {
            DrawImageRotated(40.25 + (i % 16) * 36.6, 30.5 + (i / 16) * 27.3, 1.0, i * 0.0245 - 3.1,
                             beam, true);
        }
        return Region(0, 0, 640, 480);
    };
    const auto first = pass();  // mostly turned as drawn
    EXPECT_GT(CountNot(first, kBlack), 20000);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const auto later = pass();  // more and more from frames
        int differing = 0;
        for (std::size_t i = 0; i < later.size(); ++i) differing += later[i] != first[i];
        ASSERT_EQ(differing, 0);
    }
}

TEST_F(VideoTest, OpaqueTurnedSpritesCoverOnlyTheTurnedImage) {
    const int image = SolidImage("red.png", 20, 20, 0xFFFF0000);
    FillScreen(kWhite);
    // Turned by an eighth, the square's corners point up, down, left and right;
    // the corners of its bounding box (86 to 114 each way) stay untouched.
    // Its sides are smooth, blending over a pixel or so.
    DrawImageRotated(100.0, 100.0, 1.0, kPi / 4, image, false);
    EXPECT_EQ(ReadScreenPixel(100, 100), kRed);
    EXPECT_EQ(ReadScreenPixel(100, 88), kRed);
    EXPECT_EQ(ReadScreenPixel(90, 90), kWhite);
    EXPECT_EQ(ReadScreenPixel(110, 110), kWhite);
}

TEST_F(VideoTest, ScaledSpritesStayCentred) {
    const int image = RedGreenImage();
    ASSERT_GE(image, 1);
    DrawImageRotated(200.0, 200.0, 2.0, 0.0, image, true);
    EXPECT_EQ(ReadScreenPixel(181, 200), kRed);  // 40 x 20 around the centre
    EXPECT_EQ(ReadScreenPixel(199, 191), kRed);
    EXPECT_EQ(ReadScreenPixel(201, 208), kGreen);
    EXPECT_EQ(ReadScreenPixel(218, 200), kGreen);
    EXPECT_EQ(ReadScreenPixel(178, 200), kBlack);
    EXPECT_EQ(ReadScreenPixel(222, 200), kBlack);
    EXPECT_EQ(ReadScreenPixel(200, 188), kBlack);
    EXPECT_EQ(ReadScreenPixel(200, 212), kBlack);
}

TEST_F(VideoTest, RotatedAtPutsTheGivenImagePointOnThePosition) {
    const int image = RedGreenImage();
    ASSERT_GE(image, 1);
    // Image corner (0, 0) on (200, 200), a quarter turn clockwise: the image's
    // x runs down the screen and its y runs to the left.
    DrawImageRotatedAt(200.0, 200.0, 0.0, 0.0, 1.0, kPi / 2, image, true);
    EXPECT_EQ(ReadScreenPixel(195, 205), kRed);
    EXPECT_EQ(ReadScreenPixel(195, 215), kGreen);
    EXPECT_EQ(ReadScreenPixel(205, 205), kBlack);
    EXPECT_EQ(ReadScreenPixel(195, 195), kBlack);

    // Unturned with the pivot at the image's middle it is a plain centred draw.
    ClearBackBuffer();
    DrawImageRotatedAt(300.0, 300.0, 10.0, 5.0, 1.0, 0.0, image, true);
    EXPECT_EQ(ReadScreenPixel(290, 295), kRed);
    EXPECT_EQ(ReadScreenPixel(309, 304), kGreen);
    EXPECT_EQ(ReadScreenPixel(289, 300), kBlack);
    EXPECT_EQ(ReadScreenPixel(310, 300), kBlack);
}

TEST_F(VideoTest, StretchedImagesFillTheirRectangle) {
    const int image = RedGreenImage();
    ASSERT_GE(image, 1);
    DrawImageStretched(0, 0, 100, 50, image, true);
    EXPECT_EQ(ReadScreenPixel(0, 0), kRed);
    EXPECT_EQ(ReadScreenPixel(49, 49), kRed);
    EXPECT_EQ(ReadScreenPixel(50, 0), kGreen);
    EXPECT_EQ(ReadScreenPixel(99, 49), kGreen);
    EXPECT_EQ(ReadScreenPixel(100, 0), kBlack);
    EXPECT_EQ(ReadScreenPixel(0, 50), kBlack);
}

TEST_F(VideoTest, QuadsMapTheImageCornersInOrder) {
    const int image = QuadrantImage();
    ASSERT_GE(image, 1);
    struct Case {
        const char* what;
        double x[4], y[4];  // where top-left, top-right, bottom-right, bottom-left go
        std::uint32_t upper_left, upper_right, lower_right, lower_left;  // what shows there
    };
    const Case cases[] = {
        {"upright", {300, 340, 340, 300}, {100, 100, 140, 140}, kRed, kGreen, kBlue, kWhite},
        {"mirrored", {340, 300, 300, 340}, {100, 100, 140, 140}, kGreen, kRed, kWhite, kBlue},
        {"upside down", {340, 300, 300, 340}, {140, 140, 100, 100}, kBlue, kWhite, kRed, kGreen},
        {"quarter turn", {340, 340, 300, 300}, {100, 140, 140, 100}, kWhite, kRed, kGreen, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBackBuffer();
        DrawImageQuad(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], image, true);
        EXPECT_EQ(ReadScreenPixel(305, 105), c.upper_left);
        EXPECT_EQ(ReadScreenPixel(335, 105), c.upper_right);
        EXPECT_EQ(ReadScreenPixel(335, 135), c.lower_right);
        EXPECT_EQ(ReadScreenPixel(305, 135), c.lower_left);
        EXPECT_EQ(ReadScreenPixel(296, 120), kBlack);
        EXPECT_EQ(ReadScreenPixel(344, 120), kBlack);
    }
}

TEST_F(VideoTest, HugeQuadsAndSpritesReachingFarOffTheScreenStillDraw) {
    const int solid = SolidImage("teal.png", 16, 16, 0xFF104060);
    DrawImageQuad(-1e5, -1e5, 1e5, -1e5, 1e5, 1e5, -1e5, 1e5, solid, true);
    EXPECT_EQ(CountNot(Region(0, 0, 640, 480), 0x104060), 0);

    // A sprite scaled past the screen is turned the same way as a small one.
    const int image = RedGreenImage();
    ASSERT_GE(image, 1);
    ClearBackBuffer();
    DrawImageRotated(320.0, 240.0, 200.0, kPi / 2, image, true);
    EXPECT_EQ(ReadScreenPixel(320, 10), kRed);
    EXPECT_EQ(ReadScreenPixel(320, 470), kGreen);
    ClearBackBuffer();
    DrawImageRotated(320.0, 240.0, 200.0, kPi / 2, image, true, true);
    EXPECT_EQ(ReadScreenPixel(320, 10), kGreen);
    EXPECT_EQ(ReadScreenPixel(320, 470), kRed);
}

// ---- drawing state -------------------------------------------------------------

TEST_F(VideoTest, BlendModesMixWithThePicture) {
    const int image = SolidImage("orange.png", 8, 8, 0xFFC83200);  // (200, 50, 0)
    struct Case {
        const char* what;
        int mode, param;
        std::uint32_t want;  // over a (100, 100, 100) background
    };
    const Case cases[] = {
        {"none", BLEND_NONE, 0, 0xC83200},
        {"alpha half", BLEND_ALPHA, 128, 0x964B32},  // 200 * .5 + 100 * .5 ...
        {"alpha above 255 clamps", BLEND_ALPHA, 300, 0xC83200},
        {"alpha below 0 clamps", BLEND_ALPHA, -5, 0x646464},
        {"add full", BLEND_ADD, 255, 0xFF9664},  // saturates at 255
        {"add half", BLEND_ADD, 128, 0xC87D64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBlend(BLEND_NONE, 0);
        FillScreen(0x646464);
        SetBlend(c.mode, c.param);
        DrawImage(50, 50, image, true);
        EXPECT_TRUE(Near(ReadScreenPixel(53, 53), c.want));
        // The mode stays for later draws.
        DrawImage(150, 50, image, true);
        EXPECT_TRUE(Near(ReadScreenPixel(153, 53), c.want));
    }
}

TEST_F(VideoTest, RectanglesFollowBlendAndBrightness) {
    SetBlend(BLEND_ALPHA, 80);
    DrawRect(0, 0, 10, 10, kWhite, true);
    EXPECT_TRUE(Near(ReadScreenPixel(5, 5), 0x505050));
    SetBlend(BLEND_ADD, 255);
    DrawRect(0, 0, 10, 10, 0x202020, true);
    EXPECT_TRUE(Near(ReadScreenPixel(5, 5), 0x707070));
    SetBlend(BLEND_NONE, 0);
    SetBrightness(128, 255, 0);
    DrawRect(20, 0, 30, 10, kWhite, true);
    EXPECT_TRUE(Near(ReadScreenPixel(25, 5), 0x80FF00));
}

TEST_F(VideoTest, BrightnessMultipliesLaterDrawsUntilReset) {
    const int image = SolidImage("white.png", 8, 8, 0xFFFFFFFF);
    SetBrightness(128, 255, 0);
    DrawImage(0, 0, image, true);
    DrawImageRotated(54.0, 4.0, 1.0, 0.5, image, true);
    EXPECT_TRUE(Near(ReadScreenPixel(4, 4), 0x80FF00));
    EXPECT_TRUE(Near(ReadScreenPixel(54, 4), 0x80FF00));
    SetBrightness(255, 255, 255);
    DrawImage(20, 0, image, true);
    EXPECT_EQ(ReadScreenPixel(24, 4), kWhite);
}

TEST_F(VideoTest, ClipRectangleExcludesItsFarEdgesAndStays) {
    const int image = SolidImage("white.png", 100, 100, 0xFFFFFFFF);
    SetClipRect(50, 50, 60, 60);
    FillScreen(kRed);
    DrawImage(0, 0, image, true);
    EXPECT_EQ(ReadScreenPixel(50, 50), kWhite);
    EXPECT_EQ(ReadScreenPixel(59, 59), kWhite);
    EXPECT_EQ(ReadScreenPixel(60, 59), kBlack);
    EXPECT_EQ(ReadScreenPixel(59, 60), kBlack);
    EXPECT_EQ(ReadScreenPixel(49, 55), kBlack);
    EXPECT_EQ(ReadScreenPixel(200, 200), kBlack);
    // Saving the picture or reading it does not lose the clip.
    SaveScreenPng(File("x.png").string().c_str());
    DrawRect(0, 0, 640, 480, kGreen, true);
    EXPECT_EQ(ReadScreenPixel(55, 55), kGreen);
    EXPECT_EQ(ReadScreenPixel(65, 55), kBlack);

    SetClipRect(0, 0, 640, 480);
    FillScreen(kBlue);
    EXPECT_EQ(ReadScreenPixel(0, 0), kBlue);
    EXPECT_EQ(ReadScreenPixel(639, 479), kBlue);
}

TEST_F(VideoTest, BilinearFilterBlendsNeighbouringTexels) {
    const int image = RedGreenImage();
    ASSERT_GE(image, 1);
    SetFilter(0);
    DrawImageStretched(0, 0, 200, 10, image, true);
    SetFilter(1);
    DrawImageStretched(0, 20, 200, 30, image, true);
    SetFilter(0);
    // Nearest keeps a hard edge at the middle; bilinear mixes the two there.
    EXPECT_EQ(ReadScreenPixel(99, 5), kRed);
    EXPECT_EQ(ReadScreenPixel(100, 5), kGreen);
    const std::uint32_t mixed = ReadScreenPixel(100, 25);
    EXPECT_GT(Channel(mixed, 16), 40);
    EXPECT_GT(Channel(mixed, 8), 40);
}

// ---- 3-D triangles -----------------------------------------------------------------

TEST_F(VideoTest, PlaneAtDepthZeroShowsOneToOneWithYUp) {
    const int image = QuadrantImage();
    ASSERT_GE(image, 1);
    // World x 100..200, y 380..280 is screen x 100..200, y 100..200.
    DrawQuad3D({{100, 380, 0, 0, 0}, {200, 380, 0, 1, 0}, {200, 280, 0, 1, 1}, {100, 280, 0, 0, 1}},
               image);
    EXPECT_EQ(ReadScreenPixel(102, 102), kRed);
    EXPECT_EQ(ReadScreenPixel(197, 102), kGreen);
    EXPECT_EQ(ReadScreenPixel(197, 197), kBlue);
    EXPECT_EQ(ReadScreenPixel(102, 197), kWhite);
    EXPECT_EQ(ReadScreenPixel(98, 150), kBlack);
    EXPECT_EQ(ReadScreenPixel(202, 150), kBlack);
    EXPECT_EQ(ReadScreenPixel(150, 98), kBlack);
    EXPECT_EQ(ReadScreenPixel(150, 202), kBlack);
}

TEST_F(VideoTest, FartherPlanesShrinkTowardTheCentre) {
    const int image = SolidImage("white.png", 4, 4, 0xFFFFFFFF);
    // At depth 415.69 the eye is twice as far: half size, pulled toward (320, 240).
    // World x 100..200 -> screen 210..260; y 380..280 -> screen 170..220.
    const float z = 415.692194f;
    DrawQuad3D({{100, 380, z, 0, 0}, {200, 380, z, 1, 0}, {200, 280, z, 1, 1}, {100, 280, z, 0, 1}},
               image);
    EXPECT_EQ(ReadScreenPixel(212, 172), kWhite);
    EXPECT_EQ(ReadScreenPixel(258, 218), kWhite);
    EXPECT_EQ(ReadScreenPixel(207, 195), kBlack);
    EXPECT_EQ(ReadScreenPixel(263, 195), kBlack);
    EXPECT_EQ(ReadScreenPixel(235, 167), kBlack);
    EXPECT_EQ(ReadScreenPixel(235, 223), kBlack);
}

TEST_F(VideoTest, FloorCrossingTheNearPlaneDrawsOnlyItsVisiblePart) {
    // Top half red (v < .5), bottom half green.
    WritePng("floor.png", 8, 8, [](int, int y) { return y < 4 ? 0xFFFF0000u : 0xFF00FF00u; });
    const int image = LoadImageFile("floor.png");
    ASSERT_GE(image, 1);
    // A floor at y = 100 from behind the eye (z -1000) to z 1000; v = 0 at the far end.
    DrawQuad3D({{0, 100, 1000, 0, 0},
                {640, 100, 1000, 1, 0},
                {640, 100, -1000, 1, 1},
                {0, 100, -1000, 0, 1}},
               image);
    // Its far edge shows at y = 240 + 140 * 415.69 / 1415.69 = 281.1; it reaches the bottom.
    EXPECT_EQ(ReadScreenPixel(320, 278), kBlack);
    EXPECT_EQ(ReadScreenPixel(320, 285), kRed);
    EXPECT_EQ(ReadScreenPixel(320, 479), kGreen);
    EXPECT_EQ(ReadScreenPixel(0, 479), kGreen);
    EXPECT_EQ(ReadScreenPixel(320, 100), kBlack);

    // Wholly behind the eye: nothing.
    ClearBackBuffer();
    DrawQuad3D({{0, 100, -500, 0, 0},
                {640, 100, -500, 1, 0},
                {640, 100, -1000, 1, 1},
                {0, 100, -1000, 0, 1}},
               image);
    EXPECT_EQ(CountNot(Region(0, 240, 640, 480), kBlack), 0);
}

TEST_F(VideoTest, StripsCloseToTheEyeFillTheClipWithTheirTexture) {
    const int image = SolidImage("teal.png", 64, 64, 0xFF104060);
    // A facing strip just past the near plane projects many times larger
    // than the screen; the renderer must still only sample the texture.
    for (float z : {-200.0f, -300.0f, -370.0f}) {
        SCOPED_TRACE(z);
        ClearBackBuffer();
        SetClipRect(32, 16, 416, 464);
        DrawQuad3D({{-76, 730, z, 0, 0},
                    {524, 730, z, 0.96f, 0},
                    {524, -70, z, 0.96f, 1.28f},
                    {-76, -70, z, 0, 1.28f}},
                   image);
        SetClipRect(0, 0, 640, 480);
        const auto inside = Region(32, 16, 416, 464);
        EXPECT_EQ(CountNot(inside, 0x104060), 0);
        EXPECT_EQ(ReadScreenPixel(31, 100), kBlack);
        EXPECT_EQ(ReadScreenPixel(416, 100), kBlack);
    }
}

TEST_F(VideoTest, TexturesFollowPerspectiveOnSlantedStrips) {
    WritePng("floor.png", 8, 8, [](int, int y) { return y < 4 ? 0xFFFF0000u : 0xFF00FF00u; });
    const int image = LoadImageFile("floor.png");
    ASSERT_GE(image, 1);
    // A floor at y = 100 from z 1000 (v = 0) to z 0 (v = 1). Its middle, z 500,
    // shows at y = 240 + 140 * 415.69 / 915.69 = 303.6; a texture mapped
    // affinely on the screen would put the colour change at y = 330.6.
    DrawQuad3D(
        {{0, 100, 1000, 0, 0}, {640, 100, 1000, 1, 0}, {640, 100, 0, 1, 1}, {0, 100, 0, 0, 1}},
        image);
    EXPECT_EQ(ReadScreenPixel(320, 300), kRed);
    EXPECT_EQ(ReadScreenPixel(320, 308), kGreen);
    EXPECT_EQ(ReadScreenPixel(320, 330), kGreen);
    EXPECT_EQ(ReadScreenPixel(320, 379), kGreen);
    EXPECT_EQ(ReadScreenPixel(320, 382), kBlack);
}

TEST_F(VideoTest, TextureCoordinatesAboveOneRepeat) {
    const int image = RedGreenImage();
    ASSERT_GE(image, 1);
    // u runs 0..2 across 100 pixels: red, green, red, green, 25 pixels each;
    // v runs 0..1.5, which only repeats rows of one colour.
    DrawQuad3D(
        {{100, 380, 0, 0, 0}, {200, 380, 0, 2, 0}, {200, 280, 0, 2, 1.5f}, {100, 280, 0, 0, 1.5f}},
        image);
    const int columns[] = {112, 137, 162, 187};
    const std::uint32_t want[] = {kRed, kGreen, kRed, kGreen};
    for (int i = 0; i < 4; ++i) {
        for (int y : {102, 150, 197}) {
            EXPECT_EQ(ReadScreenPixel(columns[i], y), want[i]) << "column " << i << " y " << y;
        }
    }
}

TEST_F(VideoTest, VertexColourAlphaAndBrightnessMultiplyTheTexture) {
    const int image = SolidImage("white.png", 4, 4, 0xFFFFFFFF);
    const Corner square[4] = {
        {100, 380, 0, 0, 0}, {200, 380, 0, 1, 0}, {200, 280, 0, 1, 1}, {100, 280, 0, 0, 1}};
    struct Case {
        const char* what;
        std::uint8_t alpha, r, g, b;
        int bright;
        std::uint32_t want;  // over a blue background
    };
    const Case cases[] = {
        {"plain", 255, 255, 255, 255, 255, kWhite},
        {"vertex colour", 255, 255, 0, 128, 255, 0xFF0080},
        {"vertex alpha fades over the picture", 128, 255, 255, 255, 255, 0x8080FF},
        {"clear vertices draw nothing", 0, 255, 255, 255, 255, kBlue},
        {"brightness", 255, 255, 255, 255, 128, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillScreen(kBlue);
        SetBrightness(c.bright, c.bright, c.bright);
        DrawQuad3D(square, image, c.alpha, c.r, c.g, c.b);
        SetBrightness(255, 255, 255);
        EXPECT_TRUE(Near(ReadScreenPixel(150, 150), c.want));
    }
}

TEST_F(VideoTest, TrianglesKeepInsideTheClipRectangle) {
    const int image = SolidImage("white.png", 4, 4, 0xFFFFFFFF);
    SetClipRect(32, 16, 416, 464);
    DrawQuad3D({{0, 480, 0, 0, 0}, {640, 480, 0, 1, 0}, {640, 0, 0, 1, 1}, {0, 0, 0, 0, 1}}, image);
    SetClipRect(0, 0, 640, 480);
    EXPECT_EQ(ReadScreenPixel(32, 16), kWhite);
    EXPECT_EQ(ReadScreenPixel(415, 463), kWhite);
    EXPECT_EQ(ReadScreenPixel(31, 100), kBlack);
    EXPECT_EQ(ReadScreenPixel(416, 100), kBlack);
    EXPECT_EQ(ReadScreenPixel(100, 15), kBlack);
    EXPECT_EQ(ReadScreenPixel(100, 464), kBlack);
}

// The quad's two triangles in calls of their own: a lone triangle is always
// filled by the triangle rasteriser, never copied as a rectangle.
void DrawQuad3DApart(const Corner (&c)[4], int image, std::uint8_t alpha, std::uint8_t r,
                     std::uint8_t g, std::uint8_t b) {
    auto vertex = [&](const Corner& k) {
        return Vertex3D{k.x, k.y, k.z, b, g, r, alpha, k.u, k.v};
    };
    const Vertex3D first[3] = {vertex(c[0]), vertex(c[1]), vertex(c[3])};
    const Vertex3D second[3] = {vertex(c[2]), vertex(c[3]), vertex(c[1])};
    DrawTexturedTriangles(first, 1, image, true);
    DrawTexturedTriangles(second, 1, image, true);
}

// Screen position of world x, y at depth z.
float ScreenX(float x, float z) {
    return 320.0f + (x - 320.0f) * 415.692194f / (z + 415.692194f);
}
float ScreenY(float y, float z) {
    return 240.0f - (y - 240.0f) * 415.692194f / (z + 415.692194f);
}

TEST_F(VideoTest, FacingRectanglesLookTheSameCopiedOrFilled) {
    // Red follows the texel column and green the row, rising over 48 texels
    // and falling over 16: neighbouring texels differ by at most 15, also
    // across the seam where the image repeats, and a mirrored or shifted
    // mapping shows at once.
    auto ramp = [](int i) { return static_cast<std::uint32_t>(i < 48 ? i * 5 : (64 - i) * 15); };
    WritePng("ramp.png", 64, 64,
             [&](int x, int y) { return 0xFF000080u | ramp(x) << 16 | ramp(y) << 8; });
    const int image = LoadImageFile("ramp.png");
    ASSERT_GE(image, 1);
    struct Case {
        const char* what;
        float left, top, right, bottom, z;
        float u0, u1, v0, v1;
        SDL_Rect clip;
        std::uint8_t alpha, r, g, b;
        int filter;
        int tolerance;
    };
    const SDL_Rect whole{0, 0, 640, 480}, field{32, 16, 384, 448};
    const Case cases[] = {
        {"one to one", 100, 380, 164, 316, 0, 0, 1, 0, 1, whole, 255, 255, 255, 255, 0, 16},
        {"off the pixel grid", 100.7f, 380.4f, 164.7f, 316.4f, 0, 0, 1, 0, 1, whole, 255, 255, 255,
         255, 0, 16},
        {"near and enlarged", 100, 380, 164, 316, -150, 0, 1, 0, 1, whole, 255, 255, 255, 255, 0,
         16},
        {"far and shrunk", 100, 380, 300, 180, 500, 0, 1, 0, 1, whole, 255, 255, 255, 255, 0, 16},
        {"repeating", 90, 400, 290, 120, 60, 0, 2.5f, 0.25f, 1.75f, whole, 255, 255, 255, 255, 0,
         16},
        // Enlarged ten times, the triangle rasteriser drifts by up to three texels.
        {"scenery strip cut by the playfield", 30, 400, 630, 0, -200, 0, 0.96f, 0, 1.28f, field,
         255, 255, 255, 255, 0, 48},
        {"faded and tinted", 90, 400, 290, 120, 60, 0, 2.5f, 0.25f, 1.75f, field, 128, 255, 128, 64,
         0, 16},
        {"bilinear", 30, 400, 630, 0, -100, 0, 0.96f, 0, 1.28f, field, 200, 255, 255, 255, 1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Corner quad[4] = {{c.left, c.top, c.z, c.u0, c.v0},
                                {c.right, c.top, c.z, c.u1, c.v0},
                                {c.right, c.bottom, c.z, c.u1, c.v1},
                                {c.left, c.bottom, c.z, c.u0, c.v1}};
        SetFilter(c.filter);
        FillScreen(kBlue);
        SetClipRect(c.clip.x, c.clip.y, c.clip.x + c.clip.w, c.clip.y + c.clip.h);
        DrawQuad3DApart(quad, image, c.alpha, c.r, c.g, c.b);
        SetClipRect(0, 0, 640, 480);
        const auto filled = Region(0, 0, 640, 480);
        FillScreen(kBlue);
        SetClipRect(c.clip.x, c.clip.y, c.clip.x + c.clip.w, c.clip.y + c.clip.h);
        DrawQuad3D(quad, image, c.alpha, c.r, c.g, c.b);
        SetClipRect(0, 0, 640, 480);
        SetFilter(0);
        const auto copied = Region(0, 0, 640, 480);
        const bool exact =
            c.filter == 0 && c.alpha == 255 && c.r == 255 && c.g == 255 && c.b == 255;
        // Pixels right on an edge may fall either way; every other one must agree.
        const float x0 = std::max(ScreenX(c.left, c.z), static_cast<float>(c.clip.x));
        const float x1 = std::min(ScreenX(c.right, c.z), static_cast<float>(c.clip.x + c.clip.w));
        const float y0 = std::max(ScreenY(c.top, c.z), static_cast<float>(c.clip.y));
        const float y1 = std::min(ScreenY(c.bottom, c.z), static_cast<float>(c.clip.y + c.clip.h));
        int compared = 0, differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                const bool near_x = std::abs(cx - x0) < 1.5f || std::abs(cx - x1) < 1.5f;
                const bool near_y = std::abs(cy - y0) < 1.5f || std::abs(cy - y1) < 1.5f;
                const bool inside_x = cx > x0 && cx<x1, inside_y = cy> y0 && cy < y1;
                if ((near_x && (inside_y || near_y)) || (near_y && (inside_x || near_x))) continue;
                ++compared;
                const std::uint32_t a = filled[y * 640 + x], b = copied[y * 640 + x];
                auto report = [&](const ::testing::AssertionResult& r) {
                    if (!r && ++differing <= 3)
                        ADD_FAILURE() << x << "," << y << ": " << r.message();
                };
                report(Near(b, a, c.tolerance));
                // Plain copies show the texel under each pixel centre, give or take one.
                if (exact && inside_x && inside_y) {
                    auto texel = [](float from, float to, float t0, float t1, float at) {
                        const float t = t0 + (at - from) / (to - from) * (t1 - t0);
                        return static_cast<int>(std::floor((t - std::floor(t)) * 64.0f));
                    };
                    const int tu =
                        texel(ScreenX(c.left, c.z), ScreenX(c.right, c.z), c.u0, c.u1, cx);
                    const int tv =
                        texel(ScreenY(c.top, c.z), ScreenY(c.bottom, c.z), c.v0, c.v1, cy);
                    auto one_of = [&](int got, int t) {
                        for (int d : {-1, 0, 1}) {
                            if (std::abs(got - static_cast<int>(ramp((t + d + 64) % 64))) <= 1)
                                return true;
                        }
                        return false;
                    };
                    if (!one_of(Channel(b, 16), tu) || !one_of(Channel(b, 8), tv)) {
                        report(::testing::AssertionFailure()
                               << "not texel " << tu << "," << tv << " +-1: " << std::hex << b);
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0) << "of " << compared;
        EXPECT_GT(CountNot(copied, kBlue), 1000);
    }
}

TEST_F(VideoTest, HalfResolutionLayersLookLikeThePictureAndKeepToTheirClip) {
    // A soft ramp, like the fog the layer is for, faded over a blue field and
    // crossing the clip rectangle's edges.
    WritePng("soft.png", 64, 64, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 |
               static_cast<std::uint32_t>(y * 4) << 8 | 0x40u;
    });
    const int image = LoadImageFile("soft.png");
    ASSERT_GE(image, 1);
    const Corner quad[4] = {
        {10, 470, 0, 0, 0}, {600, 470, 0, 1, 0}, {600, 20, 0, 1, 1}, {10, 20, 0, 0, 1}};
    const SDL_Rect whole{0, 0, 640, 480};
    for (const SDL_Rect& clip : {whole, SDL_Rect{32, 16, 384, 448}}) {
        SCOPED_TRACE(testing::Message()
                     << "clip " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h);
        auto draw = [&](bool half) {
            FillScreen(kBlue);
            SetFilter(1);
            SetClipRect(clip.x, clip.y, clip.x + clip.w, clip.y + clip.h);
            if (half) {
                EXPECT_EQ(BeginHalfResolution(), 0);
            }
            DrawQuad3D(quad, image, 160);
            if (half) {
                EXPECT_EQ(EndHalfResolution(), 0);
            }
            SetClipRect(0, 0, 640, 480);
            SetFilter(0);
            return Region(0, 0, 640, 480);
        };
        const auto full = draw(false);
        const auto half = draw(true);
        // Hard edges (the quad's own, the clip rectangle's) soften by a pixel
        // or two at half the resolution; everywhere else the layer matches.
        // The texture repeats, so within half a texel of the quad's sides the
        // smooth filter meets the far side of the ramp: a hard edge too.
        auto near_edge = [&](int x, int y) {
            auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
            auto seam = [](int a, int b) { return std::abs(a - b) <= 6; };
            return seam(x, 10) || seam(x, 600) || seam(y, 10) || seam(y, 460) || close(x, clip.x) ||
                   close(x, clip.x + clip.w - 1) || close(y, clip.y) ||
                   close(y, clip.y + clip.h - 1);
        };
        int far_off = 0, edge_far_off = 0, outside_changed = 0;
        for (int i = 0; i < 640 * 480; ++i) {
            const SDL_Point at{i % 640, i / 640};
            if (!SDL_PointInRect(&at, &clip)) {
                outside_changed += half[i] != kBlue;
            } else if (near_edge(at.x, at.y)) {
                edge_far_off += !Near(half[i], full[i], 96);
            } else {
                far_off += !Near(half[i], full[i], 6);
            }
        }
        EXPECT_EQ(outside_changed, 0);
        EXPECT_EQ(far_off, 0);
        EXPECT_EQ(edge_far_off, 0);
        EXPECT_GT(CountNot(full, kBlue), 100000);
    }
    // A clip rectangle off the even pixels takes no layer: drawing goes on at
    // the full resolution.
    SetClipRect(33, 17, 414, 462);
    EXPECT_EQ(BeginHalfResolution(), -1);
    EXPECT_EQ(EndHalfResolution(), -1);
    DrawRect(40, 40, 41, 41, kGreen, true);
    SetClipRect(0, 0, 640, 480);
    EXPECT_EQ(ReadScreenPixel(40, 40), kGreen);
    EXPECT_NE(ReadScreenPixel(41, 40), kGreen);
}

TEST_F(VideoTest, HalfResolutionLayersEndCleanly) {
    EXPECT_EQ(EndHalfResolution(), -1);  // none begun
    ASSERT_EQ(BeginHalfResolution(), 0);
    EXPECT_EQ(BeginHalfResolution(), -1);  // one at a time
    DrawRect(100, 100, 140, 140, kRed, true);
    // Reading the picture ends the layer, with what was drawn in it.
    EXPECT_TRUE(Near(ReadScreenPixel(120, 120), kRed));
    EXPECT_EQ(EndHalfResolution(), -1);
    // Drawing is at the full resolution again: one pixel is one pixel.
    DrawRect(300, 300, 301, 301, kGreen, true);
    EXPECT_EQ(ReadScreenPixel(300, 300), kGreen);
    EXPECT_EQ(ReadScreenPixel(301, 300), kBlack);
    EXPECT_EQ(ReadScreenPixel(300, 301), kBlack);
    // Showing the frame ends a layer too.
    ASSERT_EQ(BeginHalfResolution(), 0);
    PresentFrame();
    EXPECT_EQ(EndHalfResolution(), -1);
}

TEST_F(VideoTest, TrianglesOfOneCallLandInTheOrderGiven) {
    const int image = RedGreenImage();
    ASSERT_GE(image, 1);
    auto at = [](float x, float y, float u, float v, std::uint8_t a = 255) {
        return Vertex3D{x, y, 0, 255, 255, 255, a, u, v};
    };
    // A green triangle, then a red rectangle over it, then a green triangle
    // over the rectangle's lower right.
    const Vertex3D v[12] = {
        at(100, 380, 0.75f, 0.5f), at(200, 380, 0.75f, 0.5f), at(100, 280, 0.75f, 0.5f),
        at(100, 380, 0, 0),        at(200, 380, 0.25f, 0),    at(100, 280, 0, 1),
        at(200, 280, 0.25f, 1),    at(100, 280, 0, 1),        at(200, 380, 0.25f, 0),
        at(200, 330, 0.75f, 0.5f), at(200, 280, 0.75f, 0.5f), at(150, 280, 0.75f, 0.5f),
    };
    DrawTexturedTriangles(v, 4, image, true);
    EXPECT_EQ(ReadScreenPixel(110, 110), kRed);
    EXPECT_EQ(ReadScreenPixel(190, 190), kGreen);
    EXPECT_EQ(ReadScreenPixel(110, 190), kRed);

    // A rectangle whose corners fade from clear on the left to solid on the
    // right is no flat copy: the fade must show.
    FillScreen(kBlue);
    const Vertex3D fade[6] = {at(100, 380, 0, 0, 0), at(200, 380, 0.25f, 0, 255),
                              at(100, 280, 0, 1, 0), at(200, 280, 0.25f, 1, 255),
                              at(100, 280, 0, 1, 0), at(200, 380, 0.25f, 0, 255)};
    DrawTexturedTriangles(fade, 2, image, true);
    EXPECT_TRUE(Near(ReadScreenPixel(101, 150), kBlue, 8));
    EXPECT_TRUE(Near(ReadScreenPixel(150, 150), 0x800080, 8));
    EXPECT_TRUE(Near(ReadScreenPixel(198, 150), kRed, 8));
}

// Textured quads wait to be drawn together; whatever comes between them must
// still land in the order the calls were made.
TEST_F(VideoTest, WaitingQuadsLandInCallOrderAroundOtherWork) {
    const int red = SolidImage("q-red.png", 8, 8, 0xFFFF0000);
    const int green = SolidImage("q-green.png", 8, 8, 0xFF00FF00);
    auto quad = [](int image, double x1, double y1, double x2, double y2) {
        DrawImageQuad(x1, y1, x2, y1, x2, y2, x1, y2, image, false);
    };
    // Red, a blue rectangle over its right half, green over the rectangle's
    // lower part, red again over the green's far right.
    quad(red, 100, 100, 200, 200);
    DrawRect(150, 100, 200, 200, kBlue, true);
    quad(green, 150, 150, 250, 250);
    quad(red, 230, 150, 250, 250);
    EXPECT_EQ(ReadScreenPixel(120, 120), kRed);
    EXPECT_EQ(ReadScreenPixel(170, 120), kBlue);
    EXPECT_EQ(ReadScreenPixel(170, 170), kGreen);
    EXPECT_EQ(ReadScreenPixel(240, 170), kRed);

    // A quad drawn under a clip rectangle keeps to it after the clip is lifted.
    ClearBackBuffer();
    SetClipRect(50, 50, 100, 100);
    quad(green, 0, 0, 300, 300);
    SetClipRect(0, 0, kScreenW, kScreenH);
    quad(red, 200, 200, 210, 210);
    EXPECT_EQ(ReadScreenPixel(75, 75), kGreen);
    EXPECT_EQ(ReadScreenPixel(102, 75), kBlack);  // inside the margin shapes are cut at
    EXPECT_EQ(ReadScreenPixel(205, 205), kRed);

    // A copy of the picture holds the quads drawn before it; freeing an image
    // right after drawing it keeps the draw.
    ClearBackBuffer();
    quad(green, 0, 0, 10, 10);
    const int copy = CreateBlankImage(10, 10);
    ASSERT_EQ(CaptureScreenRect(0, 0, 10, 10, copy), 0);
    const int doomed = SolidImage("q-doomed.png", 8, 8, 0xFF0000FF);
    quad(doomed, 300, 300, 310, 310);
    FreeImage(doomed);
    DrawImage(400, 400, copy, false);
    EXPECT_EQ(ReadScreenPixel(405, 405), kGreen);
    EXPECT_EQ(ReadScreenPixel(305, 305), kBlue);
}

// Every way of drawing that does not wait with the quads draws over a red
// quad still waiting before it (on this renderer: upright and turned copies,
// rectangles, triangles in space, text), and a quad after it over that.
TEST_F(VideoTest, DrawsThatDoNotWaitLandOverTheQuadsWaitingBeforeThem) {
    const int red = SolidImage("w-red.png", 8, 8, 0xFFFF0000);
    const int green = SolidImage("w-green.png", 8, 8, 0xFF00FF00);
    const int blue = SolidImage("w-blue.png", 8, 8, 0xFF0000FF);
    auto quad = [](int image, double x1, double y1, double x2, double y2) {
        DrawImageQuad(x1, y1, x2, y1, x2, y2, x1, y2, image, false);
    };
    auto at = [](float x, float y) { return Vertex3D{x, y, 0, 255, 255, 255, 255, 0.5f, 0.5f}; };
    // Each draws green over the middle of the square 100-140 and leaves its
    // corner (101, 101) alone.
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"upright copy", [&] { DrawImageStretched(110, 110, 130, 130, green, false); }},
        {"turned copy", [&] { DrawImageRotated(120, 120, 2.0, 0.4, green, false); }},
        {"rectangle", [] { DrawRect(110, 110, 130, 130, kGreen, true); }},
        {"triangles",
         [&] {
             // At depth 0 space is the screen with y running up from its foot.
             const Vertex3D v[3] = {at(110, 370), at(130, 370), at(110, 350)};
             DrawTexturedTriangles(v, 1, green, false);
         }},
        {"text", [] { PutText(110, 110, "#####", kGreen); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBackBuffer();
        quad(red, 100, 100, 140, 140);
        c.draw();
        quad(blue, 136, 136, 140, 140);
        const auto square = Region(100, 100, 140, 140);
        int green_pixels = 0;
        for (std::uint32_t p : square) green_pixels += Channel(p, 8) > 128 && Channel(p, 16) < 128;
        EXPECT_GT(green_pixels, 20) << "the waiting red quad was drawn over the green";
        EXPECT_EQ(ReadScreenPixel(101, 101), kRed);
        EXPECT_EQ(ReadScreenPixel(138, 138), kBlue);
    }
}

// Pictures that look alike at every angle may be drawn without turning them;
// anything with a mark that shows the turn must still turn, about the pivot.
TEST_F(VideoTest, RoundPicturesKeepTheirPlaceAndMarkedOnesStillTurn) {
    // A 31 x 31 ring, soft-edged as the game's bullets are; `notch` cuts a
    // dark bite out of its top.
    auto ring = [](bool notch) {
        return [notch](int x, int y) -> std::uint32_t {
            const double dx = x + 0.5 - 15.5, dy = y + 0.5 - 15.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double cover = std::clamp(std::min(r - 6.0, 14.0 - r) + 0.5, 0.0, 1.0);
            if (notch && dy < -8.0 && std::abs(dx) < 4.0) return 0xFF000000u;
            return static_cast<std::uint32_t>(cover * 255.0) << 24 | 0xFFFF00u;
        };
    };
    WritePng("ring.png", 31, 31, ring(false));
    WritePng("notched.png", 31, 31, ring(true));
    const int plain = LoadImageFile("ring.png");
    const int notched = LoadImageFile("notched.png");
    ASSERT_GE(plain, 1);
    ASSERT_GE(notched, 1);

    // Turned any way, the ring covers what it covers upright, give or take its soft edge.
    DrawImageRotated(100.0, 100.0, 1.0, 0.0, plain, true);
    const auto upright = Region(80, 80, 120, 120);
    for (double angle : {0.3, 1.0, kPi / 2, 2.5}) {
        ClearBackBuffer();
        DrawImageRotated(100.0, 100.0, 1.0, angle, plain, true);
        const auto turned = Region(80, 80, 120, 120);
        int apart = 0;
        for (size_t i = 0; i < turned.size(); ++i) apart += !Near(turned[i], upright[i], 64);
        EXPECT_LE(apart, 8) << "angle " << angle;
    }

    // The notch goes round with a quarter turn: from the top to the right.
    ClearBackBuffer();
    DrawImageRotated(100.0, 100.0, 1.0, kPi / 2, notched, true);
    EXPECT_EQ(ReadScreenPixel(112, 100), kBlack);
    EXPECT_EQ(ReadScreenPixel(100, 88), 0xFFFF00);

    // About a pivot at its top-left corner, half a turn puts the ring up and to the left.
    ClearBackBuffer();
    DrawImageRotatedAt(200.0, 200.0, 0.0, 0.0, 1.0, kPi, plain, true);
    EXPECT_EQ(ReadScreenPixel(184, 174), 0xFFFF00);  // 10 above the ring's middle
    EXPECT_EQ(ReadScreenPixel(215, 215), kBlack);
}

// ---- the image table ---------------------------------------------------------------

TEST_F(VideoTest, CaptureCopiesThePictureDrawnSoFar) {
    DrawRect(0, 0, 10, 10, kRed, true);
    DrawRect(10, 0, 20, 10, kGreen, true);
    const int copy = CreateBlankImage(20, 10);
    ASSERT_GE(copy, 1);
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(copy, &w, &h), 0);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    ASSERT_EQ(CaptureScreenRect(0, 0, 20, 10, copy), 0);
    DrawRect(0, 0, 20, 10, kBlue, true);  // drawn after: not in the copy
    DrawImage(100, 100, copy, false);
    DrawImage(100, 200, copy, true);
    for (int y : {100, 200}) {
        EXPECT_EQ(ReadScreenPixel(100, y), kRed);
        EXPECT_EQ(ReadScreenPixel(109, y + 9), kRed);
        EXPECT_EQ(ReadScreenPixel(110, y), kGreen);
        EXPECT_EQ(ReadScreenPixel(119, y + 9), kGreen);
        EXPECT_EQ(ReadScreenPixel(120, y), kBlack);
    }
}

TEST_F(VideoTest, BlankImagesStartBlack) {
    FillScreen(kWhite);
    const int blank = CreateBlankImage(10, 10);
    ASSERT_GE(blank, 1);
    DrawImage(0, 0, blank, true);
    EXPECT_EQ(ReadScreenPixel(5, 5), kBlack);
    EXPECT_EQ(CreateBlankImage(0, 10), -1);
}

TEST_F(VideoTest, MissingFilesAndBadHandlesDrawNothing) {
    EXPECT_EQ(LoadImageFile("item/picture/none.png"), -1);
    WriteFile("broken.png", "not a picture");
    EXPECT_EQ(LoadImageFile("broken.png"), -1);
    int cells[4] = {7, 7, 7, 7};
    EXPECT_EQ(LoadImageCells("item/picture/none.png", 4, 2, 2, 8, 8, cells), -1);
    for (int c : cells) EXPECT_EQ(c, -1);

    const int good = SolidImage("white.png", 8, 8, 0xFFFFFFFF);
    ASSERT_EQ(FreeImage(good), 0);
    EXPECT_EQ(FreeImage(good), -1);
    const Vertex3D tri[3] = {{0, 480, 0, 255, 255, 255, 255, 0, 0},
                             {640, 480, 0, 255, 255, 255, 255, 1, 0},
                             {0, 0, 0, 255, 255, 255, 255, 0, 1}};
    for (int handle : {-1, 0, 9999, good}) {
        SCOPED_TRACE(handle);
        DrawImage(0, 0, handle, true);
        DrawImageStretched(0, 0, 640, 480, handle, false);
        DrawImageRotated(320, 240, 10.0, 0.3, handle, true);
        DrawImageRotatedAt(320, 240, 1, 1, 10.0, 0.3, handle, true);
        DrawImageQuad(0, 0, 640, 0, 640, 480, 0, 480, handle, true);
        DrawTexturedTriangles(tri, 1, handle, true);
        EXPECT_EQ(CaptureScreenRect(0, 0, 10, 10, handle), -1);
        int w = 5, h = 5;
        EXPECT_EQ(GetImageSize(handle, &w, &h), -1);
        EXPECT_EQ(FreeImage(handle), -1);
    }
    EXPECT_EQ(CountNot(Region(0, 0, 640, 480), kBlack), 0);
}

TEST_F(VideoTest, CellsAreCutRowByRowFromAJapaneseFolder) {
    // 3 columns x 2 rows of 10 x 8 cells; cell i is coloured (40 i, 255 - 40 i, 7).
    const std::string name = "item/picture/背景/cells.png";
    auto colour = [](int i) {
        return static_cast<std::uint32_t>((40 * i) << 16 | (255 - 40 * i) << 8 | 7);
    };
    WritePng(name, 30, 16, [&](int x, int y) { return 0xFF000000u | colour(y / 8 * 3 + x / 10); });
    int cells[6];
    ASSERT_EQ(LoadImageCells(name.c_str(), 6, 3, 2, 10, 8, cells), 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(cells[i], 1);
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(cells[i], &w, &h), 0);
        EXPECT_EQ(w, 10);
        EXPECT_EQ(h, 8);
        DrawImage(100 + 20 * i, 100, cells[i], true);
        EXPECT_EQ(ReadScreenPixel(100 + 20 * i, 100), colour(i));
        EXPECT_EQ(ReadScreenPixel(109 + 20 * i, 107), colour(i));
        EXPECT_EQ(ReadScreenPixel(110 + 20 * i, 100), kBlack);  // nothing of the next cell
    }
    // The cells share one picture: freeing one leaves the others whole.
    ASSERT_EQ(FreeImage(cells[0]), 0);
    ClearBackBuffer();
    DrawImage(0, 0, cells[5], true);
    EXPECT_EQ(ReadScreenPixel(5, 5), colour(5));
    // A grid larger than the picture cuts nothing.
    int too_many[9];
    EXPECT_EQ(LoadImageCells(name.c_str(), 9, 3, 3, 10, 8, too_many), -1);
    EXPECT_EQ(too_many[8], -1);
}

// ---- pictures decoded later -----------------------------------------------------------

class LaterLoadTest : public VideoTest {
protected:
    // A 31 x 31 soft ring (round: drawn upright at any angle) and a 12 x 4
    // sheet of three 4 x 4 cells, each a bar of its own colour and place
    // (not round: kept turned).
    void WritePictures() const {
        WritePng("ring.png", 31, 31, [](int x, int y) -> std::uint32_t {
            const double dx = x + 0.5 - 15.5, dy = y + 0.5 - 15.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double cover = std::clamp(std::min(r - 6.0, 14.0 - r) + 0.5, 0.0, 1.0);
            return static_cast<std::uint32_t>(cover * 255.0) << 24 | 0xFFFF00u;
        });
        WritePng("bars.png", 12, 4, [](int x, int y) -> std::uint32_t {
            const int cell = x / 4;
            if (y != cell) return 0x80000000u | kWhite;  // half-clear, premultiplied on load
            return 0xFF000000u | (cell == 0 ? kRed : cell == 1 ? kGreen : kBlue);
        });
    }
    // Waits up to 5 s for the loading thread to decode an image; false if it did not.
    static bool WaitForPixels(int image) {
        for (int tries = 0; tries < 5000 && !ImagePixelsReady(image); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ImagePixelsReady(image);
    }
    // What the images show: the ring and each cell upright, turned and
    // stretched, on a grey picture.
    std::vector<std::uint32_t> Drawn(int ring, const int (&bars)[3]) {
        FillScreen(0x404040);
        for (const double angle : {0.0, 0.7, 2.0}) {
            DrawImageRotated(40 + 60 * angle, 40, 1.0, angle, ring, true);
            for (int k = 0; k < 3; ++k) {
                DrawImageRotated(40 + 60 * angle, 100 + 20 * k, 2.0, angle, bars[k], true);
            }
        }
        DrawImageStretched(200, 0, 300, 40, bars[1], true);
        return Region(0, 0, 320, 160);
    }
};

// The same pixels whichever way and on whichever thread the files are
// decoded, and the same handles in the same order.
TEST_F(LaterLoadTest, LaterLoadsDrawWhatLoadsNowDrawUnderTheSameHandles) {
    WritePictures();
    const int ring = LoadImageFile("ring.png");
    int bars[3];
    ASSERT_EQ(LoadImageCells("bars.png", 3, 3, 1, 4, 4, bars), 0);
    const std::vector<std::uint32_t> now = Drawn(ring, bars);
    ASSERT_GT(CountNot(now, 0x404040), 100);
    for (int h : {ring, bars[0], bars[1], bars[2]}) ASSERT_EQ(FreeImage(h), 0);

    enum How { kAtFirstDraw, kDecodedNow, kFinished, kSoon, kLoadingThread };
    for (const How how : {kAtFirstDraw, kDecodedNow, kFinished, kSoon, kLoadingThread}) {
        SCOPED_TRACE(how);
        const int later_ring = LoadImageFileLater("ring.png");
        int later_bars[3];
        ASSERT_EQ(LoadImageCellsLater("bars.png", 3, 3, 1, 4, 4, later_bars), 0);
        EXPECT_EQ(later_ring, ring);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(later_bars[k], bars[k]) << k;
        // The sizes are known before any pixel.
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(later_bars[2], &w, &h), 0);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 4);
        EXPECT_FALSE(ImagePixelsReady(later_ring));
        switch (how) {
            case kAtFirstDraw:
                break;
            case kDecodedNow:
                DecodeImageNow(later_ring);
                DecodeImageNow(later_bars[1]);  // one cell decodes its whole sheet
                EXPECT_TRUE(ImagePixelsReady(later_ring));
                EXPECT_TRUE(ImagePixelsReady(later_bars[0]));
                break;
            case kFinished:
                QueueImageDecode(later_ring);
                QueueImageDecode(later_bars[0]);
                EXPECT_FALSE(ImagePixelsReady(later_ring)) << "no frame shown: no thread yet";
                FinishImageDecodes();
                EXPECT_TRUE(ImagePixelsReady(later_ring));
                EXPECT_TRUE(ImagePixelsReady(later_bars[2]));
                break;
            case kSoon:
                // On the loading thread, with no frame shown; the queued one waits.
                DecodeImageSoon(later_ring);
                QueueImageDecode(later_bars[0]);
                EXPECT_TRUE(WaitForPixels(later_ring));
                EXPECT_FALSE(ImagePixelsReady(later_bars[0]));
                break;
            case kLoadingThread:
                QueueImageDecode(later_ring);
                QueueImageDecode(later_bars[0]);
                ASSERT_EQ(PresentFrame(), 0);  // a frame shown: the thread starts
                EXPECT_TRUE(WaitForPixels(later_bars[0]));
                EXPECT_TRUE(ImagePixelsReady(later_ring));
                break;
        }
        ClearBackBuffer();
        EXPECT_EQ(Drawn(later_ring, later_bars), now);
        for (int k : {later_ring, later_bars[0], later_bars[1], later_bars[2]}) {
            EXPECT_TRUE(ImagePixelsReady(k));
            ASSERT_EQ(FreeImage(k), 0);
        }
    }
}

// A handle freed before its file is decoded is free at once; the decode
// never lands on the picture that takes the handle next.
TEST_F(LaterLoadTest, AHandleFreedBeforeItsDecodeGoesToTheNextPicture) {
    WritePng("red.png", 4, 4, [](int, int) { return 0xFF000000u | kRed; });
    WritePng("blue.png", 4, 4, [](int, int) { return 0xFF000000u | kBlue; });
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued);
        const int red = LoadImageFileLater("red.png");
        ASSERT_GE(red, 1);
        if (queued) QueueImageDecode(red);
        ASSERT_EQ(FreeImage(red), 0);
        const int blue = queued ? LoadImageFileLater("blue.png") : LoadImageFile("blue.png");
        EXPECT_EQ(blue, red);
        FinishImageDecodes();
        ClearBackBuffer();
        DrawImage(0, 0, blue, true);
        EXPECT_EQ(ReadScreenPixel(2, 2), kBlue);
        ASSERT_EQ(FreeImage(blue), 0);
    }
}

// Only the header is read at first: a file damaged further in is found when
// it is decoded, logged once, and then draws nothing, while a file that is
// no PNG is refused at once as LoadImageFile refuses it.
TEST_F(LaterLoadTest, ADamagedFileIsLoggedWhenDecodedAndDrawsNothing) {
    WriteFile("broken.png", "not a picture");
    EXPECT_EQ(LoadImageFileLater("broken.png"), -1);
    EXPECT_EQ(LoadImageFileLater("item/none.png"), -1);
    EXPECT_EQ(LogText(), "broken.png: not a PNG picture; not loaded\n");
    // A 4 x 4 header, then the file ends inside the header chunk.
    WriteFile("cut.png",
              std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04", 24) + "xxxxxxxx");
    int cells[4];
    EXPECT_EQ(LoadImageCellsLater("cut.png", 4, 2, 2, 4, 4, cells), -1) << "grid larger than 4 x 4";
    for (int c : cells) EXPECT_EQ(c, -1);
    const int cut = LoadImageFileLater("cut.png");
    ASSERT_GE(cut, 1);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(cut, &w, &h), 0);
    EXPECT_EQ(w, 4);
    FillScreen(kWhite);
    const std::string logged =
        "broken.png: not a PNG picture; not loaded\n"
        "cut.png: damaged PNG picture; not loaded\n";
    for (int tries = 0; tries < 2; ++tries) {
        EXPECT_EQ(DrawImage(0, 0, cut, false), -1);
        EXPECT_EQ(DrawImageRotated(20, 20, 3.0, 0.5, cut, true), -1);
        EXPECT_EQ(CaptureScreenRect(0, 0, 4, 4, cut), -1);
        EXPECT_EQ(LogText(), logged);
    }
    EXPECT_EQ(ReadScreenPixel(1, 1), kWhite);
    EXPECT_EQ(FreeImage(cut), 0);
}

TEST_F(VideoTest, FreedHandlesAreReused) {
    const int a = SolidImage("a.png", 4, 4, 0xFFFF0000);
    const int b = SolidImage("b.png", 4, 4, 0xFF00FF00);
    ASSERT_EQ(FreeImage(a), 0);
    const int c = SolidImage("c.png", 4, 4, 0xFF0000FF);
    EXPECT_EQ(c, a);
    DrawImage(0, 0, b, true);
    DrawImage(10, 0, c, true);
    EXPECT_EQ(ReadScreenPixel(1, 1), kGreen);
    EXPECT_EQ(ReadScreenPixel(11, 1), kBlue);
}

// ---- text --------------------------------------------------------------------------

TEST_F(VideoTest, TextDrawsInItsColourFromTheTopLeft) {
    PutText(100, 100, "Quorvel", kRed);
    PutText(100, 200, "Quorvel", kGreen);  // same words, other colour: not the cached red
    const auto red = Region(100, 100, 200, 120);
    const auto green = Region(100, 200, 200, 220);
    EXPECT_GT(CountNot(red, kBlack), 20);
    int red_pixels = 0, green_pixels = 0;
    for (std::uint32_t p : red) red_pixels += Channel(p, 16) > 128 && Channel(p, 8) == 0;
    for (std::uint32_t p : green) green_pixels += Channel(p, 8) > 128 && Channel(p, 16) == 0;
    EXPECT_GT(red_pixels, 20);
    EXPECT_GT(green_pixels, 20);
    // Nothing left of or above the given corner.
    EXPECT_EQ(CountNot(Region(80, 90, 100, 120), kBlack), 0);
    EXPECT_EQ(CountNot(Region(100, 90, 200, 100), kBlack), 0);
}

TEST_F(VideoTest, ShiftJisTextRendersLikeItsUtf8Form) {
    const char* utf8 = "弾幕テスト 123";
    const char sjis[] = "\x92\x65\x96\x8b\x83\x65\x83\x58\x83\x67 123";
    PutText(0, 0, utf8, kWhite);
    PutText(0, 40, sjis, kWhite);
    const auto a = Region(0, 0, 200, 20);
    const auto b = Region(0, 40, 200, 60);
    EXPECT_GT(CountNot(a, kBlack), 50);
    EXPECT_EQ(a, b);
    // The format forms give the same picture.
    PutTextFormat(0, 80, kWhite, "%s %d", "弾幕テスト", 123);
    EXPECT_EQ(Region(0, 80, 200, 100), a);
}

TEST_F(VideoTest, TextStaysRightWhileManyLinesPassThroughTheCache) {
    PutText(0, 0, "line 0", kWhite);
    const auto first = Region(0, 0, 120, 20);
    ASSERT_GT(CountNot(first, kBlack), 20);
    // More distinct lines than the cache holds push the first one out.
    for (int i = 0; i < 600; ++i) {
        ClearBackBuffer();
        PutTextFormat(0, 0, kWhite, "line %d", i % 300);
    }
    ClearBackBuffer();
    PutText(0, 0, "line 0", kWhite);
    EXPECT_EQ(Region(0, 0, 120, 20), first);
    ClearBackBuffer();
    PutTextFormat(0, 0, kWhite, "line %d", 299);
    EXPECT_NE(Region(0, 0, 120, 20), first);
}

TEST_F(VideoTest, DefaultFontGivesEveryHalfWidthCharacterEightPixels) {
    // The mark after eight narrow or eight wide characters lands in the same
    // place, 64 pixels on; a proportional face would pull it in after the narrow ones.
    auto right_edge = [&](const char* text) {
        ClearBackBuffer();
        PutText(0, 0, text, kWhite);
        int edge = -1;
        for (int x = 0; x < 200; ++x) {
            for (int y = 0; y < 20; ++y) {
                if (Channel(ReadScreenPixel(x, y), 16) > 96) edge = x;
            }
        }
        return edge;
    };
    const int after_narrow = right_edge("iiiiiiii#");
    const int after_wide = right_edge("WWWWWWWW#");
    const int after_digits = right_edge("0.0%0.0%#");
    EXPECT_EQ(after_narrow, after_wide);
    EXPECT_EQ(after_digits, after_wide);
    EXPECT_GE(after_wide, 64);
    EXPECT_LT(after_wide, 72);
}

TEST_F(VideoTest, DefaultFaceLinesBuiltFromCharactersLookRenderedWhole) {
    // The default face draws changing counters a character at a time; the
    // same face opened by name renders whole lines. Both must give one picture.
    const int whole = MakeFont("IPAGothic", 16, 6, FONT_ANTIALIAS);
    ASSERT_GE(whole, 1);
    for (const char* text : {"1234567890", "[59.9] x", "Aa.% -~", "  09"}) {
        SCOPED_TRACE(text);
        ClearBackBuffer();
        PutText(20, 10, text, kRed);
        PutTextFormatFont(20, 40, kRed, whole, "%s", text);
        const auto by_character = Region(0, 10, 200, 30);
        const auto rendered_whole = Region(0, 40, 200, 60);
        EXPECT_GT(CountNot(by_character, kBlack), 20);
        EXPECT_EQ(by_character, rendered_whole);
    }
    // Colours are cached apart: the same characters in green are green.
    ClearBackBuffer();
    PutText(20, 10, "1234567890", kGreen);
    int green = 0;
    for (std::uint32_t p : Region(0, 10, 200, 30)) {
        if (Channel(p, 8) > 96 && Channel(p, 16) < 32) ++green;
    }
    EXPECT_GT(green, 20);
}

TEST_F(VideoTest, EdgedFontsOutlineTheirText) {
    const int edged = MakeFont("HGPｺﾞｼｯｸE", 15, 2, FONT_ANTIALIAS_EDGE);
    const int plain = MakeFont("HGPｺﾞｼｯｸE", 15, 2, FONT_ANTIALIAS);
    const int missing = MakeFont("No Such Face At All", 15, 2, FONT_ANTIALIAS);
    ASSERT_GE(edged, 1);
    ASSERT_GE(plain, 1);
    EXPECT_GE(missing, 1);  // falls back to an installed gothic
    FillScreen(kWhite);
    PutTextFormatFont(10, 10, kWhite, edged, "%s", "弾幕 Quorvel");
    PutTextFormatFont(10, 40, kWhite, plain, "%s", "弾幕 Quorvel");
    PutTextFormatFont(10, 70, kBlack, missing, "%s", "弾幕 Quorvel");
    auto dark = [](const std::vector<std::uint32_t>& pixels) {
        int n = 0;
        for (std::uint32_t p : pixels) n += Channel(p, 16) < 64;
        return n;
    };
    EXPECT_GT(dark(Region(0, 0, 200, 35)), 30);  // the black edge around white letters
    EXPECT_EQ(dark(Region(0, 36, 200, 65)), 0);  // white on white without an edge
    EXPECT_GT(dark(Region(0, 66, 200, 95)), 30);
    EXPECT_EQ(PutTextFormatFont(10, 10, kWhite, 77, "x"), -1);
}

// ---- drawing turned off -----------------------------------------------------------

class NoRenderTest : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        EndPlatform();
        PlatformOptions options = CurrentPlatformOptions();
        options.no_render = true;
        ConfigurePlatform(options);
        ASSERT_EQ(InitPlatform(), 0);
    }
};

// With nothing ever drawn no file is decoded: a damaged one is never found.
TEST_F(NoRenderTest, LaterLoadsAreNeverDecoded) {
    WriteFile("cut.png",
              std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04", 24) + "xxxxxxxx");
    const int cut = LoadImageFileLater("cut.png");
    ASSERT_GE(cut, 1);
    QueueImageDecode(cut);
    DecodeImageNow(cut);
    EXPECT_EQ(PresentFrame(), 0);
    FinishImageDecodes();
    DrawImage(0, 0, cut, true);
    EXPECT_FALSE(ImagePixelsReady(cut));
    EXPECT_EQ(LogText(), "");
}

TEST_F(NoRenderTest, ImagesLoadButNothingDraws) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(IMG_SavePNG(s, File("white.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    const int image = LoadImageFile("white.png");
    ASSERT_GE(image, 1);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(image, &w, &h), 0);
    EXPECT_EQ(w, 8);
    DrawRect(0, 0, 640, 480, kWhite, true);
    DrawImage(0, 0, image, true);
    PutText(0, 0, "text", kWhite);
    EXPECT_EQ(ReadScreenPixel(2, 2), kBlack);
    EXPECT_EQ(ClearBackBuffer(), 0);
    EXPECT_EQ(PresentFrame(), 0);
}

}  // namespace
