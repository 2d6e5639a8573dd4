#include "profile/high_scores.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "player/player.h"
#include "player/run_result.h"
#include "profile/kept_file.h"

HighScore high_scores[HIGH_SCORE_COUNT];
int high_score_count;

namespace {

constexpr const char* SCORES_FILE = "scores";
constexpr std::size_t SCORES_MAX_BYTES = 4096;  // ten lines and the header fit in 400
constexpr const char* kRankLetters = "SABCDE";

bool g_run_counts = true;  // the run in play can set a record
int g_run_entry = -1;      // this run's place in the table, -1: none yet
bool g_new_record = false;

void Today(char out[11]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || std::strftime(out, 11, "%Y-%m-%d", &local) != 10) {
        std::snprintf(out, 11, "0000-00-00");
    }
}

bool ValidDate(const char* d) {
    if (std::strlen(d) != 10 || d[4] != '-' || d[7] != '-') return false;
    for (int i = 0; i < 10; ++i) {
        if (i != 4 && i != 7 && (d[i] < '0' || d[i] > '9')) return false;
    }
    return true;
}

// "score rank cleared date", single spaces, nothing more.
bool ParseEntry(const std::string& line, HighScore* e) {
    const char* p = line.c_str();
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long long score = std::strtoll(p, &end, 10);
    if (errno != 0 || end[0] != ' ' || end[1] == '\0' || end[2] != ' ') return false;
    e->score = score;
    e->rank = end[1];
    p = end + 3;
    if ((p[0] != '0' && p[0] != '1') || p[1] != ' ') return false;
    e->cleared = p[0] - '0';
    p += 2;
    if (!ValidDate(p)) return false;
    std::memcpy(e->date, p, sizeof e->date);
    return e->rank == '-' || std::strchr(kRankLetters, e->rank) != nullptr;
}

// Handed to the writer thread: the results pass does not wait for the disk
// (a write that fails is retried and logged there).
void Save() {
    const std::string path = HighScoresPath();
    if (path.empty()) {
        WriteLog("the scores could not be saved: no data folder\n");
        return;
    }
    QueueUserFileWrite(path, FormatHighScores());
}

// Puts a result in its place, best first; a tie goes below the older one.
// Returns its index, or -1 when it is not among the best ten.
int Insert(const HighScore& entry) {
    int at = 0;
    while (at < high_score_count && high_scores[at].score >= entry.score) ++at;
    if (at >= HIGH_SCORE_COUNT) return -1;
    const int last = high_score_count < HIGH_SCORE_COUNT ? high_score_count : HIGH_SCORE_COUNT - 1;
    for (int i = last; i > at; --i) high_scores[i] = high_scores[i - 1];
    high_scores[at] = entry;
    if (high_score_count < HIGH_SCORE_COUNT) ++high_score_count;
    return at;
}

void RecordRun(bool cleared) {
    const long long best_before = high_score_count > 0 ? high_scores[0].score : 0;
    HighScore entry{};
    entry.score = player.score;
    const int rank = cleared ? ResultRank(ResultTotal()) : -1;
    entry.rank = rank >= 0 ? kRankLetters[rank] : '-';
    entry.cleared = cleared ? 1 : 0;
    Today(entry.date);
    g_new_record = entry.score > best_before;
    g_run_entry = Insert(entry);
    if (g_run_entry >= 0) Save();
}

// Points picked up under the results screen still count for the run.
void UpdateRunEntry() {
    if (g_run_entry < 0 || player.score <= high_scores[g_run_entry].score) return;
    HighScore entry = high_scores[g_run_entry];
    for (int i = g_run_entry; i + 1 < high_score_count; ++i) high_scores[i] = high_scores[i + 1];
    --high_score_count;
    const long long best_before = high_score_count > 0 ? high_scores[0].score : 0;
    entry.score = player.score;
    g_new_record = g_new_record || entry.score > best_before;
    g_run_entry = Insert(entry);
    Save();
}

}  // namespace

std::string HighScoresPath() {
    return KeptFilePath(SCORES_FILE);
}

std::string FormatHighScores() {
    char line[96];
    std::string out = KeptFileHeader("scores", SCORES_VERSION);
    out += "# score rank cleared date, best first\n";
    for (int i = 0; i < high_score_count; ++i) {
        const HighScore& e = high_scores[i];
        std::snprintf(line, sizeof line, "%lld %c %d %s\n", e.score, e.rank, e.cleared, e.date);
        out += line;
    }
    return out;
}

bool ParseHighScores(const std::string& text) {
    HighScore table[HIGH_SCORE_COUNT];
    int count = 0;
    const bool read = ReadKeptLines(text, "scores", SCORES_VERSION, [&](const std::string& line) {
        if (count >= HIGH_SCORE_COUNT) return false;
        HighScore e{};
        if (!ParseEntry(line, &e)) return false;
        if (count > 0 && e.score > table[count - 1].score) return false;  // not best first
        table[count++] = e;
        return true;
    });
    if (!read) return false;
    std::memcpy(high_scores, table, sizeof table);
    high_score_count = count;
    return true;
}

void LoadHighScores() {
    high_score_count = 0;
    g_run_entry = -1;
    g_new_record = false;
    LoadKeptFile(HighScoresPath(), SCORES_MAX_BYTES, "the scores file", ParseHighScores);
}

long long HighScoreShown() {
    const long long best = high_score_count > 0 ? high_scores[0].score : 0;
    // Practice and a watched replay never set a record, so they never show
    // one; between games the score in play is the last game's, already kept.
    if (!RunCanSetRecord() || func_state < STATE_PLAY) return best;
    return player.score > best ? player.score : best;
}

void BeginScoredRun(bool counts) {
    g_run_counts = counts;
    g_run_entry = -1;
    g_new_record = false;
}

void EndScoredRun(bool cleared) {
    if (g_run_counts) RecordRun(cleared);
}

void ResultsLeft() {
    if (g_run_counts) UpdateRunEntry();
}

bool RunCanSetRecord() {
    return g_run_counts;
}

bool NewRecordThisRun() {
    return g_new_record;
}
