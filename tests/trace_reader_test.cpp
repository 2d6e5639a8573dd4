// The trace reader the scene tests stand on: a field it misreads would let a
// broken run pass.
#include "trace_reader.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Covers nesting, negative numbers, a list, and an "x" in two objects, which only the dotted names
// keep apart.
const char* const kLine =
    "{\"pass\":7,\"func_state\":100,\"player\":{\"x\":191.250,\"lives\":-1},"
    "\"counts\":{\"bullets\":12},\"boss\":{\"x\":0.000,\"y\":-30.000},\"se\":[0,13],"
    "\"work_us\":345}";

TEST(TraceReader, ReadsNestedFieldsByDottedName) {
    TraceRecord r;
    std::string error;
    ASSERT_TRUE(TraceRecord::Parse(kLine, &r, &error)) << error;
    EXPECT_EQ(r.Int("pass"), 7);
    EXPECT_EQ(r.Int("func_state"), 100);
    EXPECT_DOUBLE_EQ(r.Double("player.x"), 191.25);
    EXPECT_EQ(r.Int("player.lives"), -1);
    EXPECT_EQ(r.Int("counts.bullets"), 12);
    EXPECT_DOUBLE_EQ(r.Double("boss.y"), -30.0) << "boss.y is not player.y";
    // The list is compared whole, so order and length count too.
    EXPECT_EQ(r.List("se"), (std::vector<double>{0, 13}));
    EXPECT_TRUE(r.ListHas("se", 13));
    EXPECT_FALSE(r.ListHas("se", 1));
    EXPECT_EQ(r.Text("player.x"), "191.250");
    EXPECT_FALSE(r.Has("x")) << "only the full name finds a nested field";
    // Names come in line order, with "se" as a single entry and no entry for the objects "player",
    // "counts" and "boss" themselves.
    EXPECT_EQ(r.Names(),
              (std::vector<std::string>{"pass", "func_state", "player.x", "player.lives",
                                        "counts.bullets", "boss.x", "boss.y", "se", "work_us"}));
}

TEST(TraceReader, EmptyListAndBadLines) {
    TraceRecord r;
    std::string error;
    ASSERT_TRUE(TraceRecord::Parse("{\"se\":[]}", &r, &error)) << error;
    EXPECT_TRUE(r.List("se").empty());
    // `error` is only a part of the expected message, so the column numbers and field names that
    // some messages carry need not be spelled out.
    struct Case {
        const char* line;
        const char* error;
    } bad[] = {
        {"", "'{' expected"},
        {"{\"pass\":}", "number expected"},
        {"{\"pass\":1", "',' or '}' expected"},
        {"{\"se\":[1,2}", "',' or ']' expected"},
        {"{\"pass\":1} x", "text after"},
        {"{pass:1}", "'\"' expected"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.line);
        // Without this, a message left from the previous case could satisfy the check below.
        error.clear();
        EXPECT_FALSE(TraceRecord::Parse(c.line, &r, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(TraceReader, MissingOrMistypedFieldsFailTheTest) {
    TraceRecord r;
    // Passing null for the error text is allowed; Parse checks the pointer before writing.
    ASSERT_TRUE(TraceRecord::Parse(kLine, &r, nullptr));
    // The macro passes only if the statement raises exactly one non-fatal failure containing this
    // text, so a getter that reported twice would fail here too.
    EXPECT_NONFATAL_FAILURE(r.Int("stage_count"), "no field \"stage_count\"");
    // The field is present, but 191.250 has a fraction, so it gets past Need and fails the
    // whole-number check.
    EXPECT_NONFATAL_FAILURE(r.Int("player.x"), "not a whole number");
    EXPECT_NONFATAL_FAILURE(r.Double("se"), "not a number");
    EXPECT_NONFATAL_FAILURE(r.List("pass"), "not a list");
}

TEST(TraceReader, SkipsTheSummaryAndNamesTheFirstDifference) {
    // Two records and a summary line; the summary does not open with '{', so it is skipped without
    // a failure and the size is 2.
    const Trace a = ParseTrace(std::string(kLine) + "\n" +
                               "{\"pass\":8,\"player\":{\"x\":1.000},\"work_us\":5}\n" +
                               "passes=2 func_state=100 wall_ms=3\n");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].Int("pass"), 8);
    EXPECT_EQ(FirstDifference(a, a), "");

    const Trace other_timing = ParseTrace(std::string(kLine) + "\n" +
                                          "{\"pass\":8,\"player\":{\"x\":1.000},\"work_us\":9}\n");
    EXPECT_EQ(FirstDifference(a, other_timing), "") << "timings are left out";
    // The empty list replaces the default {"work_us"}, so the timing now counts. The actual value
    // comes first in the message: 9 from other_timing, then 5 from `a`.
    EXPECT_EQ(FirstDifference(a, other_timing, {}), "pass 8: work_us 9 against 5");

    const Trace moved = ParseTrace(std::string(kLine) + "\n" +
                                   "{\"pass\":8,\"player\":{\"x\":1.500},\"work_us\":5}\n");
    // The first records are identical, so the report names the second by its "pass" value of 8,
    // not by its index of 1.
    EXPECT_EQ(FirstDifference(a, moved), "pass 8: player.x 1.500 against 1.000");

    const Trace extra = ParseTrace(std::string(kLine) + "\n" +
                                   "{\"pass\":8,\"player\":{\"x\":1.000,\"y\":2},\"work_us\":5}\n");
    EXPECT_EQ(FirstDifference(a, extra), "pass 8: player.y extra");
    // The same pair with the roles swapped: a field only in the expected trace is "missing", one
    // only in the actual trace is "extra".
    EXPECT_EQ(FirstDifference(extra, a), "pass 8: player.y missing");

    // Only the first record is kept, so the shared part agrees and the difference lies in the
    // count alone: 1 against 2.
    const Trace shorter(a.begin(), a.begin() + 1);
    EXPECT_EQ(FirstDifference(a, shorter), "1 passes against 2, the same up to pass 1");

    // The line opens with '{' but never closes, so it is reported as broken instead of being
    // passed over like the summary.
    EXPECT_NONFATAL_FAILURE(ParseTrace("{\"pass\":1\n"), "trace line 1");
}

}  // namespace
