// The generated pictures: every file the game loads is there, decodes, has
// the size its cell grid needs, and reads the way the game relies on.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

bool LoadPng(const std::string& path, Image& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    out.w = static_cast<int>(img.width);
    out.h = static_cast<int>(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    return true;
}

std::string Item(const std::string& rel) {
    return std::string(QUORVEL_BUILD_DIR) + "/item/picture/" + rel;
}

Image MustLoad(const std::string& rel) {
    Image img;
    EXPECT_TRUE(LoadPng(Item(rel), img)) << rel;
    return img;
}

// Every picture of the catalogue with the cell grid the game cuts it into.
struct PictureCase {
    const char* path;
    int cells, columns, rows, cell_w, cell_h;
};
const PictureCase kPictures[] = {
    {"背景/タイトル.png", 1, 1, 1, 640, 480},
    {"枠/一時停止.png", 1, 1, 1, 256, 80},
    {"枠/ゲームオーバー.png", 1, 1, 1, 406, 100},
    {"枠/クリア.png", 1, 1, 1, 384, 448},
    {"枠/枠３.png", 1, 1, 1, 640, 16},
    {"枠/枠２.png", 1, 1, 1, 32, 448},
    {"枠/枠１.png", 1, 1, 1, 224, 480},
    {"そのほか/atari.png", 1, 1, 1, 20, 20},
    {"そのほか/ball.png", 1, 1, 1, 16, 16},
    {"エフェクト/bom.png", 1, 1, 1, 180, 180},
    {"エフェクト/bom1.png", 1, 1, 1, 128, 128},
    {"キャラクタ/楓bom.png", 1, 1, 1, 360, 480},
    {"そのほか/life.png", 1, 1, 1, 16, 16},
    {"エフェクト/bossback.png", 1, 1, 1, 256, 256},
    {"エフェクト/bossback3.png", 1, 1, 1, 256, 256},
    {"エフェクト/bossback4.png", 1, 1, 1, 128, 128},
    {"枠/hp.png", 1, 1, 1, 1, 5},
    {"枠/hp_boss.png", 1, 1, 1, 1, 5},
    {"キャラクタ/渚グラ.png", 1, 1, 1, 256, 384},
    {"弾/myb1.png", 1, 1, 1, 12, 34},
    {"背景/scroll0.png", 1, 1, 1, 384, 480},
    {"背景/back0.png", 1, 1, 1, 624, 624},
    {"背景/backsen.png", 1, 1, 1, 1012, 1012},
    {"枠/subject0.png", 1, 1, 1, 208, 120},
    {"弾/b0.png", 5, 5, 1, 76, 76},
    {"弾/b1.png", 6, 6, 1, 22, 22},
    {"弾/b2.png", 10, 10, 1, 5, 120},
    {"弾/b3.png", 5, 5, 1, 19, 34},
    {"弾/b4.png", 10, 10, 1, 38, 38},
    {"弾/b5.png", 3, 3, 1, 14, 16},
    {"弾/b6.png", 3, 3, 1, 14, 18},
    {"弾/b7.png", 4, 4, 1, 20, 25},
    {"弾/b8.png", 10, 10, 1, 12, 18},
    {"弾/b9.png", 3, 3, 1, 13, 19},
    {"弾/b10.png", 8, 8, 1, 8, 8},
    {"弾/b11.png", 8, 8, 1, 35, 32},
    {"弾/l0.png", 2, 2, 1, 30, 460},
    {"弾/l0_moto.png", 2, 2, 1, 70, 70},
    {"エフェクト/消滅.png", 5, 5, 1, 140, 140},
    {"キャラクタ/渚.png", 2, 2, 1, 60, 60},
    {"キャラクタ/楓.png", 12, 4, 3, 73, 73},
    {"キャラクタ/敵.png", 9, 3, 3, 32, 32},
    {"アイテム/p0.png", 2, 2, 1, 35, 35},
    {"アイテム/p1.png", 2, 2, 1, 35, 35},
    {"アイテム/p2.png", 2, 2, 1, 15, 15},
    {"アイテム/p3.png", 2, 2, 1, 35, 35},
    {"アイテム/p4.png", 2, 2, 1, 35, 35},
    {"アイテム/p5.png", 2, 2, 1, 35, 35},
    {"枠/2.png", 10, 10, 1, 16, 18},
    {"枠/3.png", 10, 10, 1, 16, 18},
    {"枠/mozi.png", 9, 1, 9, 200, 60},
    {"枠/mozi2.png", 9, 1, 9, 200, 60},
    {"枠/成績.png", 6, 1, 6, 200, 50},
    {"枠/4.png", 6, 6, 1, 84, 100},
};

// Alpha-weighted count of visible pixels in a cell.
double Ink(const Image& img, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) sum += img.At(x, y)[3] / 255.0;
    return sum;
}

