// The game program as a player's session starts it: its two options, a plain
// refusal when there is no display, the "ready" line once its first frame is
// on the screen, and SIGTERM, SIGINT and SIGHUP answered with 0 at any moment, from
// the first instruction to the last.
//
// Each run uses a copy of the program in a folder of the test's own (the item
// folder linked in), so its Log.txt lands there and not in the build folder,
// and a home folder of its own, so nothing of the tester's is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

class GameProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorvel-program-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
        fs::copy_file(fs::path(QUORVEL_BUILD_DIR) / "quorvel", dir_ / "quorvel");
        fs::create_directory_symlink(fs::path(QUORVEL_BUILD_DIR) / "item", dir_ / "item");
        for (const char* story : {"story(0).csv", "story(0).en.csv"})
            fs::create_symlink(fs::path(QUORVEL_BUILD_DIR) / story, dir_ / story);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Game() const { return (dir_ / "quorvel").string(); }
    std::string Log() const {
        std::ifstream in(dir_ / "Log.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The environment every run shares, with `video` as SDL_VIDEODRIVER
    // ("" leaves it unset, with no display either).
    std::vector<std::string> Environment(const std::string& video) const {
        std::vector<std::string> env = {"HOME=" + (dir_ / "home").string(), "SDL_AUDIODRIVER=dummy",
                                        "PATH=/usr/bin:/bin"};
        if (!video.empty()) env.push_back("SDL_VIDEODRIVER=" + video);
        return env;
    }

    // Starts the game; its "ready" line comes on ready_fd_. With
    // `hold_close_signals` the child blocks SIGTERM and SIGINT before it
    // becomes the game, so that a signal sent at once waits for the game to
    // take it, and is not lost to the test's own process image.
    // With `error_file`, the game's standard error goes to that file.
    pid_t Start(const std::vector<std::string>& env, bool hold_close_signals,
                const std::string& error_file = "") {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
        // Everything the child needs is made before the fork: a child of a
        // process with threads may only make async-signal-safe calls.
        std::vector<std::string> all = env;
        all.push_back("QUORVEL_READY_FD=3");
        std::vector<char*> envp;
        for (std::string& e : all) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string game = Game();
        const int error_fd = error_file.empty()
                                 ? -1
                                 : ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Blocked before the fork, so the child holds them from its start.
        sigset_t held, before;
        sigemptyset(&held);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGHUP);
        if (hold_close_signals) ::sigprocmask(SIG_BLOCK, &held, &before);
        const pid_t child = ::fork();
        if (child != 0 && hold_close_signals) ::sigprocmask(SIG_SETMASK, &before, nullptr);
        if (child == 0) {
            ::dup2(fds[1], 3);  // without close-on-exec
            if (error_fd >= 0) ::dup2(error_fd, 2);
            ::execle(game.c_str(), game.c_str(), static_cast<char*>(nullptr), envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        if (error_fd >= 0) ::close(error_fd);
        ready_fd_ = fds[0];
        return child;
    }
    // True once the game says "ready"; false when the pipe closes first or
    // nothing comes for a minute (a machine under load takes seconds).
    bool WaitReady() {
        std::string got;
        pollfd p{ready_fd_, POLLIN, 0};
        while (got.find('\n') == std::string::npos && ::poll(&p, 1, 60000) == 1) {
            char c[16];
            const ssize_t n = ::read(ready_fd_, c, sizeof c);
            if (n <= 0) break;
            got.append(c, static_cast<std::size_t>(n));
        }
        ::close(ready_fd_);
        ready_fd_ = -1;
        return got == "ready\n";
    }
    // The exit code, or 128 + the signal that ended it; a game still running
    // after a minute is killed and counts as -1 (a test never hangs).
    static int WaitExit(pid_t child) {
        int status = 0;
        for (int tenth = 0; tenth < 600; ++tenth) {
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (done < 0) return -1;
            ::usleep(100000);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }

    fs::path dir_;
    int ready_fd_ = -1;
};

TEST_F(GameProgram, SaysReadyAndClosesWithZeroOnEitherSignal) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t game = Start(Environment("dummy"), false);
        ASSERT_GT(game, 0);
        EXPECT_TRUE(WaitReady());
        ::kill(game, signal);
        EXPECT_EQ(WaitExit(game), 0);
    }
}

// The signal at moments from before the program runs to well into its first
// frames: the loader, the window, the data loading, the title.
TEST_F(GameProgram, ACloseSignalAtAnyMomentOfStartingEndsWithZero) {
    for (int delay_ms : {0, 2, 10, 40, 150, 500}) {
        SCOPED_TRACE(delay_ms);
        const pid_t game = Start(Environment("dummy"), true);
        ASSERT_GT(game, 0);
        ::usleep(static_cast<useconds_t>(delay_ms) * 1000);
        ::kill(game, delay_ms % 20 == 0 ? SIGTERM : delay_ms % 10 == 0 ? SIGHUP : SIGINT);
        EXPECT_EQ(WaitExit(game), 0);
        ::close(ready_fd_);
    }
}

// No display: a plain message on standard error and in the log, exit 1, never
// a game running unseen. A driver that shows nothing runs only when named.
TEST_F(GameProgram, WithoutADisplayItSaysSoAndEndsWithOne) {
    const std::string env =
        "env -i HOME='" + (dir_ / "home").string() + "' SDL_AUDIODRIVER=dummy PATH=/usr/bin:/bin ";
    const ProgramResult refused = RunProgram(env + "'" + Game() + "'");
    EXPECT_EQ(refused.exit_code, 1) << refused.out;
    EXPECT_NE(refused.out.find("no display to open the window on"), std::string::npos)
        << refused.out;
    EXPECT_NE(Log().find("no display to open the window on"), std::string::npos) << Log();

    const pid_t game = Start(Environment("offscreen"), false);
    ASSERT_GT(game, 0);
    EXPECT_TRUE(WaitReady()) << "the offscreen driver, asked for by name, runs";
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitExit(game), 0);
}

