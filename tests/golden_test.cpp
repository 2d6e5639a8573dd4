// The golden-run digests: a difference is found, and named by pass and field.
#include "golden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A run of `passes` records with fields "a" and "b"; `change` alters one
// field's value from one pass on.
struct Change {
    // A negative pass means no change, so a default Change gives the unaltered run.
    int from_pass = -1;
    // MakeRun compares this with "a" only; other text alters "b".
    const char* field = "";
};

std::vector<TraceRecord> MakeRun(int passes, Change change = {}) {
    std::vector<TraceRecord> run(static_cast<size_t>(passes));
    for (int p = 0; p < passes; ++p) {
        TraceRecord& r = run[static_cast<size_t>(p)];
        r.pass = p;
        r.count = 2;
        r.name[0] = "a";
        r.name[1] = "b";
        // The values depend only on the pass number, so runs of different lengths agree on the
        // passes they share. Here "a" holds still for seven passes at a time, while "b" moves on
        // every pass and repeats after eleven: pass 130 gives 18 and 390 % 11 = 5.
        std::snprintf(r.value[0], TraceRecord::kValueSize, "%d", p / 7);
        std::snprintf(r.value[1], TraceRecord::kValueSize, "%d", p * 3 % 11);
        if (change.from_pass >= 0 && p >= change.from_pass) {
            const int i = std::strcmp(change.field, "a") == 0 ? 0 : 1;
            // A digit is appended rather than the value replaced, so the text is certain to
            // differ: pass 299 turns "42" into "429", and pass 0 turns "0" into "09".
            std::strcat(r.value[i], "9");
        }
    }
    return run;
}

GoldenHeader Header(int block) {
    GoldenHeader h;
    h.args = "--autoplay --seed 1";
    // Same names and order as the two fields MakeRun fills in.
    h.fields = {"a", "b"};
    h.block = block;
    return h;
}

std::vector<GoldenBlock> Record(const std::vector<TraceRecord>& run, int block) {
    // With no golden blocks to compare against, the run is recorded. Finish comes before Blocks
    // because a run need not fill its last block: 300 passes in blocks of 64 leave 44 over.
    GoldenRun recorder(Header(block), {});
    for (const TraceRecord& r : run) recorder.AddPass(r);
    EXPECT_TRUE(recorder.Finish(static_cast<int>(run.size())));
    return recorder.Blocks();
}

// Gives the mismatch text, empty when the run agrees with the golden blocks. Feeding stops at the
// first pass refused, yet Finish is still told the full length of the run.
std::string Check(const std::vector<TraceRecord>& run, const std::vector<GoldenBlock>& golden,
                  int block, int golden_passes) {
    GoldenHeader h = Header(block);
    h.passes = golden_passes;
    GoldenRun checker(h, golden);
    for (const TraceRecord& r : run) {
        if (!checker.AddPass(r)) break;
    }
    checker.Finish(static_cast<int>(run.size()));
    return checker.Mismatch();
}

TEST(GoldenRunTest, TheSameRunMatchesAndADifferenceIsNamedByPassAndField) {
    const std::vector<GoldenBlock> golden = Record(MakeRun(300), 64);
    EXPECT_EQ(Check(MakeRun(300), golden, 64, 300), "");
    struct Case {
        Change change;
        const char* expect_pass;
        const char* expect_field;
        const char* quiet_field;
    } cases[] = {
        {{0, "a"}, "pass 0 ", "a (now 09)", "b ("},
        {{130, "b"}, "pass 130 ", "b (now ", "a ("},
        {{299, "a"}, "pass 299 ", "a (now 429)", "b ("},
        {{63, "b"}, "pass 63 ", "b (now ", "a ("},  // the last pass of a block
    };
    for (const Case& c : cases) {
        // The change lasts from its pass to the end, so the first differing pass has to be named,
        // not just one that differs. Pass 130 is the third of block 128 to 191, and 299 lies in
        // the short last block.
        const std::string m = Check(MakeRun(300, c.change), golden, 64, 300);
        EXPECT_NE(m.find(c.expect_pass), std::string::npos) << m;
        EXPECT_NE(m.find(c.expect_field), std::string::npos) << m;
        EXPECT_EQ(m.find(c.quiet_field), std::string::npos)
            << "only the changed field is named: " << m;
    }
}