// Mean brightness of what is drawn in a cell: each pixel's brightness
// weighted by its alpha squared, so faint glows and edges count little and
// a dimmed (more transparent) word counts less than a solid one.
double Brightness(const Image& img, int x0, int y0, int w, int h) {
    double sum = 0, weight = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const uint8_t* p = img.At(x, y);
            double a = p[3] / 255.0;
            sum += (p[0] + p[1] + p[2]) / 3.0 * a * a;
            weight += a;
        }
    return weight > 0 ? sum / weight : 0;
}

double Hue(const uint8_t* p) {
    double r = p[0], g = p[1], b = p[2];
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx - mn < 1) return 0;
    double h;
    if (mx == r)
        h = std::fmod((g - b) / (mx - mn), 6.0);
    else if (mx == g)
        h = (b - r) / (mx - mn) + 2;
    else
        h = (r - g) / (mx - mn) + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

TEST(AssetPictures, EveryPictureDecodesWithTheSizeOfItsCellGridAndNoEmptyCell) {
    for (const PictureCase& pc : kPictures) {
        SCOPED_TRACE(pc.path);
        Image img;
        ASSERT_TRUE(LoadPng(Item(pc.path), img)) << "missing or unreadable";
        EXPECT_EQ(img.w, pc.columns * pc.cell_w);
        EXPECT_EQ(img.h, pc.rows * pc.cell_h);
        ASSERT_EQ(pc.cells, pc.columns * pc.rows);
        for (int c = 0; c < pc.cells; c++) {
            int cx = (c % pc.columns) * pc.cell_w, cy = (c / pc.columns) * pc.cell_h;
            EXPECT_GT(Ink(img, cx, cy, pc.cell_w, pc.cell_h), 0.02 * pc.cell_w * pc.cell_h)
                << "cell " << c;
        }
    }
}

// Each bullet is cut out of a strip, so nothing may reach a cell's corners;
// orbs must have a white heart with a saturated, solid rim around it.
TEST(AssetPictures, BulletCellsHaveClearCornersAndOrbsAWhiteCoreInAColouredRim) {
    struct Kind {
        int index, cells, w, h;
        bool orb;
        int rim_offset;  // pixels from the centre to a point on the coloured rim
    };
    // clang-format off
    const Kind kinds[] = {
        {0, 5, 76, 76, true, 20},  {1, 6, 22, 22, true, 6},   {2, 10, 5, 120, false, 0},
        {3, 5, 19, 34, false, 0},  {4, 10, 38, 38, false, 0}, {5, 3, 14, 16, false, 0},
        {6, 3, 14, 18, false, 0},  {7, 4, 20, 25, false, 0},  {8, 10, 12, 18, false, 0},
        {9, 3, 13, 19, false, 0},  {10, 8, 8, 8, true, 2},    {11, 8, 35, 32, false, 0},
    };
    // clang-format on
    for (const Kind& k : kinds) {
        SCOPED_TRACE("b" + std::to_string(k.index));
        Image img = MustLoad("弾/b" + std::to_string(k.index) + ".png");
        ASSERT_EQ(img.w, k.cells * k.w);
        for (int c = 0; c < k.cells; c++) {
            int x0 = c * k.w;
            for (auto [x, y] :
                 {std::pair{x0, 0}, {x0 + k.w - 1, 0}, {x0, k.h - 1}, {x0 + k.w - 1, k.h - 1}})
                EXPECT_EQ(img.At(x, y)[3], 0) << "cell " << c << " corner " << x << "," << y;
            // the centre is always solid
            const uint8_t* centre = img.At(x0 + k.w / 2, k.h / 2);
            EXPECT_GT(centre[3], 200) << "cell " << c;
            if (!k.orb) continue;
            EXPECT_GT(std::min({centre[0], centre[1], centre[2]}), 215)
                << "cell " << c << " core not near white";
            const uint8_t* rim = img.At(x0 + k.w / 2 + k.rim_offset, k.h / 2);
            EXPECT_GT(rim[3], 200) << "cell " << c;
            int sat = std::max({rim[0], rim[1], rim[2]}) - std::min({rim[0], rim[1], rim[2]});
            EXPECT_GT(sat, 90) << "cell " << c << " rim not coloured";
        }
    }
}