// A sound device that cannot be opened: the game says so in one line of its
// own and plays on; ALSA's lines about each step that failed stay unsaid.
// (A device name ALSA does not know fails the same way on any machine.)
TEST_F(GameProgram, WithoutASoundDeviceOnlyItsOwnLineSaysSo) {
    std::vector<std::string> env = Environment("dummy");
    std::erase(env, std::string("SDL_AUDIODRIVER=dummy"));
    env.push_back("SDL_AUDIODRIVER=alsa");
    env.push_back("AUDIODEV=quorvel-no-such-device");
    const fs::path errors = dir_ / "stderr.txt";
    const pid_t game = Start(env, false, errors.string());
    ASSERT_GT(game, 0);
    EXPECT_TRUE(WaitReady());
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitExit(game), 0);
    std::ifstream in(errors);
    std::stringstream said;
    said << in.rdbuf();
    EXPECT_NE(said.str().find("quorvel: no sound ("), std::string::npos) << said.str();
    EXPECT_EQ(said.str().find("ALSA lib"), std::string::npos) << said.str();
}

TEST_F(GameProgram, HelpAndVersionSayWhatItIsAndAStrayArgumentIsRefused) {
    const struct {
        std::string command;
        int exit_code;
        std::string says;
    } cases[] = {
        {Game() + " --help", 0, "Usage: quorvel [--help | --version]"},
        {Game() + " --version", 0, "quorvel " QUORVEL_VERSION "\n"},
        {Game() + " --fullscreen", 2, "unknown argument '--fullscreen'"},
        {SimCommand() + " --help", 0, "--golden-pictures DIR"},
        {SimCommand() + " --version", 0, "quorvel-sim " QUORVEL_VERSION "\n"},
        {SimCommand() + " --fast", 2, "unknown argument --fast"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = RunProgram(c.command);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.command << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.command << "\n" << r.out;
    }
    EXPECT_FALSE(fs::exists(dir_ / "Log.txt")) << "--help and --version start nothing";
}

}  // namespace
