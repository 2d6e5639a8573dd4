// The scrolling scenery: fade by depth, the endless ring of strips, the
// far-to-near sort, the table limits, and what it looks like on screen.
#include "render/background.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/asset_list.h"
#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

// The depths every object of the stage scenery uses.
constexpr float kFromFar = 1000.0f;
constexpr float kToFar = 400.0f;
constexpr float kToNear = -200.0f;
constexpr float kFromNear = -400.0f;

class BackgroundTest : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        object_count = 0;
    }
    // One object with the stage depths; returns its slot.
    int AddStageObject(int kind, int count, int image = -1) {
        AddObject(kind, image, 312, 300, 400, 300.0f, 400.0f, kFromFar, kToFar, kToNear, kFromNear,
                  330.0f, 0.0f, count);
        return object_count - 1;
    }
    static int Count(const std::string& text, const std::string& line) {
        int n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos;
             at = text.find(line, at + line.size())) {
            ++n;
        }
        return n;
    }
};

TEST_F(BackgroundTest, AlphaFollowsDepthThroughBothFades) {
    AddStageObject(BACK_FACING, 11);
    const BackObject& o = Object[0];
    struct Case {
        float z;
        int alpha;
    };
    const Case cases[] = {
        {-1000.0f, 0},                                  // well in front of the near limit
        {-400.0f, 0},                                   // at the near limit
        {-399.0f, 1},                                   // 255 / 200 x 1
        {-300.0f, 127},                                 // halfway through the near fade, truncated
        {-201.0f, 253}, {-200.0f, 255},                 // inner limits are opaque on both ends
        {0.0f, 255},    {400.0f, 255},  {401.0f, 254},  // 255 / 600 x 599
        {700.0f, 127},                                  // halfway through the far fade
        {999.0f, 0},                                    // 0.425: less than one step
        {1000.0f, 0},                                   // at the far limit
        {1500.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(BackAlpha(o, c.z), c.alpha);
    }
}

TEST_F(BackgroundTest, StripsStartOneSpacingInFrontAndTextureByTheirSizes) {
    AddStageObject(BACK_FACING, 11);
    const BackObject& o = Object[0];
    EXPECT_FLOAT_EQ(o.spacing, 140.0f);
    for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(o.strip[i].z, -400.0f + (i - 1) * 140.0f);
    // 300 / 312 across and 400 / 312 down: the picture repeats a little downward.
    const Vertex3D& corner = o.strip[0].vertex[3];
    EXPECT_FLOAT_EQ(corner.u, 300.0f / 312.0f);
    EXPECT_FLOAT_EQ(corner.v, 400.0f / 312.0f);
    EXPECT_EQ(o.strip[0].vertex[0].u, 0.0f);
    EXPECT_EQ(o.strip[0].vertex[0].v, 0.0f);
}

TEST_F(BackgroundTest, CornersFollowTheKindOfObject) {
    AddObject(BACK_FACING, -1, 1, 1, 1, 10.0f, 20.0f, kFromFar, kToFar, kToNear, kFromNear, 100.0f,
              50.0f, 11);
    AddObject(BACK_SIDE, -1, 1, 1, 1, 10.0f, 20.0f, kFromFar, kToFar, kToNear, kFromNear, 100.0f,
              50.0f, 11);
    AddObject(BACK_FLOOR, -1, 1, 1, 1, 10.0f, 20.0f, kFromFar, kToFar, kToNear, kFromNear, 100.0f,
              50.0f, 11);
    DrawBackground();
    // The farthest strip after one frame: the one that started at 860, now at 857.
    for (int slot = 0; slot < 3; ++slot) ASSERT_FLOAT_EQ(Object[slot].strip[1].z, 857.0f);
    struct Case {
        int slot;
        int vertex;
        float x, y, z;
    };
    const Case cases[] = {
        {0, 0, 90.0f, 70.0f, 857.0f},  // facing: spread in x and y at one depth
        {0, 3, 110.0f, 30.0f, 857.0f},
        {1, 0, 100.0f, 70.0f, 787.0f},  // side wall: spread in y and depth
        {1, 3, 100.0f, 30.0f, 927.0f},
        {2, 0, 90.0f, 50.0f, 927.0f},  // floor: spread in x and depth
        {2, 3, 110.0f, 50.0f, 787.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "object " << c.slot << " vertex " << c.vertex);
        const Vertex3D& v = Object[c.slot].strip[1].vertex[c.vertex];
        EXPECT_FLOAT_EQ(v.x, c.x);
        EXPECT_FLOAT_EQ(v.y, c.y);
        EXPECT_FLOAT_EQ(v.z, c.z);
    }
}

// Follows every strip (tagged through its x) for two full trips round the
// ring: its fade never jumps, so nothing pops into view, and a strip that
// wraps is drawn once more where it was, fully clear.
TEST_F(BackgroundTest, StripsTravelTheRingWithoutPoppingIn) {
    for (int kind : {BACK_FACING, BACK_SIDE}) {
        SCOPED_TRACE(kind);
        object_count = 0;
        const int slot = AddStageObject(kind, 11);
        BackObject& o = Object[slot];
        for (int i = 0; i < 11; ++i) o.strip[i].x = 1000.0f + i;
        float last_z[11];
        int last_alpha[11][6];
        int visible_run[11] = {};
        bool from_far_end[11] = {};  // the current run began with a wrap
        std::vector<int> runs;
        int wraps = 0;
        for (int frame = 0; frame < 1100; ++frame) {
            DrawBackground();
            float previous_z = 1e9f;
            for (int j = 0; j < o.strip_count; ++j) {
                const BackStrip& s = o.strip[j];
                const int tag = static_cast<int>(s.x) - 1000;
                ASSERT_GE(tag, 0);
                ASSERT_LT(tag, 11);
                ASSERT_LE(s.z, previous_z) << "strips are drawn farthest first";
                previous_z = s.z;
                EXPECT_GE(s.z, kFromNear - 70.0f);
                EXPECT_LE(s.z, kFromFar + 70.0f);
                const bool wrapped = frame > 0 && s.z > last_z[tag];
                if (wrapped) ++wraps;
                int strip_alpha = 0;
                for (int k = 0; k < 6; ++k) {
                    const int a = s.vertex[k].a;
                    if (wrapped) {
                        EXPECT_EQ(a, 0) << "a wrapping strip is clear where it was";
                    }
                    // From frame 2: the strip that starts in front of the ring lands
                    // on frame 1 at 997, where a side panel's near corner is at 31.
                    if (frame > 1) {
                        EXPECT_LE(std::abs(a - last_alpha[tag][k]), 4)
                            << "frame " << frame << " strip " << tag << " vertex " << k << " z "
                            << s.vertex[k].z << " centre " << s.z;
                    }
                    last_alpha[tag][k] = a;
                    if (a > strip_alpha) strip_alpha = a;
                }
                if (strip_alpha > 0) {
                    ++visible_run[tag];
                } else if (visible_run[tag] > 0) {
                    if (from_far_end[tag]) runs.push_back(visible_run[tag]);
                    visible_run[tag] = 0;
                    from_far_end[tag] = false;
                }
                if (wrapped) from_far_end[tag] = true;
                last_z[tag] = s.z;
            }
        }
        EXPECT_GE(wraps, 11);
        ASSERT_FALSE(runs.empty());
        if (kind == BACK_FACING) {
            // 1400 units from the far limit to the near one at 3 a frame.
            for (int run : runs) {
                EXPECT_GE(run, 464);
                EXPECT_LE(run, 467);
            }
        }
    }
}

TEST_F(BackgroundTest, SortKeepsStripsOfEqualDepthInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<float> z;         // depths before the frame's move
        std::vector<int> tags_after;  // order of the tags once drawn
    };
    const std::vector<Case> cases = {
        {"already far to near", {300, 200, 100}, {0, 1, 2}},
        {"near to far", {100, 200, 300}, {2, 1, 0}},
        {"ties behind a deeper strip", {100, 100, 200}, {2, 0, 1}},
        {"all equal", {50, 50, 50}, {0, 1, 2}},
        {"two pairs", {10, 30, 20, 30}, {1, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object_count = 0;
        const int n = static_cast<int>(c.z.size());
        AddStageObject(BACK_FACING, n);
        BackObject& o = Object[0];
        for (int i = 0; i < n; ++i) {
            o.strip[i].z = c.z[static_cast<std::size_t>(i)];
            o.strip[i].x = static_cast<float>(i);
        }
        DrawBackground();
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(static_cast<int>(o.strip[i].x), c.tags_after[static_cast<std::size_t>(i)])
                << "place " << i;
        }
    }
}

TEST_F(BackgroundTest, TableLimitsOnlyLog) {
    for (int i = 0; i < 10; ++i) AddStageObject(BACK_FACING, 11);
    EXPECT_EQ(object_count, 9);
    EXPECT_EQ(Count(LogText(), "オブジェクト登録オーバー\n"), 1);

    object_count = 0;
    AddStageObject(BACK_FACING, 1);
    EXPECT_EQ(object_count, 1);
    EXPECT_EQ(Count(LogText(), "表示数の設定が異常です\n"), 1);
}

TEST_F(BackgroundTest, ObjectWithOneStripDrawsNothingEvenOverAnOldSlot) {
    const int white = SolidImage(16, 16, MakeColor(255, 255, 255));
    ASSERT_GE(white, 1);
    // A full object in slot 0 shows on screen ...
    AddStageObject(BACK_FACING, 11, white);
    DrawBackground();
    EXPECT_NE(ReadScreenPixel(224, 240), 0u);
    // ... but a new game that registers it with one strip leaves the old strips unseen.
    ClearBackBuffer();
    object_count = 0;
    AddStageObject(BACK_FACING, 1, white);
    for (int frame = 0; frame < 5; ++frame) DrawBackground();
    for (int y = 16; y < 464; y += 32) {
        for (int x = 32; x < 416; x += 32) ASSERT_EQ(ReadScreenPixel(x, y), 0u) << x << "," << y;
    }
}

TEST_F(BackgroundTest, BadDepthLimitsLogEveryFrameAndStopWrapAndFade) {
    struct Case {
        const char* what;
        float from_far, to_far, to_near, from_near;
        const char* line;
    };
    const Case cases[] = {
        {"inner far beyond outer far", 400.0f, 1000.0f, -200.0f, -400.0f,
         "Object[1].Fromの設定がおかしい\n"},
        {"inner near in front of outer near", 1000.0f, 400.0f, -400.0f, -200.0f,
         "Object[1].Toの設定がおかしい\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object_count = 0;
        AddStageObject(BACK_FACING, 11);  // a sound object in slot 0 logs nothing
        AddObject(BACK_FACING, -1, 1, 1, 1, 1.0f, 1.0f, c.from_far, c.to_far, c.to_near,
                  c.from_near, 0.0f, 0.0f, 11);
        const int before = Count(LogText(), c.line);
        const float start = Object[1].strip[0].z;
        for (int frame = 0; frame < 3; ++frame) DrawBackground();
        // Said once a start, however many frames it lasts.
        EXPECT_EQ(Count(LogText(), c.line) - before, 1);
        EXPECT_EQ(Count(LogText(), "Object[0]"), 0);
        bool moved_without_wrap = false;
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(Object[1].strip[i].vertex[0].a, 255) << "no fade";
            if (Object[1].strip[i].z == start - 9.0f) moved_without_wrap = true;
        }
        EXPECT_TRUE(moved_without_wrap) << "the nearest strip moved on past the ring";
    }
}

// The real scenery from the generated pictures: the playfield fills with it
// and nothing leaks outside the playfield.
class BackgroundSceneryTest : public GeneratedAssetsPlatform {
protected:
    std::vector<std::string> NeededFiles() const override {
        return {Asset(ASSET_SCENERY_MIST).path, Asset(ASSET_SCENERY_GROVE).path};
    }
};

TEST_F(BackgroundSceneryTest, FillsThePlayfieldAndOnlyThePlayfield) {
    SetupBackground();
    ASSERT_EQ(object_count, 3);
    EXPECT_GE(Object[0].image, 1);
    EXPECT_GE(Object[1].image, 1);
    EXPECT_EQ(Object[1].image, Object[2].image) << "both side rows share one picture";
    // A few seconds' worth would show the same: the ring is full from the first frame.
    for (int frame = 0; frame < 30; ++frame) {
        ClearBackBuffer();
        DrawBackground();
    }
    int lit = 0, samples = 0;
    for (int y = 24; y < 464; y += 16) {
        for (int x = 40; x < 416; x += 16) {
            ++samples;
            if (ReadScreenPixel(x, y) != 0u) ++lit;
        }
    }
    EXPECT_GT(lit, samples * 3 / 4) << lit << " of " << samples << " samples lit";
    for (int y = 0; y < 480; y += 8) {
        EXPECT_EQ(ReadScreenPixel(10, y), 0u);
        EXPECT_EQ(ReadScreenPixel(500, y), 0u);
    }
    for (int x = 0; x < 640; x += 8) {
        EXPECT_EQ(ReadScreenPixel(x, 8), 0u);
        EXPECT_EQ(ReadScreenPixel(x, 470), 0u);
    }
    if (const char* out = std::getenv("QUORVEL_SHOT_DIR")) {
        SaveScreenPng((std::string(out) + "/background.png").c_str());
    }
}

TEST_F(BackgroundSceneryTest, PicturesAreReusedButNeverConfusedAfterARestart) {
    SetupBackground();
    const int first = Object[0].image;
    ASSERT_GE(first, 1);
    SetupBackground();
    EXPECT_EQ(Object[0].image, first) << "the next game reuses the picture";

    // A restarted platform hands out the same numbers to other pictures.
    EndPlatform();
    ASSERT_EQ(InitPlatform(), 0);
    int foreign = -1;
    for (int i = 0; i < first + 4 && foreign != first; ++i) foreign = CreateBlankImage(7, 7);
    ASSERT_EQ(foreign, first);
    SetupBackground();
    EXPECT_NE(Object[0].image, first);
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(foreign, &w, &h), 0) << "the other picture is not freed";
    EXPECT_EQ(w, 7);
    ASSERT_EQ(GetImageSize(Object[0].image, &w, &h), 0);
    EXPECT_NE(w, 7);
}

}  // namespace