// The colour cells go round the wheel in the same order for every kind, and
// no two colours of a kind look alike.
TEST(AssetPictures, BulletColoursAreDistinctAndInTheSameOrderAcrossKinds) {
    Image ring = MustLoad("弾/b4.png");
    Image orb = MustLoad("弾/b0.png");
    std::vector<double> hues;
    for (int c = 0; c < 9; c++) hues.push_back(Hue(ring.At(c * 38 + 19 + 14, 19)));  // on the ring
    for (size_t a = 0; a < hues.size(); a++)
        for (size_t b = a + 1; b < hues.size(); b++) {
            double d = std::fabs(hues[a] - hues[b]);
            d = std::min(d, 360 - d);
            EXPECT_GT(d, 14) << "colours " << a << " and " << b;
        }
    for (int c = 0; c < 5; c++) {
        double h = Hue(orb.At(c * 76 + 38 + 20, 38));
        double d = std::fabs(h - hues[c]);
        EXPECT_LT(std::min(d, 360 - d), 12) << "colour " << c << " differs between kinds";
    }
    // the last colour is the pale one
    const uint8_t* pale = ring.At(9 * 38 + 19 + 14, 19);
    EXPECT_LT(std::max({pale[0], pale[1], pale[2]}) - std::min({pale[0], pale[1], pale[2]}), 70);
}

// Pictures the game draws with transparency off must be fully opaque, or the
// colour behind their clear pixels would show.
TEST(AssetPictures, PicturesDrawnOpaqueHaveNoTransparentPixel) {
    for (const char* path : {"枠/枠１.png", "枠/枠２.png", "枠/枠３.png", "背景/タイトル.png",
                             "背景/scroll0.png", "枠/hp.png", "枠/hp_boss.png"}) {
        SCOPED_TRACE(path);
        Image img = MustLoad(path);
        int clear = 0;
        for (size_t i = 3; i < img.rgba.size(); i += 4) clear += img.rgba[i] != 255;
        EXPECT_EQ(clear, 0);
    }
}

// Tiling pictures: the step across the seam is no larger than steps inside.
double RowStep(const Image& img, int ya, int yb) {
    double sum = 0;
    for (int x = 0; x < img.w; x++)
        for (int k = 0; k < 4; k++) sum += std::abs(int(img.At(x, ya)[k]) - int(img.At(x, yb)[k]));
    return sum / img.w;
}
double ColumnStep(const Image& img, int xa, int xb) {
    double sum = 0;
    for (int y = 0; y < img.h; y++)
        for (int k = 0; k < 4; k++) sum += std::abs(int(img.At(xa, y)[k]) - int(img.At(xb, y)[k]));
    return sum / img.h;
}

TEST(AssetPictures, BackgroundsTileWithoutSeams) {
    Image scroll = MustLoad("背景/scroll0.png");
    Image mist = MustLoad("背景/back0.png");
    double inner = 0;
    for (int y = 1; y < scroll.h; y++) inner += RowStep(scroll, y - 1, y);
    inner /= scroll.h - 1;
    EXPECT_LT(RowStep(scroll, scroll.h - 1, 0), inner * 2.5 + 1) << "scroll0 seam top/bottom";
    double inner_v = 0, inner_h = 0;
    for (int i = 1; i < mist.h; i++) inner_v += RowStep(mist, i - 1, i);
    for (int i = 1; i < mist.w; i++) inner_h += ColumnStep(mist, i - 1, i);
    inner_v /= mist.h - 1;
    inner_h /= mist.w - 1;
    EXPECT_LT(RowStep(mist, mist.h - 1, 0), inner_v * 2.5 + 1) << "back0 seam top/bottom";
    EXPECT_LT(ColumnStep(mist, mist.w - 1, 0), inner_h * 2.5 + 1) << "back0 seam left/right";
    // and a seam test that can fail: a picture's two halves do not continue each other
    EXPECT_GT(RowStep(scroll, scroll.h / 2 - 1, 0), inner * 2.5 + 1);
}

