// The short conversation early in the stage: "story(0).csv" read into story,
// shown one line at a time over the dimmed playfield. Its English
// translation, "story(0).en.csv" (same columns, one row for each row), is read
// beside it into story_english and shown instead when the language is English;
// the Japanese script alone decides how long each line takes, so a game plays
// the same in either language.
#pragma once

constexpr const char* STORY_FILE = "story(0).csv";
constexpr const char* STORY_FILE_ENGLISH = "story(0).en.csv";
constexpr int STORY_ROWS = 50;         // rows of story
constexpr int STORY_ROWS_LOADED = 49;  // at most this many come from the file; then an end mark
constexpr int STORY_SPEAKER_SIZE = 50;
constexpr int STORY_TEXT_SIZE = 256;
constexpr int STORY_LINE_BUFFER = 256;  // bytes of one file line that count
constexpr int STORY_COLUMNS_MAX = 10;   // columns split off a line; only the first four are used

struct StoryLine {
    int first_value;                   // first column; kept, not used by the scene
    int third_value;                   // third column; kept, not used by the scene
    char speaker[STORY_SPEAKER_SIZE];  // name shown above the text
    char text[STORY_TEXT_SIZE];        // the line, Shift-JIS; empty ends the script
};

extern StoryLine story[STORY_ROWS];
extern StoryLine story_english[STORY_ROWS];  // row for row the English of story
extern int story_line;                       // row being shown
extern int story_pos;                        // bytes of its text revealed

// Reads the script and its English; called when stage_count reaches 9.
void LoadStory();
// Reads one script file into `rows` (STORY_ROWS of them): its rows, then an
// end mark. The number of rows read; 0 when the file cannot be opened.
int LoadScript(const char* file, StoryLine* rows);
// One frame of the dialogue scene, after DrawScene; back to play when the script runs out.
void UpdateDialogue();
