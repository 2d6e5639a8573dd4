// The writer thread: queued writes of one path land in their order (a later
// one wins), a reader never sees half a file, a write that fails is tried
// again and logged (and given up, logged, when it keeps failing), and the
// end of the platform writes everything still queued. Without the thread
// (the web build's form) each write is made when it is queued, in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "headless_platform.h"
#include "platform/user_files.h"
#include "player_files_fixture.h"

namespace {

// What the writer adds to a path for its temporary file.
std::string TempSuffix() {
    return ".tmp." + std::to_string(::getpid());
}

class UserFileWriter : public HeadlessPlatform {
protected:
    void TearDown() override {
        SetUserFileWriteDelay(0);
        SetUserFileWriterThread(true);
        HeadlessPlatform::TearDown();
    }
    std::string Slurp(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Logs what the writer reported, as every pass does, until `text` is in the log.
    bool PumpUntilLogged(const std::string& text) {
        for (int i = 0; i < 20000; ++i) {
            PumpMessages();
            if (LogText().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(UserFileWriter, WritesOfOnePathLandInOrderAndTheCallerDoesNotWait) {
    const std::string a = File("data/a").string();
    const std::string b = File("data/b").string();
    // Every write waits half a second first: the queue call must come back
    // long before the file is there.
    SetUserFileWriteDelay(500);
    QueueUserFileWrite(a, std::string("one"));
    QueueUserFileWrite(b, std::string("bee"));
    QueueUserFileWrite(a, std::string("two"));
    QueueUserFileWrite(a, std::string("three"));
    EXPECT_FALSE(std::filesystem::exists(a)) << "queued writes run off the caller's thread";
    FlushUserFileWrites();
    EXPECT_EQ(Slurp(a), "three");
    EXPECT_EQ(Slurp(b), "bee");
    EXPECT_FALSE(std::filesystem::exists(a + TempSuffix()));

    // A read of a path waits for its queued write and sees it.
    QueueUserFileWrite(a, std::string("four"));
    std::string text;
    ASSERT_EQ(ReadUserFile(a, 64, &text), READ_OK);
    EXPECT_EQ(text, "four");

    // One buffer shared by several files.
    const auto shared = std::make_shared<const std::string>("shared bytes");
    QueueUserFileWrite(a, shared);
    QueueUserFileWrite(b, shared);
    FlushUserFileWrites();
    EXPECT_EQ(Slurp(a), "shared bytes");
    EXPECT_EQ(Slurp(b), "shared bytes");
    EXPECT_EQ(LogText(), "") << "nothing failed, nothing to say";
}

// Large versions of one file, each a single letter repeated, written while
// another thread reads the file as fast as it can: every read is a whole
// version.
TEST_F(UserFileWriter, AReaderNeverSeesHalfAFile) {
    const std::filesystem::path path = File("data/big");
    constexpr std::size_t kSize = 512 * 1024;
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            std::ifstream in(path, std::ios::binary);
            if (!in) continue;
            std::stringstream s;
            s << in.rdbuf();
            const std::string bytes = s.str();
            ++reads;
            if (bytes.size() != kSize || bytes.find_first_not_of(bytes[0]) != std::string::npos) {
                ++torn;
            }
        }
    });
    for (int version = 0; version < 26; ++version) {
        QueueUserFileWrite(path.string(), std::string(kSize, static_cast<char>('a' + version)));
        FlushUserFileWrites();  // each version reaches the disk
    }
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(Slurp(path), std::string(kSize, 'z'));
}

// A folder that is a file, and a temporary name taken by a folder: every try
// fails, each failure is logged, the write is given up with a log line that
// says so, and the old file (if any) stays.
TEST_F(UserFileWriter, AWriteThatKeepsFailingIsTriedAgainLoggedAndGivenUp) {
    std::ofstream(File("not-a-folder")) << "a file";
    std::filesystem::create_directories(File("kept"));
    std::ofstream(File("kept/scores")) << "old scores";
    std::filesystem::create_directories(File("kept/scores" + TempSuffix() + "/blocker"));
    const struct {
        std::string path;
        std::string reason;
        std::string left;  // what the path holds afterwards ("": nothing)
    } cases[] = {
        {File("not-a-folder/scores").string(), "Not a directory", ""},
        {File("kept/scores").string(), "Is a directory", "old scores"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int given_up = UserFileWritesGivenUp();
        QueueUserFileWrite(c.path, std::string("new scores"));
        FlushUserFileWrites();
        const std::string log = LogText();
        // Each try fails the same way: the log says so once.
        EXPECT_EQ(CountOf(log, c.path + ": could not be written (" + c.reason + "); trying again"),
                  1)
            << log;
        EXPECT_EQ(CountOf(log, c.path + ": NOT SAVED after 4 tries (" + c.reason + ")"), 1) << log;
        EXPECT_EQ(UserFileWritesGivenUp(), given_up + 1);
        std::string text;
        EXPECT_EQ(ReadUserFile(c.path, 64, &text), c.left.empty() ? READ_ERROR : READ_OK);
        EXPECT_EQ(text, c.left);
    }
}

TEST_F(UserFileWriter, AWriteThatFailsOnceIsWrittenAtALaterTry) {
    std::filesystem::create_directories(File("data/scores" + TempSuffix() + "/blocker"));
    const std::string path = File("data/scores").string();
    const int given_up = UserFileWritesGivenUp();
    QueueUserFileWrite(path, std::string("saved at last"));
    ASSERT_TRUE(PumpUntilLogged("trying again")) << LogText();
    std::filesystem::remove_all(File("data/scores" + TempSuffix()));
    FlushUserFileWrites();
    EXPECT_EQ(Slurp(path), "saved at last");
    EXPECT_NE(LogText().find(path + ": written at try "), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("NOT SAVED"), std::string::npos) << LogText();
    EXPECT_EQ(UserFileWritesGivenUp(), given_up);
}

// The end of the platform (quit, window close, SIGTERM, SIGINT all end there)
// writes every queued file before it returns, and logs a failure while the
// log is still open.
TEST_F(UserFileWriter, TheEndOfThePlatformWritesEverythingQueued) {
    std::ofstream(File("not-a-folder")) << "a file";
    SetUserFileWriteDelay(100);
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        paths.push_back(File("data/replays/save0" + std::to_string(i + 1) + ".qrp").string());
        QueueUserFileWrite(paths.back(), "game " + std::to_string(i));
    }
    QueueUserFileWrite(File("not-a-folder/x").string(), std::string("lost"));
    EndPlatform();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Slurp(paths[i]), "game " + std::to_string(i));
    EXPECT_EQ(CountOf(LogText(), "NOT SAVED"), 1) << LogText();
}

// A lost write is always said, however many other lines came first: lines
// of the writer's shape from elsewhere, another file's failures, the same
// file lost before, a run that has already filled its share of the log. The
// game can ask whether a file's last write was lost, until one lands.
TEST_F(UserFileWriter, EveryWriteGivenUpIsLoggedAndAskable) {
    for (int i = 0; i < 20; ++i) WriteLog("%s\n", ("another report " + std::to_string(i)).c_str());
    for (int i = 0; i < 40000; ++i) WriteLog("piece %d ", i);
    WriteLog("\n");
    std::ofstream(File("not-a-folder")) << "a file";
    const std::string scores = File("not-a-folder/scores").string();
    const std::string settings = File("not-a-folder/settings.ini").string();
    for (const std::string& path : {scores, settings, scores}) {
        QueueUserFileWrite(path, std::string("lost"));
        FlushUserFileWrites();
    }
    const std::string log = LogText();
    EXPECT_EQ(CountOf(log, scores + ": NOT SAVED after 4 tries (Not a directory)"), 2);
    EXPECT_EQ(CountOf(log, settings + ": NOT SAVED after 4 tries (Not a directory)"), 1);
    EXPECT_TRUE(UserFileNotSaved(scores));
    EXPECT_TRUE(UserFileNotSaved(settings));
    EXPECT_FALSE(UserFileNotSaved(File("data/never-written").string()));

    std::filesystem::remove(File("not-a-folder"));
    QueueUserFileWrite(scores, std::string("saved"));
    FlushUserFileWrites();
    EXPECT_FALSE(UserFileNotSaved(scores)) << "its last write landed";
    EXPECT_TRUE(UserFileNotSaved(settings));
    EXPECT_EQ(Slurp(scores), "saved");
}

// Without the thread a write is on disk when QueueUserFileWrite returns,
// even when each write waits first (a thread would still be waiting); a
// merge sees the file as it is and a write its callback queues lands after
// it; a write that keeps failing is still tried four times and logged.
TEST_F(UserFileWriter, WithoutTheThreadEachWriteIsMadeWhenQueued) {
    SetUserFileWriterThread(false);
    SetUserFileWriteDelay(200);
    const std::string scores = File("data/scores").string();
    const std::string after = File("data/after-merge").string();
    QueueUserFileWrite(scores, std::string("first"));
    EXPECT_EQ(Slurp(scores), "first");
    QueueUserFileWrite(scores, std::string("second"));
    EXPECT_EQ(Slurp(scores), "second");

    SetUserFileWriteDelay(0);
    QueueUserFileMerge(
        scores, 64,
        [](const std::string* on_disk, std::string* out) {
            *out = (on_disk ? *on_disk : std::string("none")) + "+merged";
            return true;
        },
        [after] { QueueUserFileWrite(after, std::string("queued by the merge")); });
    EXPECT_EQ(Slurp(scores), "second+merged");
    EXPECT_EQ(Slurp(after), "queued by the merge");

    std::ofstream(File("not-a-folder")) << "a file";
    const std::string lost = File("not-a-folder/scores").string();
    const int given_up = UserFileWritesGivenUp();
    QueueUserFileWrite(lost, std::string("lost"));
    EXPECT_EQ(UserFileWritesGivenUp(), given_up + 1);
    EXPECT_TRUE(UserFileNotSaved(lost));
    PumpMessages();  // where each pass logs what the writes reported
    EXPECT_EQ(CountOf(LogText(), lost + ": NOT SAVED after 4 tries (Not a directory)"), 1)
        << LogText();
}

}  // namespace
