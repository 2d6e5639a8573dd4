// The enemy schedule reader: header, comments, field cuts and conversions.
#include "enemy/schedule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "headless_platform.h"

namespace {

constexpr const char* kPath = "item/enemy/enemyST.csv";
// The reader drops two whole lines before the first field; the commas in the second line show that
// it counts line feeds there, not fields.
constexpr const char* kHeader = "at,pattern,kind,x,y,...\nsecond header line, with commas\n";

// A full row: at_frame 10 + n, then 1, 2, 3.5, 4.5, 5.5, 6 ... 11, drops 0 ... 5.
std::string Row(int n, const std::string& end = "\n") {
    // Eighteen fields: twelve single columns, then six drops. Only the first depends on n, so
    // Row(3) starts with 13. A different end changes just what follows the last drop.
    return std::to_string(10 + n) + ",1,2,3.5,4.5,5.5,6,7,8,9,10,11,0,1,2,3,4,5" + end;
}

// Neighbouring columns hold different values, so fields shifted by one fail here, and at_frame
// tells which row landed in the slot.
void ExpectRow(const EnemyOrder& r, int n) {
    EXPECT_EQ(r.at_frame, 10 + n);
    EXPECT_EQ(r.pattern, 1);
    EXPECT_EQ(r.kind, 2);
    EXPECT_DOUBLE_EQ(r.x, 3.5);
    EXPECT_DOUBLE_EQ(r.y, 4.5);
    EXPECT_DOUBLE_EQ(r.speed, 5.5);
    EXPECT_EQ(r.shot_frame, 6);
    EXPECT_EQ(r.shot_pattern, 7);
    EXPECT_EQ(r.bullet_colour, 8);
    EXPECT_EQ(r.hp, 9);
    EXPECT_EQ(r.bullet_kind, 10);
    EXPECT_EQ(r.wait, 11);
    for (int d = 0; d < ENEMY_DROP_COUNT; ++d) EXPECT_EQ(r.drop[d], d);
}

// Compares raw bytes, padding included. This works because the tests clear the table with memset
// and a static object starts as all zero bytes; an EnemyOrder built on the stack could differ in
// its padding.
bool RowIsZero(const EnemyOrder& r) {
    static const EnemyOrder zero{};
    return std::memcmp(&r, &zero, sizeof r) == 0;
}

class ScheduleTest : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        // enemy_order is global and outlives a test, so it is cleared here; the checks for
        // untouched rows and columns rely on starting from zero.
        std::memset(static_cast<void*>(enemy_order), 0, sizeof enemy_order);
    }
    void Load(const std::string& bytes) {
        WriteFile(kPath, bytes);
        LoadEnemyOrders();
    }
};

// What a file should read as: a check on the table after loading.
struct ReaderCase {
    const char* name;
    std::string file;
    void (*check)();
};

