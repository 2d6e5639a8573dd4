#include "profile/high_scores.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "player/items.h"
#include "player/player.h"
#include "player/run_result.h"
#include "profile/kept_file.h"

HighScore high_scores[HIGH_SCORE_COUNT];
int high_score_count;
bool score_names_asked;

namespace {

constexpr const char* SCORES_FILE = "scores";
constexpr std::size_t SCORES_MAX_BYTES = 4096;  // ten lines and the header fit in 400
constexpr const char* kRankLetters = "SABCDE";

bool g_run_counts = true;  // the run in play can set a record
int g_run_entry = -1;      // this run's place in the table, -1: none yet
bool g_new_record = false;
bool g_run_named = false;  // the run's entry has been given its name
char g_last_name[SCORE_NAME_MAX + 1];

// A whole scores file: the table, best first, and the last name entered
// (empty before the first).
struct ScoreTable {
    HighScore entries[HIGH_SCORE_COUNT];
    int count;
    char last_name[SCORE_NAME_MAX + 1];
};

void Today(char out[11]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || std::strftime(out, 11, "%Y-%m-%d", &local) != 10) {
        std::snprintf(out, 11, "0000-00-00");
    }
}

bool ValidDate(const char* d, std::size_t length) {
    if (length != 10 || d[4] != '-' || d[7] != '-') return false;
    for (int i = 0; i < 10; ++i) {
        if (i != 4 && i != 7 && (d[i] < '0' || d[i] > '9')) return false;
    }
    return true;
}

// "score rank cleared date", single spaces, and from version 2 on a space
// and the name when the result has one.
bool ParseEntry(const std::string& line, int version, HighScore* e) {
    const char* end = line.c_str();
    long long score = 0;
    // The game's score stops at SCORE_MAX, the most HISCORE's nine places show:
    // anything more was never made by a game.
    if (!ReadKeptNumber(&end, SCORE_MAX, &score)) return false;
    if (end[0] != ' ' || end[1] == '\0' || end[2] != ' ') return false;
    e->score = score;
    e->rank = end[1];
    const char* p = end + 3;
    if ((p[0] != '0' && p[0] != '1') || p[1] != ' ') return false;
    e->cleared = p[0] - '0';
    p += 2;
    const char* space = std::strchr(p, ' ');
    const std::size_t date_length = space ? static_cast<std::size_t>(space - p) : std::strlen(p);
    if (!ValidDate(p, date_length)) return false;
    std::memcpy(e->date, p, 10);
    e->date[10] = '\0';
    e->name[0] = '\0';
    if (space) {
        if (version < 2 || !ValidScoreName(space + 1)) return false;
        std::snprintf(e->name, sizeof e->name, "%s", space + 1);
    }
    return e->rank == '-' || std::strchr(kRankLetters, e->rank) != nullptr;
}

// The table and the last name of a scores file; false when it is not one.
bool ParseScoresText(const std::string& text, ScoreTable* out) {
    const int version = KeptFileVersion(text, "scores");
    if (version < 1 || version > SCORES_VERSION) return false;
    ScoreTable t{};
    bool named = false;
    const bool read = ReadKeptLines(text, "scores", version, [&](const std::string& line) {
        if (version >= 2 && line.compare(0, 5, "name ") == 0) {
            if (named || !ValidScoreName(line.c_str() + 5)) return false;
            std::snprintf(t.last_name, sizeof t.last_name, "%s", line.c_str() + 5);
            named = true;
            return true;
        }
        if (t.count >= HIGH_SCORE_COUNT) return false;
        HighScore e{};
        if (!ParseEntry(line, version, &e)) return false;
        if (t.count > 0 && e.score > t.entries[t.count - 1].score) return false;  // not best first
        t.entries[t.count++] = e;
        return true;
    });
    if (!read) return false;
    *out = t;
    return true;
}

std::string FormatScoresText(const ScoreTable& t) {
    char line[96];
    std::string out = KeptFileHeader("scores", SCORES_VERSION);
    out += "# the last name entered, then score rank cleared date name, best first\n";
    if (t.last_name[0] != '\0') out += std::string("name ") + t.last_name + "\n";
    for (int i = 0; i < t.count; ++i) {
        const HighScore& e = t.entries[i];
        std::snprintf(line, sizeof line, "%lld %c %d %s%s%s\n", e.score, e.rank, e.cleared, e.date,
                      e.name[0] != '\0' ? " " : "", e.name);
        out += line;
    }
    return out;
}

