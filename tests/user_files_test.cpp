/*
 * Runs the user file functions against real files, links and folders, then checks the value
 * returned and what is left on disk, in some tests the log as well. Writes are read back through
 * ReadUserFile, whose own refusals have a separate test. A write is made to fail by putting a
 * folder at its temporary name, which is built from the process id, so the tests depend on that
 * naming. The clean-up of leftover temporary files happens at start-up, so its test ends the
 * platform and starts it again.
 */
#include "platform/user_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "headless_platform.h"

namespace {

using UserFilesTest = HeadlessPlatform;

TEST_F(UserFilesTest, FoldersFollowOverridesThenXdgThenHome) {
    // Copied into a string because later setenv calls may invalidate the pointer getenv returned;
    // the null check matters because a string can't be built from null.
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    ::unsetenv("XDG_STATE_HOME");
    // An absolute XDG folder is used with the game's own folder name added. A relative one (data)
    // counts as unset, like the missing state variable, and both fall back to paths under HOME.
    EXPECT_EQ(UserDirPath(UserDir::Config), "/cfg/quorvel/");
    EXPECT_EQ(UserDirPath(UserDir::Data), "/home/player/.local/share/quorvel/");
    EXPECT_EQ(UserDirPath(UserDir::State), "/home/player/.local/state/quorvel/");

    PlatformOptions options = CurrentPlatformOptions();
    // An override is the folder itself: only the closing slash is added, no "quorvel".
    options.data_dir = (dir_ / "data").string();
    ConfigurePlatform(options);
    EXPECT_EQ(UserDirPath(UserDir::Data), (dir_ / "data").string() + "/");

    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // Config is asked because it has no override here; data would still answer with the one set
    // above.
    EXPECT_EQ(UserDirPath(UserDir::Config), "") << "no home, no folder";
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(UserFilesTest, AtomicWriteMakesFoldersReplacesWholeAndLeavesNoTemporary) {
    const std::string path = (dir_ / "a/b/settings.ini").string();
    ASSERT_EQ(WriteFileAtomic(path, "first version\n", 14), 0);
    // Shorter than the first text on purpose: 7 bytes written over the old 14 without truncation
    // would read back as "second\nersion\n".
    ASSERT_EQ(WriteFileAtomic(path, "second\n", 7), 0);
    std::string text;
    ASSERT_EQ(ReadUserFile(path, 1024, &text), READ_OK);
    EXPECT_EQ(text, "second\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp." + std::to_string(::getpid())));
}

TEST_F(UserFilesTest, AFailedWriteKeepsTheOldFile) {
    const std::string path = (dir_ / "scores").string();
    ASSERT_EQ(WriteFileAtomic(path, "kept", 4), 0);
    // A folder where the temporary file must go makes the write fail.
    std::filesystem::create_directories(path + ".tmp." + std::to_string(::getpid()) + "/blocker");
    // The blocker keeps that folder from being empty, so a plain rmdir can't clear the way, and
    // unlike permission bits this also stops root.
    EXPECT_EQ(WriteFileAtomic(path, "lost", 4), -1);
    std::string text;
    ASSERT_EQ(ReadUserFile(path, 1024, &text), READ_OK);
    EXPECT_EQ(text, "kept");
}

TEST_F(UserFilesTest, ReadsRefuseWhatIsNotASmallRegularFile) {
    WriteFile("big", std::string(100, 'x'));
    std::filesystem::create_directories(dir_ / "folder");
    // A FIFO with no writer: opening it for reading would wait for ever.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // The limit is inclusive: 100 bytes pass at 100 and are refused at 99. /dev/zero never ends,
    // so it has to be refused by its kind, not by reading up to a size.
    struct Case {
        const char* name;
        std::size_t limit;
        ReadResult want;
    } cases[] = {
        {"big", 100, READ_OK},
        {"big", 99, READ_TOO_BIG},
        {"folder", 1024, READ_NOT_A_FILE},
        {"fifo", 1024, READ_NOT_A_FILE},
        {"/dev/zero", 1024, READ_NOT_A_FILE},
        {"missing", 1024, READ_MISSING},
    };
    for (const Case& c : cases) {
        // Starts filled so that the size check proves a refused read empties the caller's string.
        std::string text = "stale";
        const std::string path = c.name[0] == '/' ? c.name : (dir_ / c.name).string();
        EXPECT_EQ(ReadUserFile(path, c.limit, &text), c.want) << c.name;
        EXPECT_EQ(text.size(), c.want == READ_OK ? 100u : 0u) << c.name;
    }
}

// A player who keeps settings.ini or scores as a link into a folder of
// dotfiles keeps the link: the write replaces the file it points to, through
// a relative link, an absolute one, or a chain of both.
TEST_F(UserFilesTest, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
    WriteFile("dotfiles/settings.ini", "old\n");
    std::filesystem::create_directories(dir_ / "config");
    // A relative target counts from the link's own folder, config/, not from the working
    // directory.
    std::filesystem::create_symlink("../dotfiles/settings.ini", dir_ / "config/settings.ini");
    std::filesystem::create_symlink(dir_ / "config/settings.ini", dir_ / "config/chained.ini");
    for (const char* name : {"config/settings.ini", "config/chained.ini"}) {
        SCOPED_TRACE(name);
        // The text holds the link's name, so the second round can't pass on bytes left by the
        // first.
        const std::string text = std::string("written through ") + name + "\n";
        ASSERT_EQ(WriteFileAtomic((dir_ / name).string(), text.data(), text.size()), 0);
        // A rename onto the link's own path would turn it into a regular file.
        EXPECT_TRUE(std::filesystem::is_symlink(dir_ / name));
        std::string read;
        ASSERT_EQ(ReadUserFile((dir_ / "dotfiles/settings.ini").string(), 1024, &read), READ_OK);
        EXPECT_EQ(read, text);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "config/settings.ini"));
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "dotfiles"))
        EXPECT_EQ(entry.path().filename(), "settings.ini") << "a temporary file is left";
}

