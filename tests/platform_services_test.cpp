#include <gtest/gtest.h>

#include <string>

#include "headless_platform.h"

namespace {

using ServicesTest = HeadlessPlatform;

TEST_F(ServicesTest, LinesLoseTheirEndingsAndTheEndIsMinusOne) {
    WriteFile("a.csv", "one\r\ntwo\nthree\r\n\r\nlast");
    const int f = OpenDataFile("a.csv");
    ASSERT_NE(f, 0);
    char line[256];
    const char* expected[] = {"one", "two", "three", "", "last"};
    for (const char* want : expected) {
        ASSERT_EQ(AtDataFileEnd(f), 0);
        ASSERT_EQ(ReadDataLine(line, 256, f), 0);
        EXPECT_STREQ(line, want);
    }
    EXPECT_NE(AtDataFileEnd(f), 0);
    EXPECT_EQ(ReadDataLine(line, 256, f), -1);
    EXPECT_EQ(CloseDataFile(f), 0);
}

TEST_F(ServicesTest, OnlyTheFirst255BytesOfALineAreKept) {
    struct Case {
        size_t length;
        size_t kept;
    } cases[] = {{254, 254}, {255, 255}, {256, 255}, {600, 255}};
    for (const Case& c : cases) {
        WriteFile("long.csv", std::string(c.length, 'a') + "\r\nnext\r\n");
        const int f = OpenDataFile("long.csv");
        ASSERT_NE(f, 0);
        char line[256];
        ASSERT_EQ(ReadDataLine(line, 256, f), 0);
        EXPECT_EQ(std::string(line), std::string(c.kept, 'a')) << c.length;
        ASSERT_EQ(ReadDataLine(line, 256, f), 0);
        EXPECT_STREQ(line, "next") << "the rest of the long line is skipped, " << c.length;
        CloseDataFile(f);
    }
}

TEST_F(ServicesTest, BytesThenMinusOneAtTheEnd) {
    WriteFile("b.bin", std::string("\x01\xff,", 3));
    const int f = OpenDataFile("b.bin");
    ASSERT_NE(f, 0);
    EXPECT_EQ(ReadDataByte(f), 0x01);
    EXPECT_EQ(ReadDataByte(f), 0xff);
    EXPECT_EQ(ReadDataByte(f), ',');
    EXPECT_EQ(ReadDataByte(f), -1);
    EXPECT_EQ(ReadDataByte(f), -1);
    CloseDataFile(f);
}

TEST_F(ServicesTest, MissingFileAndBadHandles) {
    EXPECT_EQ(OpenDataFile("no/such.csv"), 0);
    char line[16] = "untouched";
    for (int handle : {0, -1, 9999}) {
        EXPECT_EQ(ReadDataLine(line, 16, handle), -1);
        EXPECT_EQ(ReadDataByte(handle), -1);
        EXPECT_NE(AtDataFileEnd(handle), 0);
        EXPECT_EQ(CloseDataFile(handle), -1);
    }
}

TEST_F(ServicesTest, JapaneseNamesOpenInsideTheGameFolder) {
    WriteFile("item/敵/予定.csv", "x\n");
    const int f = OpenDataFile("item/敵/予定.csv");
    EXPECT_NE(f, 0);
    CloseDataFile(f);
}

TEST_F(ServicesTest, LogIsCreatedOnTheFirstLineAndAppended) {
    EXPECT_FALSE(std::filesystem::exists(File("Log.txt")));
    WriteLog("enemy[%d].patternの%d値が不正です。\n", 3, 42);
    WriteLog("second\n");
    EXPECT_EQ(LogText(), "enemy[3].patternの42値が不正です。\nsecond\n");
}

TEST_F(ServicesTest, RandomStaysInRangeAndRepeatsForASeed) {
    int first[50];
    for (int& v : first) v = RandomUpTo(10000);
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 10000);
    }
    EXPECT_EQ(RandomUpTo(0), 0);
    bool saw_zero = false, saw_max = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomUpTo(3);
        saw_zero |= v == 0;
        saw_max |= v == 3;
        ASSERT_LE(v, 3);
    }
    EXPECT_TRUE(saw_zero && saw_max) << "both ends of the range are drawn";
    EndPlatform();
    ASSERT_EQ(InitPlatform(), 0);  // same seed again
    for (int v : first) EXPECT_EQ(RandomUpTo(10000), v);
}

}  // namespace
