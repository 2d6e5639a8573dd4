// The short conversation early in the stage: "story(0).csv" read into story,
// shown one line at a time over the dimmed playfield.
#pragma once

constexpr const char* STORY_FILE = "story(0).csv";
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
extern int story_line;  // row being shown
extern int story_pos;   // bytes of its text revealed

// Reads the script; called when stage_count reaches 9.
void LoadStory();
// One frame of the dialogue scene, after DrawScene; back to play when the script runs out.
void UpdateDialogue();