// Menu words: every item acts, so none is dimmed below the others, and a
// highlighted word stands out from its plain form.
TEST(AssetPictures, MenuWordsAreAllActiveAndHighlightStandsOut) {
    Image on = MustLoad("枠/mozi.png");
    Image off = MustLoad("枠/mozi2.png");
    for (const Image* img : {&on, &off}) {
        double weakest = 1e9, brightest = 0;
        for (int c = 0; c < 9; c++) {
            double b = Brightness(*img, 0, c * 60, 200, 60);
            weakest = std::min(weakest, b);
            brightest = std::max(brightest, b);
        }
        EXPECT_GT(weakest * 1.3, brightest);
    }
    // the highlight glows warm where the plain word is cool
    auto warmth = [](const Image& img, int c) {
        double sum = 0, weight = 0;
        for (int y = c * 60; y < c * 60 + 60; y++)
            for (int x = 0; x < 200; x++) {
                const uint8_t* p = img.At(x, y);
                sum += (int(p[0]) - int(p[2])) * p[3] / 255.0;
                weight += p[3] / 255.0;
            }
        return sum / weight;
    };
    for (int c = 0; c < 9; c++) EXPECT_GT(warmth(on, c), warmth(off, c) + 40) << "item " << c;
}

// Digits must differ from each other, or two values would read the same.
TEST(AssetPictures, DigitCellsAreAllDifferent) {
    for (const char* path : {"枠/2.png", "枠/3.png"}) {
        SCOPED_TRACE(path);
        Image img = MustLoad(path);
        for (int a = 0; a < 10; a++)
            for (int b = a + 1; b < 10; b++) {
                int diff = 0;
                for (int y = 0; y < 18; y++)
                    for (int x = 0; x < 16; x++)
                        diff +=
                            std::abs(int(img.At(a * 16 + x, y)[3]) - int(img.At(b * 16 + x, y)[3]));
                EXPECT_GT(diff, 255 * 8) << a << " vs " << b;
            }
    }
}

// The status panel: the rows the game fills sit on light boxes (it prints its
// decimal point and percent sign there in black), the labels on dark lacquer.
TEST(AssetPictures, StatusPanelHasLightValueBoxesOnTheDigitRows) {
    Image panel = MustLoad("枠/枠１.png");
    for (int y : {35, 65, 94, 125, 155, 185, 216}) {
        const uint8_t* value = panel.At(540 - 416, y);
        EXPECT_GT(value[0] + value[1] + value[2], 3 * 200) << "row " << y;
    }
    const uint8_t* gap = panel.At(540 - 416, 300);
    EXPECT_LT(gap[0] + gap[1] + gap[2], 3 * 120);
}

std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two runs give the same bytes for every file; the data files are copied,
// the story converted to code page 932.
TEST(AssetPictures, GeneratingTwiceGivesIdenticalFilesAndDataIsConverted) {
    const fs::path base =
        fs::temp_directory_path() / ("quorvel_assetgen_" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path a = base / "a", b = base / "b", data = base / "data";
    fs::create_directories(data);
    {
        std::ofstream story(data / "story(0).csv", std::ios::binary);
        story << "楓こんにちは\n";
        std::ofstream enemies(data / "enemyST.csv", std::ios::binary);
        enemies << "head\nhead\n60,0,0\n";
    }
    ProgramResult ra, rb;
    std::thread t([&] {
        ra = RunProgram(std::string(QUORVEL_ASSETGEN) + " --out " + a.string() + " --data " +
                        data.string());
    });
    rb = RunProgram(std::string(QUORVEL_ASSETGEN) + " --out " + b.string());
    t.join();
    ASSERT_EQ(ra.exit_code, 0) << ra.out;
    ASSERT_EQ(rb.exit_code, 0) << rb.out;

    EXPECT_EQ(Slurp(a / "story(0).csv"),
              std::string("\x95\x96\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\n"));
    EXPECT_EQ(Slurp(a / "item" / "enemy" / "enemyST.csv"), "head\nhead\n60,0,0\n");
    EXPECT_FALSE(fs::exists(b / "story(0).csv")) << "no data folder, no story";

    std::vector<std::string> files_a = FilesUnder(a / "item"), files_b = FilesUnder(b / "item");
    files_a.erase(std::remove(files_a.begin(), files_a.end(), "enemy/enemyST.csv"), files_a.end());
    ASSERT_EQ(files_a, files_b);
    int pictures = 0;
    for (const std::string& f : files_a) {
        EXPECT_EQ(Slurp(a / "item" / f), Slurp(b / "item" / f)) << f;
        pictures += f.rfind("picture/", 0) == 0;
    }
    EXPECT_EQ(pictures, static_cast<int>(std::size(kPictures)));
    fs::remove_all(base);
}

}  // namespace
