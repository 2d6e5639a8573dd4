#include "profile/practice_history.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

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

struct HistoryTable {
    PhaseHistory phases[PRACTICE_PHASE_COUNT];
};

// What this copy of the game has counted and not yet seen written: a merge
// adds it to the file as another copy may have left it, so each attempt is
// counted once however the writes of two copies fall. The writer thread
// takes it away once it is on disk (a write waiting is replaced by a newer
// one, which carries the counts of both).
struct Unsaved {
    std::mutex mutex;
    HistoryTable counts;  // attempts and clean clears only
    HistoryTable whole;   // the copy's history as it stands, for a file set aside
};
Unsaved g_unsaved;

int Bounded(long long count) {
    return count > COUNT_MAX ? COUNT_MAX : static_cast<int>(count);
}

// The file's history with this copy's unsaved counts added, the best the
// fewer frames of the two (0 is no clear).
HistoryTable MergeHistories(const HistoryTable& on_disk, const HistoryTable& unsaved,
                            const HistoryTable& ours) {
    HistoryTable merged{};
    for (int p = 0; p < PRACTICE_PHASE_COUNT; ++p) {
        const PhaseHistory& a = on_disk.phases[p];
        PhaseHistory& m = merged.phases[p];
        m.attempts = Bounded(static_cast<long long>(a.attempts) + unsaved.phases[p].attempts);
        m.unhit_clears =
            Bounded(static_cast<long long>(a.unhit_clears) + unsaved.phases[p].unhit_clears);
        if (m.unhit_clears > m.attempts) m.unhit_clears = m.attempts;
        const int theirs = a.best_frames, mine = ours.phases[p].best_frames;
        m.best_frames = theirs == 0 ? mine : mine == 0 || theirs < mine ? theirs : mine;
    }
    return merged;
}

// Handed to the writer thread, which merges this copy's counts with the file
// as it finds it under the lock; a file it cannot read as a history is set
// aside there and this copy's whole history written in its place.
void Save() {
    const std::string path = PracticeHistoryPath();
    if (path.empty()) {
        WriteLog("the practice history could not be saved: no data folder\n");
        return;
    }
    // What the merge added, taken from the unsaved counts once it is written.
    auto merged_counts = std::make_shared<HistoryTable>();
    QueueUserFileMerge(
        path, PRACTICE_MAX_BYTES,
        [merged_counts](const std::string* on_disk, std::string* out) {
            HistoryTable theirs{};
            const bool readable = !on_disk || ParsePracticeText(*on_disk, theirs.phases);
            HistoryTable ours;
            {
                std::lock_guard<std::mutex> lock(g_unsaved.mutex);
                *merged_counts = g_unsaved.counts;
                ours = g_unsaved.whole;
            }
            const HistoryTable written =
                readable ? MergeHistories(theirs, *merged_counts, ours) : ours;
            *out = FormatPracticeText(written.phases);
            return readable;
        },
        [merged_counts] {
            std::lock_guard<std::mutex> lock(g_unsaved.mutex);
            for (int p = 0; p < PRACTICE_PHASE_COUNT; ++p) {
                g_unsaved.counts.phases[p].attempts -= merged_counts->phases[p].attempts;
                g_unsaved.counts.phases[p].unhit_clears -= merged_counts->phases[p].unhit_clears;
            }
        });
}

// "phase attempts unhit_clears best_frames", single spaces, nothing more.
// Each number within its field's range, so none is wrapped on the way in.
bool ParseLine(const char* line, int* phase, PhaseHistory* h) {
    const struct {
        int* field;
        long long max;
    } fields[] = {{phase, PRACTICE_PHASE_COUNT},
                  {&h->attempts, COUNT_MAX},
                  {&h->unhit_clears, COUNT_MAX},
                  {&h->best_frames, BOSS_PHASE_FRAMES}};
    const char* p = line;
    for (const auto& f : fields) {
        if (f.field != phase && *p++ != ' ') return false;
        long long value = 0;
        if (!ReadKeptNumber(&p, f.max, &value)) return false;
        *f.field = static_cast<int>(value);
    }
    return *p == '\0' && *phase >= 1 && h->unhit_clears <= h->attempts;
}

}  // namespace

std::string PracticeHistoryPath() {
    return KeptFilePath(PRACTICE_FILE);
}

std::string FormatPracticeHistory() {
    return FormatPracticeText(practice_history);
}

std::string FormatPracticeText(const PhaseHistory (&table)[PRACTICE_PHASE_COUNT]) {
    char line[96];
    std::string out = KeptFileHeader("practice", PRACTICE_HISTORY_VERSION);
    out += "# phase attempts unhit_clears best_frames (0: no clear yet)\n";
    for (int p = 0; p < PRACTICE_PHASE_COUNT; ++p) {
        const PhaseHistory& h = table[p];
        std::snprintf(line, sizeof line, "%d %d %d %d\n", p + 1, h.attempts, h.unhit_clears,
                      h.best_frames);
        out += line;
    }
    return out;
}

bool ParsePracticeHistory(const std::string& text) {
    return ParsePracticeText(text, practice_history);
}

bool ParsePracticeText(const std::string& text, PhaseHistory (&out)[PRACTICE_PHASE_COUNT]) {
    PhaseHistory table[PRACTICE_PHASE_COUNT] = {};
    bool seen[PRACTICE_PHASE_COUNT] = {};
    const bool read =
        ReadKeptLines(text, "practice", PRACTICE_HISTORY_VERSION, [&](const std::string& line) {
            int phase = 0;
            PhaseHistory h{};
            if (!ParseLine(line.c_str(), &phase, &h)) return false;
            if (seen[phase - 1]) return false;  // a phase twice
            seen[phase - 1] = true;
            table[phase - 1] = h;
            return true;
        });
    if (!read) return false;
    std::memcpy(out, table, sizeof table);
    return true;
}

void LoadPracticeHistory() {
    std::memset(practice_history, 0, sizeof practice_history);
    g_open_phase = -1;
    LoadKeptFile(PracticeHistoryPath(), PRACTICE_MAX_BYTES, "the practice history",
                 ParsePracticeHistory);
    std::lock_guard<std::mutex> lock(g_unsaved.mutex);
    g_unsaved.counts = HistoryTable{};
    std::memcpy(g_unsaved.whole.phases, practice_history, sizeof practice_history);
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
    const bool clean = cleared && !g_struck;
    if (h.attempts < COUNT_MAX) ++h.attempts;
    if (clean && h.unhit_clears < h.attempts) ++h.unhit_clears;
    if (cleared && pattern_frames > 0 && (h.best_frames == 0 || pattern_frames < h.best_frames)) {
        h.best_frames = pattern_frames;
    }
    {
        std::lock_guard<std::mutex> lock(g_unsaved.mutex);
        PhaseHistory& unsaved = g_unsaved.counts.phases[g_open_phase];
        ++unsaved.attempts;
        if (clean) ++unsaved.unhit_clears;
        std::memcpy(g_unsaved.whole.phases, practice_history, sizeof practice_history);
    }
    g_open_phase = -1;
    Save();
}
