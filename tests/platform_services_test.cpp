#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <random>
#include <string>

#include "headless_platform.h"

namespace {

using ServicesTest = HeadlessPlatform;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    // A FIFO put in place of a data file is refused at once, as a missing one.
    ASSERT_EQ(::mkfifo(File("pipe.csv").c_str(), 0600), 0);
    EXPECT_EQ(OpenDataFile("pipe.csv"), 0);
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
    WriteLog("second ");
    WriteLog("line in two pieces\n");
    EXPECT_EQ(LogText(), "enemy[3].patternの42値が不正です。\nsecond line in two pieces\n");
    // Each line begins with the local date and time, "2026-12-15 01:02:03 ".
    const std::string raw = RawLogText();
    EXPECT_EQ(raw.size(), LogText().size() + 2 * 20) << raw;
    const std::string stamp = raw.substr(0, 20);
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const char want = i == 4 || i == 7     ? '-'
                          : i == 10 || i == 19 ? ' '
                          : i == 13 || i == 16 ? ':'
                                               : '0';
        if (want == '0') {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(stamp[i]))) << stamp;
        } else {
            EXPECT_EQ(stamp[i], want) << stamp;
        }
    }
}

// A junk settings file, a damaged data file or a scene that logs every frame
// must not fill the disk: a line already written this start is not written
// again, a kind of line (one format) at most eight times with one note that
// the rest are left out; the next start writes them anew.
TEST_F(ServicesTest, TheLogSaysEachProblemOnceAStart) {
    for (int frame = 0; frame < 100; ++frame) WriteLog("不明なfunc_state\n");
    for (int line = 1; line <= 32768; ++line) WriteLog("settings.ini line %d: no '='\n", line);
    WriteLog("another problem\n");
    std::string expected = "不明なfunc_state\n";
    for (int line = 1; line <= 8; ++line)
        expected += "settings.ini line " + std::to_string(line) + ": no '='\n";
    expected += "(more lines like the one before are left out until the next start)\n";
    expected += "another problem\n";
    EXPECT_EQ(LogText(), expected);

    EndPlatform();
    ASSERT_EQ(InitPlatform(), 0);
    WriteLog("不明なfunc_state\n");
    EXPECT_EQ(LogText(), expected + "不明なfunc_state\n");
}

// Lines that escape the once-a-start rule (pieces of one endless line, new
// words every frame) stop once a run has written 256 KiB, with one line that
// says the rest of the run is left out; the next start writes again.
TEST_F(ServicesTest, ARunWritesAtMostItsShareOfTheLog) {
    const auto CountOf = [](const std::string& text, const std::string& needle) {
        int n = 0;
        for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    };
    for (int frame = 0; frame < 100000; ++frame) WriteLog("frame %d: pattern 99 ", frame);
    for (int frame = 0; frame < 100; ++frame) WriteLog("a new problem\n");
    const std::string log = LogText();
    EXPECT_LT(log.size(), 300u * 1024u);
    EXPECT_EQ(CountOf(log, "the rest of this run is left out"), 1);
    EXPECT_EQ(log.find("a new problem"), std::string::npos);
    EXPECT_EQ(log.back(), '\n');

    EndPlatform();
    ASSERT_EQ(InitPlatform(), 0);
    WriteLog("a new problem\n");
    EXPECT_EQ(CountOf(LogText(), "a new problem\n"), 1);
}

// A log over 256 KiB when the game opens it becomes Log.txt.1 (replacing the
// one before), and a new one is begun; a FIFO in its place is not written.
TEST_F(ServicesTest, ALargeLogIsRotatedAtTheStartAndAFifoIsNotWritten) {
    WriteFile("Log.txt.1", "the oldest log\n");
    WriteFile("Log.txt", std::string(300 * 1024, 'x'));
    WriteLog("first line of the new log\n");
    EXPECT_EQ(LogText(), "first line of the new log\n");
    EXPECT_EQ(std::filesystem::file_size(File("Log.txt.1")), 300u * 1024u);

    WriteFile("small/Log.txt", "kept\n");
    EndPlatform();
    PlatformOptions options = CurrentPlatformOptions();
    options.game_dir = File("small").string();
    ConfigurePlatform(options);
    ASSERT_EQ(InitPlatform(), 0);
    WriteLog("appended\n");
    EXPECT_EQ(WithoutLogStamps(ReadAll(File("small/Log.txt"))), "kept\nappended\n");
    EXPECT_FALSE(std::filesystem::exists(File("small/Log.txt.1")));

    EndPlatform();
    std::filesystem::create_directories(File("fifo"));
    ASSERT_EQ(::mkfifo(File("fifo/Log.txt").c_str(), 0600), 0);
    options.game_dir = File("fifo").string();
    options.state_dir = File("state").string();
    ConfigurePlatform(options);
    ASSERT_EQ(InitPlatform(), 0);
    WriteLog("not into the pipe\n");  // would block for ever on a FIFO without a reader
    EXPECT_EQ(WithoutLogStamps(ReadAll(File("state/Log.txt"))), "not into the pipe\n");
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

// The source is the standard Mersenne Twister (the same draws as
// std::mt19937, scaled as ever), and its whole state comes back in one copy
// however many draws were made: a replay never steps through them again.
TEST_F(ServicesTest, TheRandomSourceIsMt19937AndItsStateComesBackInOneCopy) {
    for (std::uint32_t seed : {1u, 5489u, 0xdeadbeefu}) {
        RandomRestart(seed, 0);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i) {  // past three twists of the 624 words
            const std::uint64_t draw = reference();
            ASSERT_EQ(RandomUpTo(9999), static_cast<int>((draw * 10000) >> 32)) << seed << " " << i;
        }
    }
    RandomRestart(7, 100000);
    const RandomState kept = RandomCapture();
    EXPECT_EQ(kept.seed, 7u);
    EXPECT_EQ(kept.draws, 100000u);
    int next[700];
    for (int& v : next) v = RandomUpTo(1 << 30);
    RandomRestart(99, 3);
    ASSERT_TRUE(RandomRestore(kept));
    EXPECT_EQ(RandomDrawCount(), 100000u);
    for (int v : next) ASSERT_EQ(RandomUpTo(1 << 30), v);
    // The same as stepping there from the seed.
    RandomRestart(7, 100000);
    EXPECT_EQ(RandomUpTo(1 << 30), next[0]);

    RandomState broken = kept;
    broken.position = RANDOM_STATE_WORDS + 1;
    EXPECT_FALSE(RandomRestore(broken));
}

}  // namespace
