// The best ten results ever reached on this machine, kept in "scores" in the
// player's data folder: a small versioned text file, one result a line
// (score, rank, cleared or not, date), best first. The panel's HISCORE shows
// the best of them, or the score in play once it beats that.
#pragma once

#include <string>

constexpr int HIGH_SCORE_COUNT = 10;
constexpr int SCORES_VERSION = 1;

struct HighScore {
    long long score;
    char rank;      // 'S' ... 'E', or '-' for a game that ended before the clear
    int cleared;    // 1 when the stage was cleared
    char date[11];  // "YYYY-MM-DD"
};

extern HighScore high_scores[HIGH_SCORE_COUNT];
extern int high_score_count;  // entries in use, best first

// Start-up: reads the file; a file that cannot be read whole is set aside
// (renamed, logged) and the table starts empty.
void LoadHighScores();
// The value the panel's HISCORE row shows: the best kept score, or the
// score in play when higher in a game that can set a record.
long long HighScoreShown();
// What the frame loop tells the kept scores, once each. A new game begins:
// `counts` is false in practice and while a replay is watched, which never
// set a record. The run reached the clear or the game-over screen: it is
// entered into the table and the file rewritten. The results screen was left:
// the entry takes the points gained under it.
void BeginScoredRun(bool counts);
void EndScoredRun(bool cleared);
void ResultsLeft();
// False for a run begun in practice or from a replay.
bool RunCanSetRecord();
// True when the run's entry beat every score kept before it.
bool NewRecordThisRun();

// The file's text for the table, and the table from a text; false (table
// unchanged) when the text is not a scores file.
std::string FormatHighScores();
bool ParseHighScores(const std::string& text);
std::string HighScoresPath();
