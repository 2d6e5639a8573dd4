/*
 * Holds the driver's option list as a table and builds the --help text from it. SimUsage puts the
 * usage lines first, then a row for each table entry with the meanings lined up in a column, then
 * the exit codes. The text is made anew on each call and the table never changes.
 */
#include "sim_help.h"

#include <cstring>

// Rows print in this order. A switch has "" as its value, never null, because SimUsage reads the
// first character. Meanings are not wrapped, so each should fit on one line.
const SimOptionHelp kSimOptionHelp[] = {
    {"--frames", "N", "run at most N loop passes (pass 0 is the start-up pass)"},
    {"--seed", "S", "seed of the random source (default 1)"},
    {"--input", "FILE", "scripted input: FROM TO KEY [KEY ...] a line (see the README)"},
    {"--autoplay", "", "the built-in player"},
    {"--practice", "PHASE", "start a practice of boss phase PHASE (1-6) on the first title pass"},
    {"--trace", "FILE", "one JSON line per pass (- for standard output)"},
    {"--shot", "N:FILE.png", "the picture of pass N, just before it is shown (repeatable)"},
    {"--no-render", "", "drawing does nothing; the game logic runs in full"},
    {"--realtime", "", "pace with the real clock"},
    {"--window", "", "show the run in a real window, paced by the real clock"},
    {"--virtual-clock", "", "with --window: the virtual clock, so the run plays as headless"},
    {"--close-at", "N", "a window-close request arrives at the start of pass N"},
    {"--dir", "DIR", "the folder holding item and story(0).csv (default: beside the program)"},
    {"--draw-from", "N", "draw nothing before pass N (play is the same)"},
    {"--profile-passes", "A:B", "under callgrind, count only passes A to B"},
    {"--picture-path", "PATH", "draw with the picture's scalar, portable, sse2 or avx2 loops"},
    {"--config", "DIR", "where settings.ini is read and written (default: a temporary folder)"},
    {"--data", "DIR", "where scores and replays/ are read and written (default: the same)"},
    {"--ask-names", "", "a game that enters the score table asks a name, as the game does"},
    {"--keep-replays", "", "keep replays in the data folder as the game does"},
    {"--record", "FILE", "keep the replay of the run in FILE"},
    {"--replay", "FILE", "play a replay back and check it (exit 1 on a desync)"},
    {"--golden", "FILE", "compare the run with a golden run; exit 1 on a difference"},
    {"--golden-write", "FILE", "write (or remake) a golden run from this run"},
    {"--golden-out", "DIR", "where thumbnails that differ are written (default golden-diff)"},
    {"--golden-pictures", "DIR", "with --golden: compare the thumbnails with those in DIR"},
    {"--help", "", "this text"},
    {"--version", "", "the driver's version"},
};
// Counted here because the header declares the array without a size, so other files cannot take
// its sizeof.
const int kSimOptionHelpCount = sizeof kSimOptionHelp / sizeof kSimOptionHelp[0];

std::string SimUsage() {
    std::string text =
        "Usage: quorvel-sim [OPTION]...\n"
        "Runs the game's own loop without a window on a virtual clock, driven by scripted keys\n"
        "or the built-in player.\n\n";
    for (const SimOptionHelp& o : kSimOptionHelp) {
        std::string left = std::string("  ") + o.name;
        if (*o.value) left += std::string(" ") + o.value;
        // Meanings start at column 28. "  --frames N" is 12 characters and gets 16 spaces; a left
        // part of 28 or more would touch its meaning, so the meaning moves to the next line.
        if (left.size() < 28)
            left.resize(28, ' ');
        else
            left += "\n" + std::string(28, ' ');
        text += left + o.meaning + "\n";
    }
    // These codes are returned by the driver's main, so a change there has to be repeated here.
    text +=
        "\nExit status: 0 when the run ended as asked, 1 when the platform could not start,\n"
        "a golden run differed or a replay went out of step, 2 for bad arguments or an\n"
        "unreadable script.\n";
    return text;
}