// Results this copy kept and then replaced by a later version (named, or
// with the results screen's points added): a merge takes them out of the
// file's side, or the old version would come back beside the new one.
constexpr int kWithdrawnMax = 16;
struct Withdrawn {
    HighScore entries[kWithdrawnMax];
    int count;
};
Withdrawn g_withdrawn;
// Where the last write of the table went: the screens ask whether it landed.
std::string g_saved_path;

void Withdraw(const HighScore& e) {
    if (g_withdrawn.count == kWithdrawnMax) {
        std::copy(g_withdrawn.entries + 1, g_withdrawn.entries + kWithdrawnMax,
                  g_withdrawn.entries);
        --g_withdrawn.count;
    }
    g_withdrawn.entries[g_withdrawn.count++] = e;
}

bool SameResult(const HighScore& a, const HighScore& b) {
    return a.score == b.score && a.rank == b.rank && a.cleared == b.cleared &&
           std::strcmp(a.date, b.date) == 0 && std::strcmp(a.name, b.name) == 0;
}

// The union of two tables: each of ours, and each of theirs that none of
// ours (nor a withdrawn one) stands for, one for one; best first, a tie in
// date order, the best ten. The last name is ours, else theirs.
ScoreTable MergeScoreTables(const ScoreTable& ours, const ScoreTable& theirs,
                            const Withdrawn& withdrawn) {
    bool matched[HIGH_SCORE_COUNT] = {};
    auto match = [&](const HighScore& e) {
        for (int i = 0; i < theirs.count; ++i) {
            if (!matched[i] && SameResult(theirs.entries[i], e)) {
                matched[i] = true;
                return;
            }
        }
    };
    for (int i = 0; i < withdrawn.count; ++i) match(withdrawn.entries[i]);
    HighScore pool[2 * HIGH_SCORE_COUNT];
    int n = 0;
    for (int i = 0; i < ours.count; ++i) {
        match(ours.entries[i]);
        pool[n++] = ours.entries[i];
    }
    for (int i = 0; i < theirs.count; ++i) {
        if (!matched[i]) pool[n++] = theirs.entries[i];
    }
    std::stable_sort(pool, pool + n, [](const HighScore& a, const HighScore& b) {
        return a.score != b.score ? a.score > b.score : std::strcmp(a.date, b.date) < 0;
    });
    ScoreTable merged{};
    merged.count = std::min(n, HIGH_SCORE_COUNT);
    std::copy(pool, pool + merged.count, merged.entries);
    std::memcpy(merged.last_name, ours.last_name[0] != '\0' ? ours.last_name : theirs.last_name,
                sizeof merged.last_name);
    return merged;
}

ScoreTable CurrentTable() {
    ScoreTable t{};
    std::memcpy(t.entries, high_scores, sizeof high_scores);
    t.count = high_score_count;
    std::snprintf(t.last_name, sizeof t.last_name, "%s", g_last_name);
    return t;
}

