#include "story/story.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "input/input.h"
#include "platform/platform.h"

StoryLine story[STORY_ROWS];
StoryLine story_english[STORY_ROWS];
int story_line;
int story_pos;

namespace {

constexpr int REVEAL_BYTES = 2;  // one full-width character a frame
constexpr int SKIP_PERIOD = 5;   // a held bomb button skips a line every 5 frames ...
constexpr int SKIP_PHASE = 4;    // ... on hold counts 4, 9, 14, ...

// The dialogue box over the bottom of the playfield.
constexpr int VEIL_ALPHA = 80;
constexpr int BOX_TOP = 410;
constexpr int SPEAKER_X = 52;
constexpr int SPEAKER_Y = 418;
constexpr int TEXT_X = 62;
constexpr int TEXT_Y = 438;

// Column numbers of a script line.
enum StoryColumn { COL_FIRST = 0, COL_SPEAKER = 1, COL_THIRD = 2, COL_TEXT = 3, COL_USED = 4 };

// A code page 932 lead byte: the next byte belongs to the same character.
bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Leading integer of a column, as atoi reads it, held to the int range.
int ColumnInt(const char* column) {
    const long value = std::strtol(column, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Copies a column into a field of `size` bytes. Too long a column is cut
// before the character that would not fit, never inside one; a lead byte
// left without its second byte (a line cut at 255 bytes) is dropped too.
void CopyColumn(char* field, int size, const char* column) {
    int n = 0;
    while (column[n] != '\0') {
        int width = 1;
        if (IsLeadByte(static_cast<unsigned char>(column[n]))) {
            if (column[n + 1] == '\0') break;
            width = 2;
        }
        if (n + width > size - 1) break;
        n += width;
    }
    std::memcpy(field, column, static_cast<std::size_t>(n));
    field[n] = '\0';
}

// Splits a line in place at every comma (at most 10 columns) and stores its
// first four columns in `row`. Missing columns are empty.
void StoreRow(char* line, StoryLine& row) {
    const char* column[STORY_COLUMNS_MAX];
    int count = 0;
    column[count++] = line;
    for (char* p = line; *p != '\0' && count < STORY_COLUMNS_MAX; ++p) {
        if (*p == ',') {
            *p = '\0';
            column[count++] = p + 1;
        }
    }
    while (count < COL_USED) column[count++] = "";
    row.first_value = ColumnInt(column[COL_FIRST]);
    CopyColumn(row.speaker, STORY_SPEAKER_SIZE, column[COL_SPEAKER]);
    row.third_value = ColumnInt(column[COL_THIRD]);
    CopyColumn(row.text, STORY_TEXT_SIZE, column[COL_TEXT]);
}

// Row r of a script, or an end mark past the table.
const StoryLine* RowAt(const StoryLine* rows, int r) {
    static const StoryLine end_mark{};
    if (r < 0 || r >= STORY_ROWS) return &end_mark;
    return &rows[r];
}

// The row drawn for row r: its English in English, unless the translation
// has no line there (a file missing or short), when the Japanese shows.
const StoryLine* ShownRowAt(int r) {
    const StoryLine* english = RowAt(story_english, r);
    if (InEnglish() && english->text[0] != '\0') return english;
    return RowAt(story, r);
}

// How many bytes of `text` show while `revealed` of `length` bytes of the
// Japanese line are out: the same share, never inside a character, and all
// of it once the Japanese line is whole.
int ShareShown(const char* text, int revealed, int length) {
    const int size = static_cast<int>(std::strlen(text));
    if (revealed >= length) return size;
    const int want = size * revealed / length;
    int n = 0;
    while (n < want) {
        const int width = IsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
        if (n + width > want) break;
        n += width;
    }
    return n;
}

void AdvanceLine() {
    ++story_line;
    story_pos = 0;
}

// What a look through a script file found, before it is read.
enum class ScriptState { Text, Unopened, Empty, NotText };
struct ScriptLook {
    ScriptState state = ScriptState::Text;
    long bad_at = 0;  // NotText: where the first byte no script holds is
    int bad_byte = 0;
};

// A script is text (code page 932, or UTF-8 for the English): a control
// byte other than a tab or a line ending means it is something else.
ScriptLook LookAtScript(const char* name) {
    ScriptLook look;
    const int file = OpenDataFile(name);
    if (file == 0) {
        look.state = ScriptState::Unopened;
        return look;
    }
    long at = 0;
    for (int c = ReadDataByte(file); c != -1; c = ReadDataByte(file), ++at) {
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') {
            look.state = ScriptState::NotText;
            look.bad_at = at;
            look.bad_byte = c;
            break;
        }
    }
    if (look.state == ScriptState::Text && at == 0) look.state = ScriptState::Empty;
    CloseDataFile(file);
    return look;
}

// One log line naming a script that cannot give its lines, and why; false
// when there is nothing to say. `then` is what the game does without it.
bool SayWhatIsWrong(const char* name, const ScriptLook& look, const char* then) {
    switch (look.state) {
        case ScriptState::Text:
            return false;
        case ScriptState::Unopened:
            WriteLog("%s: %s; %s\n", name, DataFileOpenFailure(), then);
            break;
        case ScriptState::Empty:
            WriteLog("%s: empty; %s\n", name, then);
            break;
        case ScriptState::NotText:
            WriteLog("%s: not text (byte 0x%02X at offset %ld); read as it is\n", name,
                     look.bad_byte, look.bad_at);
            break;
    }
    return true;
}

}  // namespace

int LoadScript(const char* name, StoryLine* rows) {
    // Rows past the end mark are left empty too, so running past it still ends the scene.
    std::memset(rows, 0, sizeof(StoryLine) * STORY_ROWS);
    int stored = 0;
    const int file = OpenDataFile(name);
    if (file != 0 && !AtDataFileEnd(file)) {
        char line[STORY_LINE_BUFFER];
        while (stored < STORY_ROWS_LOADED) {
            if (ReadDataLine(line, STORY_LINE_BUFFER, file) != -1 && line[0] != '/') {
                StoreRow(line, rows[stored]);
                ++stored;
            }
            if (AtDataFileEnd(file)) break;
        }
    }
    rows[stored].text[0] = '\0';
    if (file != 0) CloseDataFile(file);
    return stored;
}

void LoadStory() {
    const ScriptLook japanese = LookAtScript(STORY_FILE);
    const int rows = LoadScript(STORY_FILE, story);
    const bool lost = SayWhatIsWrong(STORY_FILE, japanese, "no dialogue");
    const ScriptLook english = LookAtScript(STORY_FILE_ENGLISH);
    const int english_rows = LoadScript(STORY_FILE_ENGLISH, story_english);
    if (SayWhatIsWrong(STORY_FILE_ENGLISH, english, "the dialogue shows in Japanese") || lost) {
        return;
    }
    // The English goes row for row with the Japanese; a row it lacks shows in Japanese.
    if (english_rows < rows) {
        WriteLog("%s: %d rows short of the Japanese (%s, %d rows); those lines show in Japanese\n",
                 STORY_FILE_ENGLISH, rows - english_rows, STORY_FILE, rows);
    } else if (english_rows > rows) {
        WriteLog("%s: %d rows more than the Japanese (%s, %d rows); they never show\n",
                 STORY_FILE_ENGLISH, english_rows - rows, STORY_FILE, rows);
    }
}

void UpdateDialogue() {
    char shown[STORY_TEXT_SIZE];
    const int row = story_line;
    std::memcpy(shown, RowAt(story, row)->text, sizeof shown);
    shown[STORY_TEXT_SIZE - 1] = '\0';
    const int length = static_cast<int>(std::strlen(shown));
    if (story_pos < 0) story_pos = 0;
    if (story_pos > length) story_pos = length;

    // The shot button only moves on once the whole line is out.
    if (CheckStatePad(button_map.shot) == 1 && shown[story_pos] == '\0') AdvanceLine();
    const int bomb_held = CheckStatePad(button_map.bomb);
    if (bomb_held % SKIP_PERIOD == SKIP_PHASE) AdvanceLine();

    if (shown[0] == '\0') {
        story_line = 0;
        story_pos = 0;
        RequestScene(Scene::Play);
        return;
    }

    // Kept as the game has always done it: the text was taken before any
    // advance, so on the frame a line changes the box shows the new speaker
    // with the old line's first character, and the new line goes on from its
    // third byte.
    for (int i = 0; i < REVEAL_BYTES && shown[story_pos] != '\0'; ++i) ++story_pos;
    shown[story_pos] = '\0';
    // In English the translation of the same row shows, as much of it as the
    // Japanese line has out.
    const StoryLine* drawn = ShownRowAt(row);
    if (drawn != RowAt(story, row)) {
        std::memcpy(shown, drawn->text, sizeof shown);
        shown[STORY_TEXT_SIZE - 1] = '\0';
        shown[ShareShown(shown, story_pos, length)] = '\0';
    }

    SetBlend(BLEND_ALPHA, VEIL_ALPHA);
    DrawRect(PLAYFIELD_X, PLAYFIELD_Y, PLAYFIELD_RIGHT, PLAYFIELD_BOTTOM, color_black, true);
    DrawRect(PLAYFIELD_X, BOX_TOP, PLAYFIELD_RIGHT, PLAYFIELD_BOTTOM, color_white, true);
    SetBlend(BLEND_NONE, 0);
    PutTextFormatFont(SPEAKER_X, SPEAKER_Y, color_white, font_small, "%s",
                      ShownRowAt(story_line)->speaker);
    PutTextFormatFont(TEXT_X, TEXT_Y, color_white, font_small, "%s", shown);
}
