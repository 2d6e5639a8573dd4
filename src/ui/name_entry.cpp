#include "ui/name_entry.h"

#include <cstdio>
#include <cstring>

#include "audio/sound.h"
#include "input/input.h"
#include "input/key_names.h"
#include "platform/platform.h"
#include "ui/list_menu.h"

NameEntry name_entry;

namespace {

constexpr int KEY_BACKSPACE = 0x0E;  // key positions: Backspace and Enter do not type
constexpr int KEY_KP_ENTER = 0x9C;
constexpr int CELL_W = 16;  // pixels from one character's box to the next
constexpr int CELL_H = 20;
constexpr int kNameCharCount = sizeof kScoreNameChars - 1;

int Length() {
    return static_cast<int>(std::strlen(name_entry.text));
}

// A button pressed on the pad: none of the keyboard keys merged into its bit
// is down. On this page the keys type; only the pad's buttons act as buttons.
bool PadPressed(std::int32_t button) {
    if (!MenuPressed(button)) return false;
    for (const ButtonKey& key : button_keys) {
        if (button_map.*key.button == button && key_hold[key.key_code] > 0) return false;
    }
    return true;
}

// A direction, pressed or repeating while held: on the pad, on the arrow key
// (which types nothing, wherever the direction is bound), or on the key it is
// bound to unless that key types (a direction moved to W types W here).
bool DirectionFires(std::int32_t button, int arrow_key) {
    if (HoldFires(key_hold[arrow_key], kPageRepeat)) return true;
    for (const ButtonKey& key : button_keys) {
        if (button_map.*key.button == button && key_hold[key.key_code] > 0 &&
            KeyTypes(key.key_code)) {
            return false;
        }
    }
    return HoldFires(CheckStatePad(button), kPageRepeat);
}

// The character of the name a typed byte gives, or 0: lower case turned
// upper; a byte of a character outside ASCII gives none.
char NameCharOf(char typed) {
    const char c = typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed;
    return ScoreNameChar(c) ? c : 0;
}

// Puts `c` under the cursor (over the character there, or after the last
// one) and moves on; nothing once all 8 are taken and the cursor is past them.
void Put(char c) {
    if (name_entry.fresh) {
        name_entry.text[0] = '\0';
        name_entry.cursor = 0;
        name_entry.fresh = false;
    }
    const int length = Length();
    if (name_entry.cursor >= SCORE_NAME_MAX) return;
    name_entry.text[name_entry.cursor] = c;
    if (name_entry.cursor == length) name_entry.text[length + 1] = '\0';
    ++name_entry.cursor;
}

// Removes the character before the cursor, or the one under it at the start.
void Delete() {
    name_entry.fresh = false;
    const int length = Length();
    int at = name_entry.cursor > 0 ? name_entry.cursor - 1 : 0;
    if (at >= length) return;
    std::memmove(name_entry.text + at, name_entry.text + at + 1, length - at);
    name_entry.cursor = at;
}

// Up and Down: the character under the cursor becomes the next or previous of
// the set (past the end: a new one, from 'A' or the last of the set).
void Step(int by) {
    name_entry.fresh = false;
    const int length = Length();
    if (name_entry.cursor >= SCORE_NAME_MAX) return;
    char& c = name_entry.text[name_entry.cursor];
    if (name_entry.cursor == length) {
        c = by > 0 ? 'A' : kScoreNameChars[kNameCharCount - 1];
        name_entry.text[length + 1] = '\0';
        return;
    }
    const char* found = std::strchr(kScoreNameChars, c);
    const int at = found ? static_cast<int>(found - kScoreNameChars) : 0;
    c = kScoreNameChars[(at + by + kNameCharCount) % kNameCharCount];
}

void Move(int by) {
    name_entry.fresh = false;
    const int to = name_entry.cursor + by;
    const int last = Length() < SCORE_NAME_MAX ? Length() : SCORE_NAME_MAX - 1;
    if (to >= 0 && to <= last) name_entry.cursor = to;
}

}  // namespace

void BeginNameEntry(const char* initial) {
    std::snprintf(name_entry.text, sizeof name_entry.text, "%s", initial);
    name_entry.cursor = 0;
    name_entry.fresh = true;
}

// What is typed counts before Enter: a name typed quickly, its last letters
// and Enter in one frame, keeps every letter.
bool NameEntryInput() {
    char typed[64];
    const int typed_length = TakeTypedText(typed, sizeof typed);
    bool edited = false;
    for (int i = 0; i < typed_length; ++i) {
        if (const char c = NameCharOf(typed[i])) {
            Put(c);
            edited = true;
        }
    }
    if (KeyPressed(KEY_ENTER) || KeyPressed(KEY_KP_ENTER) || PadPressed(button_map.shot)) {
        se_request[SE_DECIDE] = 1;
        return true;
    }
    if (HoldFires(key_hold[KEY_BACKSPACE], kPageRepeat) || PadPressed(button_map.bomb)) {
        Delete();
        edited = true;
    }
    constexpr struct {
        std::int32_t ButtonMap::*button;
        int arrow_key;
        void (*edit)(int by);
        int by;
    } kDirectionEdits[] = {{&ButtonMap::up, KEY_UP, Step, +1},
                           {&ButtonMap::down, KEY_DOWN, Step, -1},
                           {&ButtonMap::left, KEY_LEFT, Move, -1},
                           {&ButtonMap::right, KEY_RIGHT, Move, +1}};
    for (const auto& direction : kDirectionEdits) {
        if (!DirectionFires(button_map.*direction.button, direction.arrow_key)) continue;
        direction.edit(direction.by);
        edited = true;
    }
    if (edited) se_request[SE_CURSOR] = 1;
    return false;
}

void DrawNameEntry(int x, int y) {
    const unsigned box = MakeColor(90, 100, 130);
    const unsigned cursor_box = MakeColor(255, 192, 64);
    for (int i = 0; i < SCORE_NAME_MAX; ++i) {
        const int left = x + CELL_W * i - 2;
        DrawRect(left, y + CELL_H - 2, left + CELL_W - 3, y + CELL_H,
                 i == name_entry.cursor ? cursor_box : box, true);
    }
    const int length = Length();
    for (int i = 0; i < length; ++i) {
        const char one[2] = {name_entry.text[i], '\0'};
        PutText(x + CELL_W * i, y, one,
                i == name_entry.cursor ? cursor_box : MakeColor(255, 255, 255));
    }
}
