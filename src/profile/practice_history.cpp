/*
 * Keeps one PhaseHistory for each practice phase and moves it between the table in memory and its
 * text file. At most one attempt is open at a time, held in g_open_phase with g_struck beside it:
 * Begin opens it, Watch marks a hit, and End folds it into the table and queues a write. Parsing
 * fills a table of its own first, so refused text leaves the one in memory as it was.
 */
#include "profile/practice_history.h"

#include <cstdio>
#include <cstring>

#include "boss/boss.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "player/player.h"
#include "profile/kept_file.h"

PhaseHistory practice_history[PRACTICE_PHASE_COUNT];

namespace {

constexpr const char* PRACTICE_FILE = "practice";
constexpr std::size_t PRACTICE_MAX_BYTES = 4096;  // six lines and the header fit in 300
constexpr int COUNT_MAX = 999999999;              // an attempt count past this is damage

// Counted from 0 like the table; the file counts phases from 1.
int g_open_phase = -1;  // the phase of the attempt in play, -1: none
bool g_struck = false;  // the ship has been struck in this attempt

void Save() {
    const std::string path = PracticeHistoryPath();
    if (path.empty()) {
        WriteLog("the practice history could not be saved: no data folder\n");
        return;
    }
    QueueUserFileWrite(path, FormatPracticeHistory());
}

// "phase attempts unhit_clears best_frames", single spaces, nothing more.
bool ParseLine(const char* line, int* phase, PhaseHistory* h) {
    // %n is not counted in the 4 and gives the place where the scan stopped, so anything after the
    // fourth number refuses the line.
    int used = 0;
    if (std::sscanf(line, "%d %d %d %d%n", phase, &h->attempts, &h->unhit_clears, &h->best_frames,
                    &used) != 4 ||
        line[used] != '\0') {
        return false;
    }
    return *phase >= 1 && *phase <= PRACTICE_PHASE_COUNT && h->attempts >= 0 &&
           h->attempts <= COUNT_MAX && h->unhit_clears >= 0 && h->unhit_clears <= h->attempts &&
           h->best_frames >= 0 && h->best_frames <= BOSS_PHASE_FRAMES;
}

}  // namespace

std::string PracticeHistoryPath() {
    return KeptFilePath(PRACTICE_FILE);
}

std::string FormatPracticeHistory() {
    char line[96];
    std::string out = KeptFileHeader("practice", PRACTICE_HISTORY_VERSION);
    out += "# phase attempts unhit_clears best_frames (0: no clear yet)\n";
    for (int p = 0; p < PRACTICE_PHASE_COUNT; ++p) {
        const PhaseHistory& h = practice_history[p];
        std::snprintf(line, sizeof line, "%d %d %d %d\n", p + 1, h.attempts, h.unhit_clears,
                      h.best_frames);
        out += line;
    }
    return out;
}

bool ParsePracticeHistory(const std::string& text) {
    PhaseHistory table[PRACTICE_PHASE_COUNT] = {};
    bool seen[PRACTICE_PHASE_COUNT] = {};
    const bool read =
        ReadKeptLines(text, "practice", PRACTICE_HISTORY_VERSION, [&](const std::string& line) {
            int phase = 0;
            PhaseHistory h{};
            if (!ParseLine(line.c_str(), &phase, &h)) return false;
            // A phase with no line at all is accepted and stays at zeros.
            if (seen[phase - 1]) return false;  // a phase twice
            seen[phase - 1] = true;
            table[phase - 1] = h;
            return true;
        });
    if (!read) return false;
    std::memcpy(practice_history, table, sizeof table);
    return true;
}

void LoadPracticeHistory() {
    // Cleared first because a missing or refused file leaves the table untouched.
    std::memset(practice_history, 0, sizeof practice_history);
    g_open_phase = -1;
    LoadKeptFile(PracticeHistoryPath(), PRACTICE_MAX_BYTES, "the practice history",
                 ParsePracticeHistory);
}

void BeginPracticeAttempt(int phase) {
    // Must come before g_open_phase and g_struck are set again, since it still reads both for the
    // old attempt.
    EndPracticeAttempt(false, 0);
    g_open_phase = phase >= 0 && phase < PRACTICE_PHASE_COUNT ? phase : -1;
    g_struck = false;
}

void WatchPracticeAttempt() {
    // Once set it stays set until the next Begin, however the ship's state changes afterwards.
    if (g_open_phase >= 0 && player.state == PLAYER_HIT) g_struck = true;
}

void EndPracticeAttempt(bool cleared, int pattern_frames) {
    if (g_open_phase < 0) return;
    PhaseHistory& h = practice_history[g_open_phase];
    // Closed before counting, so a second End for the same attempt returns at the top.
    g_open_phase = -1;
    if (h.attempts < COUNT_MAX) ++h.attempts;
    // Attempts went up just above, so 4 of 4 becomes 5 of 5; at COUNT_MAX the check keeps clears
    // from passing attempts, which ParseLine would refuse.
    if (cleared && !g_struck && h.unhit_clears < h.attempts) ++h.unhit_clears;
    // A clear with a hit still counts for the best time; 0 means none yet, so the first clear
    // replaces it.
    if (cleared && pattern_frames > 0 && (h.best_frames == 0 || pattern_frames < h.best_frames)) {
        h.best_frames = pattern_frames;
    }
    Save();
}