// Handed to the writer thread: the results pass does not wait for the disk
// (a write that fails is retried and logged there). The thread merges the
// table with the file as it finds it; a file it cannot read as scores is set
// aside there and this table written alone.
void Save() {
    const std::string path = HighScoresPath();
    if (path.empty()) {
        WriteLog("the scores could not be saved: no data folder\n");
        return;
    }
    g_saved_path = path;
    QueueUserFileMerge(path, SCORES_MAX_BYTES,
                       [ours = CurrentTable(), withdrawn = g_withdrawn](const std::string* on_disk,
                                                                        std::string* out) {
                           ScoreTable theirs{};
                           const bool readable = !on_disk || ParseScoresText(*on_disk, &theirs);
                           if (!readable) theirs = ScoreTable{};
                           *out = FormatScoresText(MergeScoreTables(ours, theirs, withdrawn));
                           return readable;
                       });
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

// Takes the run's entry out of the table (withdrawn from the file's side
// too) so that a later version of it can go in; returns it.
HighScore TakeOutRunEntry() {
    const HighScore entry = high_scores[g_run_entry];
    Withdraw(entry);
    for (int i = g_run_entry; i + 1 < high_score_count; ++i) high_scores[i] = high_scores[i + 1];
    --high_score_count;
    g_run_entry = -1;
    return entry;
}

// Enters the run's result, or replaces the entry it already has: a game
// continued after a game over is one game, one row, whose score is the one
// it ends with (the SCORE of its last results or game-over screen, which a
// continue started again from 0, and the score its replay keeps).
void RecordRun(bool cleared) {
    const bool replacing = g_run_entry >= 0;
    HighScore entry = replacing ? TakeOutRunEntry() : HighScore{};
    const long long best_before = high_score_count > 0 ? high_scores[0].score : 0;
    entry.score = player.score;
    const int rank = cleared ? ResultRank(ResultTotal()) : -1;
    entry.rank = rank >= 0 ? kRankLetters[rank] : '-';
    entry.cleared = cleared ? 1 : 0;
    Today(entry.date);
    std::snprintf(entry.name, sizeof entry.name, "%s", DefaultScoreName());
    g_new_record = entry.score > best_before;
    g_run_entry = Insert(entry);
    // A continued game that no longer reaches the ten has its old row taken out.
    if (g_run_entry >= 0 || replacing) Save();
}

// Points picked up under the results screen still count for the run.
void UpdateRunEntry() {
    if (g_run_entry < 0 || player.score <= high_scores[g_run_entry].score) return;
    HighScore entry = TakeOutRunEntry();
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
    return FormatScoresText(CurrentTable());
}

bool ParseHighScores(const std::string& text) {
    ScoreTable t;
    if (!ParseScoresText(text, &t)) return false;
    std::memcpy(high_scores, t.entries, sizeof high_scores);
    high_score_count = t.count;
    std::memcpy(g_last_name, t.last_name, sizeof g_last_name);
    return true;
}

bool ScoreNameChar(char c) {
    return c != '\0' && std::strchr(kScoreNameChars, c) != nullptr;
}

bool ValidScoreName(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length == 0 || length > SCORE_NAME_MAX || name[0] == ' ' || name[length - 1] == ' ') {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (!ScoreNameChar(name[i])) return false;
    }
    return true;
}

const char* DefaultScoreName() {
    return g_last_name[0] != '\0' ? g_last_name : SCORE_NAME_UNSET;
}

void LoadHighScores() {
    high_score_count = 0;
    g_last_name[0] = '\0';
    g_withdrawn.count = 0;
    g_run_entry = -1;
    g_new_record = false;
    g_run_named = false;
    LoadKeptFile(HighScoresPath(), SCORES_MAX_BYTES, "the scores file", ParseHighScores);
}

void RefreshHighScores() {
    const std::string path = HighScoresPath();
    std::string text;
    ScoreTable theirs;
    if (path.empty() || ReadUserFile(path, SCORES_MAX_BYTES, &text) != READ_OK ||
        !ParseScoresText(text, &theirs)) {
        return;  // nothing, or a file the next write sets aside
    }
    const ScoreTable merged = MergeScoreTables(CurrentTable(), theirs, g_withdrawn);
    std::memcpy(high_scores, merged.entries, sizeof high_scores);
    high_score_count = merged.count;
    std::memcpy(g_last_name, merged.last_name, sizeof g_last_name);
    g_run_entry = -1;  // the table has moved: the run is over by now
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
    g_run_named = false;
}

void EndScoredRun(bool cleared) {
    if (g_run_counts) RecordRun(cleared);
}

void ResultsLeft() {
    if (g_run_counts) UpdateRunEntry();
}

bool RunAsksForName() {
    return score_names_asked && g_run_counts && g_run_entry >= 0 && !g_run_named;
}

int RunEntryIndex() {
    return g_run_entry;
}

void NameRunEntry(const char* name) {
    char trimmed[SCORE_NAME_MAX + 1] = "";
    const char* from = name;
    while (*from == ' ') ++from;
    std::snprintf(trimmed, sizeof trimmed, "%s", from);
    for (std::size_t n = std::strlen(trimmed); n > 0 && trimmed[n - 1] == ' '; --n) {
        trimmed[n - 1] = '\0';
    }
    if (!ValidScoreName(trimmed)) std::snprintf(trimmed, sizeof trimmed, "%s", DefaultScoreName());
    g_run_named = true;
    std::memcpy(g_last_name, trimmed, sizeof g_last_name);
    if (g_run_entry >= 0 && std::strcmp(high_scores[g_run_entry].name, trimmed) != 0) {
        Withdraw(high_scores[g_run_entry]);
        std::memcpy(high_scores[g_run_entry].name, trimmed, sizeof trimmed);
    }
    Save();
}

bool RunCanSetRecord() {
    return g_run_counts;
}

bool NewRecordThisRun() {
    return g_new_record;
}

bool ScoresNotSaved() {
    return !g_saved_path.empty() && UserFileNotSaved(g_saved_path);
}
