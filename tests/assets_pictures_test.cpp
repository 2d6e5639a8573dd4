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

#include "assets/asset_list.h"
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

std::string Item(AssetId id) {
    return std::string(QUORVEL_BUILD_DIR) + "/" + Asset(id).path;
}

Image MustLoad(AssetId id) {
    Image img;
    EXPECT_TRUE(LoadPng(Item(id), img)) << Asset(id).path;
    return img;
}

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
    for (const AssetFile& pc : asset_files) {
        if (pc.kind != ASSET_PICTURE) continue;
        SCOPED_TRACE(pc.path);
        Image img;
        ASSERT_TRUE(LoadPng(Item(pc.id), img)) << "missing or unreadable";
        EXPECT_EQ(img.w, pc.columns * pc.cell_w);
        EXPECT_EQ(img.h, pc.rows * pc.cell_h);
        for (int c = 0; c < pc.Cells(); c++) {
            int cx = (c % pc.columns) * pc.cell_w, cy = (c / pc.columns) * pc.cell_h;
            EXPECT_GT(Ink(img, cx, cy, pc.cell_w, pc.cell_h), 0.02 * pc.cell_w * pc.cell_h)
                << "cell " << c;
        }
    }
}

// Each bullet is cut out of a strip, so nothing may reach a cell's corners;
// orbs must have a white heart with a saturated, solid rim around it.
TEST(AssetPictures, BulletCellsHaveClearCornersAndOrbsAWhiteCoreInAColouredRim) {
    // Orbs, and where their coloured rim lies: pixels from the centre.
    struct Orb {
        AssetId id;
        int rim_offset;
    };
    const Orb orbs[] = {{ASSET_BULLET_ORB_LARGE, 20}, {ASSET_BULLET_ORB, 6}, {ASSET_BULLET_DOT, 2}};
    for (int kind = 0; kind < BULLET_PICTURE_ROWS; ++kind) {
        const AssetFile& k = Asset(AssetAfter(ASSET_BULLET_ORB_LARGE, kind));
        SCOPED_TRACE(k.path);
        const Orb* orb = nullptr;
        for (const Orb& o : orbs) orb = o.id == k.id ? &o : orb;
        Image img = MustLoad(k.id);
        ASSERT_EQ(img.w, k.Cells() * k.cell_w);
        ASSERT_EQ(k.rows, 1);
        const int w = k.cell_w, h = k.cell_h;
        for (int c = 0; c < k.Cells(); c++) {
            int x0 = c * w;
            for (auto [x, y] :
                 {std::pair{x0, 0}, {x0 + w - 1, 0}, {x0, h - 1}, {x0 + w - 1, h - 1}})
                EXPECT_EQ(img.At(x, y)[3], 0) << "cell " << c << " corner " << x << "," << y;
            // the centre is always solid
            const uint8_t* centre = img.At(x0 + w / 2, h / 2);
            EXPECT_GT(centre[3], 200) << "cell " << c;
            if (!orb) continue;
            EXPECT_GT(std::min({centre[0], centre[1], centre[2]}), 215)
                << "cell " << c << " core not near white";
            const uint8_t* rim = img.At(x0 + w / 2 + orb->rim_offset, h / 2);
            EXPECT_GT(rim[3], 200) << "cell " << c;
            int sat = std::max({rim[0], rim[1], rim[2]}) - std::min({rim[0], rim[1], rim[2]});
            EXPECT_GT(sat, 90) << "cell " << c << " rim not coloured";
        }
    }
}

// The colour cells go round the wheel in the same order for every kind, and
// no two colours of a kind look alike.
TEST(AssetPictures, BulletColoursAreDistinctAndInTheSameOrderAcrossKinds) {
    Image ring = MustLoad(ASSET_BULLET_RING);
    Image orb = MustLoad(ASSET_BULLET_ORB_LARGE);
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
    for (AssetId id : {ASSET_STATUS_PANEL, ASSET_FRAME_LEFT, ASSET_FRAME_TOP, ASSET_TITLE,
                       ASSET_BOSS_BACKDROP, ASSET_HP_BAR_RED, ASSET_HP_BAR_BLUE}) {
        SCOPED_TRACE(Asset(id).path);
        Image img = MustLoad(id);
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
    Image scroll = MustLoad(ASSET_BOSS_BACKDROP);
    Image mist = MustLoad(ASSET_SCENERY_MIST);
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
    Image on = MustLoad(ASSET_MENU_WORDS_ON);
    Image off = MustLoad(ASSET_MENU_WORDS_OFF);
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
    for (AssetId id : {ASSET_DIGITS_PANEL, ASSET_DIGITS_RESULTS}) {
        SCOPED_TRACE(Asset(id).path);
        Image img = MustLoad(id);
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
    Image panel = MustLoad(ASSET_STATUS_PANEL);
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
    for (const std::string& f : files_a)
        EXPECT_EQ(Slurp(a / "item" / f), Slurp(b / "item" / f)) << f;
    // What it makes is the asset list, file for file.
    std::vector<std::string> listed;
    for (const AssetFile& file : asset_files)
        listed.push_back(fs::path(file.path).lexically_relative("item").string());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(files_b, listed);
    fs::remove_all(base);
}

}  // namespace