// A line feed ends a field just as a comma does, and a row is complete after eighteen fields,
// wherever the lines break. A failed ASSERT leaves only its own check, so the later cases still
// run.
TEST_F(ScheduleTest, ReaderRulesOnSmallFiles) {
    const std::vector<ReaderCase> cases = {
        {"header only", kHeader,
         [] {
             for (const EnemyOrder& r : enemy_order) ASSERT_TRUE(RowIsZero(r));
         }},
        {"two rows", std::string(kHeader) + Row(0) + Row(1),
         [] {
             ExpectRow(enemy_order[0], 0);
             ExpectRow(enemy_order[1], 1);
             EXPECT_TRUE(RowIsZero(enemy_order[2]));
         }},
        {"no header loses the first two rows", Row(0) + Row(1) + Row(2),
         [] {
             ExpectRow(enemy_order[0], 2);
             EXPECT_TRUE(RowIsZero(enemy_order[1]));
         }},
        {"trailing comma adds an empty field", std::string(kHeader) + Row(0, ",\n") + Row(1),
         [] {
             // The comma ends drop 5, then the line feed ends an empty field that becomes the next
             // row's at_frame, so Row(1)'s 11 lands in pattern and its 1 in kind.
             ExpectRow(enemy_order[0], 0);
             EXPECT_EQ(enemy_order[1].at_frame, 0);  // the empty field
             EXPECT_EQ(enemy_order[1].pattern, 11);  // the next row, shifted by one
             EXPECT_EQ(enemy_order[1].kind, 1);
         }},
        {"empty line is one empty field", std::string(kHeader) + "\n" + Row(0),
         [] {
             EXPECT_EQ(enemy_order[0].at_frame, 0);
             // Row(0)'s 10, 1 and 2 are pushed one column on, into pattern, kind and x.
             EXPECT_EQ(enemy_order[0].pattern, 10);
             EXPECT_DOUBLE_EQ(enemy_order[0].x, 2.0);
         }},
        {"comment after the last value swallows it",
         std::string(kHeader) + Row(0, "/ wave one\n") + Row(1),
         [] {
             // The slash discards the 5 read so far and the comment takes the line feed with it,
             // so drop 5 is still open when Row(1) begins.
             EXPECT_EQ(enemy_order[0].drop[4], 4);
             EXPECT_EQ(enemy_order[0].drop[5], 11);  // first field of the next line
             EXPECT_EQ(enemy_order[1].at_frame, 1);
         }},
        {"comment lines between rows are skipped whole",
         std::string(kHeader) + "/wave 1: scouts, three of them\n" + Row(0) + "/ next\n" + Row(1),
         [] {
             ExpectRow(enemy_order[0], 0);
             ExpectRow(enemy_order[1], 1);
         }},
        {"comment drops what the field held", std::string(kHeader) + "77/x\n12,3",
         [] {
             EXPECT_EQ(enemy_order[0].at_frame, 12);
             EXPECT_EQ(enemy_order[0].pattern, 0);  // "3" was cut by the end of the file
         }},
        {"64 characters end a field", std::string(kHeader) + std::string(63, '0') + "59,8,\n",
         [] {
             EXPECT_EQ(enemy_order[0].at_frame, 5);  // "000...05"
             EXPECT_EQ(enemy_order[0].pattern, 9);   // the 65th character starts a field
             EXPECT_EQ(enemy_order[0].kind, 8);
         }},
        {"CR LF reads as LF", std::string(kHeader) + Row(0, "\r\n") + Row(1, "\r\n"),
         [] {
             ExpectRow(enemy_order[0], 0);
             ExpectRow(enemy_order[1], 1);
         }},
        {"a row cut by the end of the file keeps what was read",
         std::string(kHeader) + Row(0) + "40,3,1,17.5",
         [] {
             EXPECT_EQ(enemy_order[1].at_frame, 40);
             EXPECT_EQ(enemy_order[1].pattern, 3);
             EXPECT_EQ(enemy_order[1].kind, 1);
             EXPECT_DOUBLE_EQ(enemy_order[1].x, 0.0);  // the cut field is not stored
         }},
        {"fractions: integer part in int columns, kept in real columns",
         std::string(kHeader) + "12.7,1.9,2,-3.25,1e2,.5,-6.9\n",
         [] {
             // Integer columns cut toward zero, so -6.9 gives -6 and not -7, while x, y and speed
             // take exponents and a missing leading zero.
             EXPECT_EQ(enemy_order[0].at_frame, 12);
             EXPECT_EQ(enemy_order[0].pattern, 1);
             EXPECT_DOUBLE_EQ(enemy_order[0].x, -3.25);
             EXPECT_DOUBLE_EQ(enemy_order[0].y, 100.0);
             EXPECT_DOUBLE_EQ(enemy_order[0].speed, 0.5);
             EXPECT_EQ(enemy_order[0].shot_frame, -6);
         }},
        {"end of file inside the header", "only one line\nand no end",
         [] { EXPECT_TRUE(RowIsZero(enemy_order[0])); }},
        {"end of file inside a comment", std::string(kHeader) + Row(0) + "5,/ no line feed",
         [] {
             ExpectRow(enemy_order[0], 0);
             EXPECT_EQ(enemy_order[1].at_frame, 5);
             EXPECT_EQ(enemy_order[1].pattern, 0);
         }},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp clears the table once for the whole test, so each case clears it again to see only
        // what its own file stored.
        std::memset(static_cast<void*>(enemy_order), 0, sizeof enemy_order);
        Load(c.file);
        c.check();
    }
}

