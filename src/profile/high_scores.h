// The best ten results ever reached on this machine, kept in "scores" in the
// player's data folder: a small versioned text file, one result a line
// (score, rank, cleared or not, date, name), best first, after the last name
// entered. The panel's HISCORE shows the best of them, or the score in play
// once it beats that.
#pragma once

#include <string>

constexpr int HIGH_SCORE_COUNT = 10;
constexpr int SCORES_VERSION = 2;  // 1: no names
constexpr int SCORE_NAME_MAX = 8;

struct HighScore {
    long long score;
    char rank;      // 'S' ... 'E', or '-' for a game that ended before the clear
    int cleared;    // 1 when the stage was cleared
    char date[11];  // "YYYY-MM-DD"
    // Up to 8 of kScoreNameChars, neither opening nor ending with a space;
    // empty for a result kept before names were (a version 1 file).
    char name[SCORE_NAME_MAX + 1];
};

extern HighScore high_scores[HIGH_SCORE_COUNT];
extern int high_score_count;  // entries in use, best first

// Whether a run that enters the table asks for a name when it is left. The
// game sets it; quorvel-sim only with --ask-names, so that its runs pass
// exactly as before. Unasked, the entry takes the default name.
extern bool score_names_asked;
// The characters a name is made of, in the order Up and Down step through them.
constexpr const char kScoreNameChars[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-!?*_";
constexpr const char* SCORE_NAME_UNSET = "PLAYER";
bool ScoreNameChar(char c);
// True for a name a line of the file may hold (see HighScore::name; not empty).
bool ValidScoreName(const char* name);
// The last name entered (kept in the file), else "PLAYER".
const char* DefaultScoreName();

// Start-up: reads the file; a file that cannot be read whole is set aside
// (renamed, logged) and the table starts empty.
void LoadHighScores();
// Takes in what other copies of the game on the same data folder have kept
// since (the file read again and merged with the table, as a write merges).
void RefreshHighScores();
// The value the panel's HISCORE row shows: the best kept score, or the
// score in play when higher in a game that can set a record.
long long HighScoreShown();
// What the frame loop tells the kept scores, once each. A new game begins:
// `counts` is false in practice and while a replay is watched, which never
// set a record. The run reached the clear or the game-over screen: it is
// entered into the table and the file rewritten; a run continued after a
// game over reaches it again, and its one entry is replaced by the result
// it ends with (a continue starts the score again from 0). The results
// screen was left: the entry takes the points gained under it.
void BeginScoredRun(bool counts);
void EndScoredRun(bool cleared);
void ResultsLeft();
// True while the run just ended has an entry in the table that waits for
// its name: names are asked, and it has not been given one yet.
bool RunAsksForName();
// Place of that entry in the table (0 is the best), or -1.
int RunEntryIndex();
// Names the run's entry (spaces at either end dropped; nothing left: the
// default name), remembers the name as the default and rewrites the file.
void NameRunEntry(const char* name);
// False for a run begun in practice or from a replay.
bool RunCanSetRecord();
// True when the run's entry beat every score kept before it.
bool NewRecordThisRun();
// True while the last write of the table was given up (the disk full, the
// folder gone): the results and game-over screens say so. Allocates nothing.
bool ScoresNotSaved();

// Every write of the file merges (profile/high_scores.cpp, MergeScoreTables):
// under a lock, the table written is the union of the file as it is then and
// this copy's table, a result in both (the same score, rank, clear, date and
// name) once, the best ten kept; a result this copy replaced (its name
// given, the results screen's points added) is taken out of the file's side.
// The file's text for the table, and the table from a text; false (table
// unchanged) when the text is not a scores file.
std::string FormatHighScores();
bool ParseHighScores(const std::string& text);
std::string HighScoresPath();
