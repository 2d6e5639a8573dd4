// The game: everything it reads sits beside it (or in the installed data
// folder), and the replays of the games played go to the player's data
// folder. Its only options say what it is. A game that enters the score table
// asks for a name.
#include <cstdio>
#include <cstring>

#include "main/game_loop.h"
#include "platform/platform_control.h"
#include "profile/high_scores.h"
#include "replay/replay.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif

namespace {

const char kUsage[] =
    "Usage: quorvel [--help | --version]\n"
    "A vertical-scrolling bullet-curtain shooter. It opens a 640x480 window at the title\n"
    "menu; the keys are listed on OPTION and in man 6 quorvel.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the game's version\n"
    "\n"
#ifdef _WIN32
    "Settings, scores, practice history and replays: %APPDATA%\\quorvel\\; the log:\n"
    "Log.txt beside the game, or in %LOCALAPPDATA%\\quorvel\\. With portable.txt beside\n"
    "quorvel.exe, all of them in the quorvel folder beside it. Exit status: 0 when\n"
    "closed, 1 when no window could be opened, 2 for a wrong argument.\n";
#else
    "Settings: $XDG_CONFIG_HOME/quorvel/settings.ini; scores, practice history and\n"
    "replays: $XDG_DATA_HOME/quorvel/; the log: Log.txt beside the game, or in\n"
    "$XDG_STATE_HOME/quorvel/. Exit status: 0 when closed, 1 when no window could be\n"
    "opened, 2 for a wrong argument.\n";
#endif

}  // namespace

int main(int argc, char** argv) {
    // Before anything else: a session that ends while the game starts closes it
    // with 0, its files written, instead of killing it.
    TakeCloseSignals();
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("quorvel %s\n", QUORVEL_VERSION);
            return 0;
        }
        std::fprintf(stderr, "quorvel: unknown argument '%s'\n%s", argv[1], kUsage);
        return 2;
    }
    score_names_asked = true;
    ReplaySaving saving;
    saving.user_folder = true;
    ConfigureReplaySaving(saving);
    return GameMain() == 0 ? 0 : 1;
}