// The player's folders are the player's alone (0700), parents made on the
// way included.
TEST_F(UserFilesTest, FoldersAreMadeForTheirOwnerOnly) {
    const std::string path = (dir_ / "home/.local/share/quorvel").string();
    ASSERT_EQ(MakeDirs(path), 0);
    for (const char* made :
         {"home", "home/.local", "home/.local/share", "home/.local/share/quorvel"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir_ / made).c_str(), &st), 0) << made;
        // The mask drops the file type bits. A usual umask of 022 would leave 0755 if the folders
        // were asked for with 0777.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
}

TEST_F(UserFilesTest, ABadFileIsMovedAsideUnderAFreeNameAndLogged) {
    const std::string path = (dir_ / "scores").string();
    WriteFile("scores", "garbage one");
    EXPECT_EQ(SetAsideBadFile(path, "not a score file"), path + ".bad");
    WriteFile("scores", "garbage two");
    // The numbering goes .bad, .bad2, .bad3; there is no .bad1.
    EXPECT_EQ(SetAsideBadFile(path, "not a score file"), path + ".bad2");
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string first;
    ASSERT_EQ(ReadUserFile(path + ".bad", 1024, &first), READ_OK);
    EXPECT_EQ(first, "garbage one") << "the first bad file is never overwritten";
    EXPECT_NE(LogText().find("not a score file; kept as " + path + ".bad2"), std::string::npos);
}

// With every name a set-aside file may take in use, the file stays where it
// is and the log says so: no file set aside before is ever written over.
TEST_F(UserFilesTest, ABadFileNeverTakesTheNameOfOneSetAsideBefore) {
    const std::string path = (dir_ / "scores").string();
    WriteFile("scores.bad", "first");
    // Starts at 2 since the plain .bad is the first name, which makes kSetAsideNamesMax names in
    // all.
    for (int n = 2; n <= kSetAsideNamesMax; ++n) {
        WriteFile("scores.bad" + std::to_string(n), "bad " + std::to_string(n));
    }
    WriteFile("scores", "the newest");
    EXPECT_EQ(SetAsideBadFile(path, "not a score file"), "");
    std::string kept;
    ASSERT_EQ(ReadUserFile(path, 1024, &kept), READ_OK);
    EXPECT_EQ(kept, "the newest");
    ASSERT_EQ(ReadUserFile(path + ".bad" + std::to_string(kSetAsideNamesMax), 1024, &kept),
              READ_OK);
    EXPECT_EQ(kept, "bad " + std::to_string(kSetAsideNamesMax));
    EXPECT_NE(LogText().find("not a score file; it could not be moved aside"), std::string::npos);
}

// A write killed before its rename leaves "<file>.tmp.<pid>" (or
// ".tmp.<pid>.<n>"): the next start removes those whose process is gone,
// and leaves a running copy's, this process's own, and any other name.
TEST_F(UserFilesTest, TemporaryFilesOfWritesCutShortAreRemovedAtStartUp) {
    // The child exits at once and is reaped below; until then its id would still belong to a
    // zombie. _exit skips the exit handlers and buffered output copied from the parent.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(running, 0);
    const std::string dead = std::to_string(gone);
    // Only digits after ".tmp.", with an optional second number, make a leftover. An empty id,
    // ".x" or "ab" does not match, so those files stay even though no process owns them.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"data/scores.tmp." + dead, true},
        {"data/replays/save03.qrp.tmp." + dead + ".7", true},
        {"config/settings.ini.tmp." + dead, true},
        {"data/scores.tmp." + std::to_string(running) + ".2", false},
        {"data/practice.tmp." + std::to_string(::getpid()), false},
        {"data/scores.tmp.", false},
        {"data/scores.tmp." + dead + ".x", false},
        {"data/notes.tmp.ab", false},
        {"data/scores", false},
    };
    for (const auto& c : cases) WriteFile(c.name, "half a file");
    EndPlatform();
    PlatformOptions options = CurrentPlatformOptions();
    options.config_dir = File("config").string();
    options.data_dir = File("data").string();
    ConfigurePlatform(options);
    // The sleeping child must outlive this call, as its file is kept only while its process
    // exists; it is killed and reaped afterwards.
    ASSERT_EQ(InitPlatform(), 0);
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(File(c.name)), !c.removed);
        const std::string line = File(c.name).string() + ": left by a write that was cut short";
        // The line must appear exactly when the file was removed, so a kept file that is reported
        // fails too.
        EXPECT_EQ(LogText().find(line) != std::string::npos, c.removed) << LogText();
    }
}

}  // namespace