TEST(GoldenRunTest, ARunThatEndsEarlyOrGoesOnIsADifference) {
    const std::vector<GoldenBlock> golden = Record(MakeRun(200), 64);
    const std::string shorter = Check(MakeRun(150), golden, 64, 200);
    EXPECT_NE(shorter.find("ended"), std::string::npos) << shorter;
    // 128 is exactly two blocks of 64, so no half-filled block gives the early end away; 150 stops
    // inside the third block.
    const std::string on_a_block_edge = Check(MakeRun(128), golden, 64, 200);
    EXPECT_NE(on_a_block_edge.find("ended after 128 passes"), std::string::npos) << on_a_block_edge;
    const std::string longer = Check(MakeRun(300), golden, 64, 200);
    EXPECT_NE(longer.find("goes on past"), std::string::npos) << longer;
}

TEST(GoldenRunTest, TheFileRoundTripsAndMalformedFilesAreRefused) {
    GoldenHeader h = Header(64);
    h.comments = {"# a comment"};
    h.passes = 300;
    h.thumbs = {{8, "title.png", -1}, {232, "pause.png", 205}};
    const std::vector<GoldenBlock> blocks = Record(MakeRun(300), 64);
    const std::string text = FormatGolden(h, blocks);

    GoldenHeader back;
    std::vector<GoldenBlock> back_blocks;
    std::string error;
    ASSERT_TRUE(ParseGolden(text, &back, &back_blocks, &error)) << error;
    // Comparing the formatted text again covers all that the format writes, without listing the
    // fields.
    EXPECT_EQ(FormatGolden(back, back_blocks), text);
    EXPECT_EQ(back.thumbs[1].draw_from, 205);
    EXPECT_EQ(back.thumbs[0].draw_from, -1);
    EXPECT_EQ(Check(MakeRun(300), back_blocks, 64, 300), "");

    // The search includes the newline so that it finds "b " only at the start of a line, and the +
    // 1 drops it. This block was recorded for two fields, so it does not fit a header naming one.
    const std::string block_line = text.substr(text.find("\nb ") + 1);
    struct Bad {
        std::string text;
        const char* why;
    } bad[] = {
        {"args x\n", "no fields line"},
        {"fields a b\nblock 0\n", "bad block size"},
        {"fields a b\nb 0 12\n", "short block line"},
        {"fields a b\nb 0 zz00000000000000 00 00000000\n", "bad block digest"},
        {"fields a b\nb 0 0000000000000000 000 00000000\n", "bad pass hashes"},
        {"fields a\n" + block_line, "bad field hashes"},
        {"fields a b\nthumb 8\n", "expected thumb"},
        {"fields a b\nwhat 1\n", "unknown line"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(ParseGolden(b.text, &back, &back_blocks, &error)) << b.why;
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
}

// A 640 x 480 picture: dark ground, a bright 8 x 8 "bullet" at x, y.
std::vector<std::uint32_t> Scene(int bullet_x, int bullet_y, std::uint32_t ground = 0x102040) {
    std::vector<std::uint32_t> p(640 * 480, ground);
    // A negative position draws no bullet, which is how the missing bullet is made. Otherwise x
    // may be at most 632 and y at most 472, as the far edges are not checked.
    for (int y = bullet_y; y >= 0 && y < bullet_y + 8; ++y) {
        for (int x = bullet_x; x >= 0 && x < bullet_x + 8; ++x)
            p[static_cast<size_t>(y * 640 + x)] = 0xffffff;
    }
    return p;
}

TEST(GoldenThumbnailTest, ToleranceLetsALookAlikePassAndCatchesWrongDrawing) {
    std::vector<std::uint32_t> want(kThumbW * kThumbH), got(kThumbW * kThumbH);
    MakeThumbnail(Scene(200, 200).data(), want.data());
    struct Case {
        const char* what;
        std::vector<std::uint32_t> picture;
        bool passes;
    } cases[] = {
        {"the same picture", Scene(200, 200), true},
        {"the bullet one pixel to the right", Scene(201, 200), true},
        {"the ground a shade brighter", Scene(200, 200, 0x112141), true},
        {"the bullet missing", Scene(-100, -100), false},
        {"the bullet 16 pixels away", Scene(216, 200), false},
        {"the ground another colour", Scene(200, 200, 0x204010), false},
    };
    for (const Case& c : cases) {
        MakeThumbnail(c.picture.data(), got.data());
        const ThumbDifference d = CompareThumbnails(got.data(), want.data());
        // Checked both ways, so a tolerance too loose fails as surely as one too strict. At 16
        // pixels away the bullets do not overlap, and the other ground colour only swaps red and
        // blue, leaving the sum of the channels unchanged.
        EXPECT_EQ(ThumbWithinTolerance(d), c.passes)
            << c.what << ": " << DescribeThumbDifference(d);
    }
}

}  // namespace