// A schedule that cannot be read is named in the log with the reason, and
// the stage has no enemies.
TEST_F(ScheduleTest, AScheduleThatCannotBeOpenedIsNamedWithTheReason) {
    const std::string path = File(SCHEDULE_PATH).string();
    const struct {
        const char* what;
        std::function<void()> make;
        const char* line;
    } cases[] = {
        {"missing", [] {}, "item/enemy/enemyST.csv: missing; no enemies come\n"},
        {"a folder", [&] { std::filesystem::create_directories(path); },
         "item/enemy/enemyST.csv: a folder, not a file; no enemies come\n"},
        {"a FIFO",
         [&] {
             std::filesystem::create_directories(std::filesystem::path(path).parent_path());
             // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait
             // forever here.
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         "item/enemy/enemyST.csv: not a regular file; no enemies come\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        c.make();
        LoadEnemyOrders();
        EXPECT_NE(LogText().find(c.line), std::string::npos) << LogText();
        for (const EnemyOrder& r : enemy_order) ASSERT_TRUE(RowIsZero(r));
    }
    if (::geteuid() == 0) return;  // the owner of every file reads it whatever its mode
    std::filesystem::remove_all(path);
    WriteFile(SCHEDULE_PATH, "a,b\nc,d\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    LoadEnemyOrders();
    EXPECT_NE(LogText().find("item/enemy/enemyST.csv: unreadable (Permission denied)"),
              std::string::npos)
        << LogText();
}

TEST_F(ScheduleTest, RowsPastTheFiveHundredthAreIgnored) {
    std::string file = kHeader;
    // 620 rows are more than the table holds. Each carries its own number, so the last slot must
    // show row ENEMY_ORDER_MAX - 1: later rows neither wrap round nor overwrite it.
    for (int n = 0; n < 620; ++n) file += Row(n);
    Load(file);
    ExpectRow(enemy_order[0], 0);
    ExpectRow(enemy_order[ENEMY_ORDER_MAX - 1], ENEMY_ORDER_MAX - 1);
}

TEST_F(ScheduleTest, EndlessLineAndGarbageBytesStayInsideTheTable) {
    // A megabyte without a single separator: cut into 64-character fields.
    std::string file = std::string(kHeader) + std::string(1 << 20, '7');
    // 1 << 20 characters make 16384 fields of 64, or 910 full rows of eighteen, enough to fill
    // every slot.
    Load(file);
    // Every field is "777...7" (64 sevens), which saturates an int column.
    EXPECT_EQ(enemy_order[0].at_frame, INT_MAX);
    EXPECT_EQ(enemy_order[ENEMY_ORDER_MAX - 1].drop[5], INT_MAX);
    EXPECT_DOUBLE_EQ(enemy_order[0].x, 7.777777777777778e63);

    // Every byte value, NUL and 0xFF included, in a field of its own.
    std::string garbage = kHeader;
    for (int rep = 0; rep < 40; ++rep) {
        // Counting down puts '/' (47) before ',' (44) and the line feed (10), so in each round a
        // comment opens and swallows the comma before the line feed closes it.
        for (int b = 255; b >= 0; --b) garbage += static_cast<char>(b);
    }
    std::memset(static_cast<void*>(enemy_order), 0, sizeof enemy_order);
    // The length 9 is needed because the literal holds a NUL, at which a string built from a plain
    // char pointer would stop.
    Load(std::string(kHeader) +
         std::string("3\0"
                     "99,4\xff,5",
                     9) +
         garbage);
    EXPECT_EQ(enemy_order[0].at_frame, 3);  // the NUL ends the number
    // The 0xFF byte ends the number and is not mistaken for the end of the file, which would have
    // left this field unstored.
    EXPECT_EQ(enemy_order[0].pattern, 4);
}

struct ConversionCase {
    int column;
    const char* text;
    double expected;  // read back from the column as a number
};

double ColumnValue(const EnemyOrder& r, int column) {
    switch (column) {
        case 0:
            return r.at_frame;
        case 3:
            return r.x;
        case 4:
            return r.y;
        case 5:
            return r.speed;
        case 9:
            return r.hp;
        case 17:
            return r.drop[5];
        default:
            // Matches no expected value in the cases, so a case with a column not handled above
            // fails.
            return -12345;
    }
}

// Calls StoreOrderColumn directly, without a file, so only the conversion is tested. The column
// decides how a text reads: "1e3" is 1 in column 0, where reading stops at the e, and 1000 in
// column 3. Integers too large stop at the int limits, but a real that overflows, such as -1e400,
// becomes 0.
TEST_F(ScheduleTest, FieldConversions) {
    const ConversionCase cases[] = {
        {0, "  42", 42},
        {0, "+7", 7},
        {0, "-15\r", -15},
        {0, "abc", 0},
        {0, "", 0},
        {0, "1e3", 1},
        {9, "99999999999", INT_MAX},
        {9, "-99999999999", INT_MIN},
        {17, "-1", -1},
        {3, "1e3", 1000},
        {3, "-0.125\r", -0.125},
        {4, "nan", 0},  // not a position any bounds test could catch: read as 0
        {5, "inf", 0},
        {5, "-1e400", 0},
        {4, "x12", 0},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(std::string("column ") + std::to_string(c.column) + " text '" + c.text + "'");
        EnemyOrder row{};
        StoreOrderColumn(row, c.column, c.text);
        EXPECT_DOUBLE_EQ(ColumnValue(row, c.column), c.expected);
    }
}

}  // namespace
