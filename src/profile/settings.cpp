#include "profile/settings.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game_state.h"
#include "input/bindings.h"
#include "input/input.h"
#include "input/key_names.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "profile/screen_mode.h"
#include "profile/setting_rows.h"

PlayerSettings settings = DefaultSettings();

namespace {

constexpr const char* SETTINGS_FILE = "settings.ini";
constexpr std::size_t SETTINGS_MAX_BYTES = 64 * 1024;  // a real file is under 2 KiB
constexpr const char* kFileHeader =
    "# Quorvel settings. One \"key = value\" a line; '#' starts a comment.\n"
    "# A line the game cannot use is skipped (and named in Log.txt).\n";

// Buttons as the file moves them, resolved together once the file is read so
// that the order of the lines does not matter (shot to X and bomb to C work
// in either order): one side for the keys, one for the pad buttons.
struct PendingButtons {
    int wanted[BIND_ACTIONS];
    int line[BIND_ACTIONS];       // 0: the file did not name that button
    char key[BIND_ACTIONS][24];   // the key as the file spells it ("Key_Pause")
    char text[BIND_ACTIONS][24];  // and the value
};
PendingButtons g_pending[2];  // by ButtonSettingRow::pad

char* Trim(char* s) {
    while (*s == ' ' || *s == '\t') ++s;
    char* end = s + std::strlen(s);
    while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    *end = '\0';
    return s;
}

// A piece of the player's file as the log quotes it: its first `max` bytes,
// each control byte written out as \xNN, so that the log holds only text.
struct LogQuote {
    char text[4 * 40 + 1];
};
LogQuote QuoteForLog(const char* from, std::size_t max) {
    LogQuote q{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < max && from[i] != '\0' && at + 5 <= sizeof q.text; ++i) {
        const auto byte = static_cast<unsigned char>(from[i]);
        if (byte < 0x20 || byte == 0x7f) {
            at += static_cast<std::size_t>(
                std::snprintf(q.text + at, sizeof q.text - at, "\\x%02x", byte));
        } else {
            q.text[at++] = from[i];
        }
    }
    q.text[at] = '\0';
    return q;
}

// A button's key or pad button as a line gives it, put aside until the file is read.
const char* PendButton(const ButtonSettingRow& row, const char* key, const char* value,
                       int line_no) {
    const int wanted = row.pad ? PadBitFromName(value) : KeyCodeFromName(value);
    if (wanted < 0) return row.pad ? "not a pad button name" : "not a key name";
    PendingButtons& side = g_pending[row.pad];
    side.wanted[row.action] = wanted;
    side.line[row.action] = line_no;
    std::snprintf(side.key[row.action], sizeof side.key[row.action], "%s", key);
    std::snprintf(side.text[row.action], sizeof side.text[row.action], "%s", value);
    return nullptr;
}

// Applies one "key = value"; returns the reason it cannot, or nullptr. Kept:
// the settings' keys are read only as they are written, the buttons' in any case.
const char* ApplyLine(const char* key, const char* value, int line_no) {
    if (const SettingRow* row = FindSettingRow(key)) {
        return ReadSettingValue(*row, value, settings) ? nullptr : row->refusal;
    }
    for (const ButtonSettingRow& row : kButtonSettingRows) {
        if (strcasecmp(key, row.key) == 0) return PendButton(row, key, value, line_no);
    }
    return "an unknown key";
}

// While the set clashes, the latest line that takes part in a clash goes back
// to what was in force before the file, with one log line.
void ResolveBindings(int (*clashes_of)(const int*), PendingButtons& side, const int* before) {
    for (int clashes = clashes_of(side.wanted); clashes != 0; clashes = clashes_of(side.wanted)) {
        int latest = -1;
        for (int a = 0; a < BIND_ACTIONS; ++a) {
            if ((clashes >> a & 1) && side.line[a] > 0 &&
                (latest < 0 || side.line[a] > side.line[latest]))
                latest = a;
        }
        if (latest < 0) {  // only buttons the file left alone clash: give up on the file's
            for (int a = 0; a < BIND_ACTIONS; ++a) side.wanted[a] = before[a];
            return;
        }
        WriteLog(
            "settings.ini line %d: \"%s = %s\" is a key or button another one needs, "
            "skipped\n",
            side.line[latest], QuoteForLog(side.key[latest], 40).text,
            QuoteForLog(side.text[latest], 40).text);
        side.wanted[latest] = before[latest];
        side.line[latest] = 0;
    }
}

void ApplyPendingBindings() {
    int keys_before[BIND_ACTIONS], bits_before[BIND_ACTIONS];
    for (int a = 0; a < BIND_ACTIONS; ++a) {
        keys_before[a] = BoundKey(a);
        bits_before[a] = BoundPadBit(a);
    }
    ResolveBindings(KeyClashes, g_pending[0], keys_before);
    ResolveBindings(PadClashes, g_pending[1], bits_before);
    SetBindings(g_pending[0].wanted, g_pending[1].wanted);
}

}  // namespace

PlayerSettings DefaultSettings() {
    PlayerSettings defaults{};
    for (const SettingRow& row : kSettingRows) {
        if (row.field) defaults.*row.field = row.default_value;
    }
    return defaults;
}

std::string SettingsPath() {
    const std::string dir = UserDirPath(UserDir::Config);
    return dir.empty() ? std::string() : dir + SETTINGS_FILE;
}

void ParseSettings(const std::string& text) {
    for (int a = 0; a < BIND_ACTIONS; ++a) {
        g_pending[0].wanted[a] = BoundKey(a);
        g_pending[1].wanted[a] = BoundPadBit(a);
        g_pending[0].line[a] = g_pending[1].line[a] = 0;
    }
    // An editor that saves "UTF-8 with BOM" puts three bytes before the first line.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line_no = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++line_no;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        char* s = Trim(line.data());
        if (*s == '\0') continue;
        char* equals = std::strchr(s, '=');
        if (!equals) {
            WriteLog("settings.ini line %d: no \"key = value\", skipped\n", line_no);
            continue;
        }
        *equals = '\0';
        const char* key = Trim(s);
        const char* value = Trim(equals + 1);
        if (const char* why = ApplyLine(key, value, line_no)) {
            WriteLog("settings.ini line %d: \"%s = %s\" is %s, skipped\n", line_no,
                     QuoteForLog(key, 40).text, QuoteForLog(value, 40).text, why);
        }
    }
    ApplyPendingBindings();
}

namespace {

// The comment lines `note` ('\n' between them) above a line of the file.
void AddNote(std::string& out, const char* note, bool opens_group) {
    if (opens_group) out += '\n';
    for (const char* line = note; line;) {
        const char* end = std::strchr(line, '\n');
        out += "# ";
        out.append(line, end ? static_cast<std::size_t>(end - line) : std::strlen(line));
        out += '\n';
        line = end ? end + 1 : nullptr;
    }
}

void AddLine(std::string& out, const char* key, const char* value) {
    char line[160];
    std::snprintf(line, sizeof line, "%s = %s\n", key, value);
    out += line;
}

}  // namespace

std::string FormatSettings() {
    std::string out = kFileHeader;
    char number[16];
    for (const SettingRow& row : kSettingRows) {
        AddNote(out, row.note, row.opens_group);
        AddLine(out, row.key, SettingWord(row, settings, number, sizeof number));
    }
    for (const ButtonSettingRow& row : kButtonSettingRows) {
        AddNote(out, row.note, row.opens_group);
        AddLine(out, row.key,
                row.pad ? PadBitName(BoundPadBit(row.action)) : KeyName(BoundKey(row.action)));
    }
    return out;
}

void ApplySettings() {
    for (const SettingRow& row : kSettingRows) {
        if (row.apply) row.apply(settings.*row.field);
    }
}

void LoadSettings() {
    settings = DefaultSettings();
    ForgetScreenCut();
    for (int entry = 0; entry < BUTTON_KEY_COUNT; ++entry)
        button_keys[entry] = kDefaultButtonKeys[entry];
    RememberDefaultBindings();
    const std::string path = SettingsPath();
    std::string text;
    const ReadResult result =
        path.empty() ? READ_MISSING : ReadUserFile(path, SETTINGS_MAX_BYTES, &text);
    if (result == READ_OK) {
        ParseSettings(text);
    } else if (result != READ_MISSING) {
        SetAsideBadFile(path, result == READ_TOO_BIG ? "too big for a settings file"
                                                     : "not a readable settings file");
    }
    ApplySettings();
}

int SaveSettings() {
    const std::string path = SettingsPath();
    if (path.empty()) {
        WriteLog("the settings could not be saved: no config folder\n");
        return -1;
    }
    QueueUserFileWrite(path, FormatSettings());
    return 0;
}

void CheckWindowKeys() {
    const bool alt = key_hold[KEY_LALT] >= 1 || key_hold[KEY_RALT] >= 1;
    if ((alt && key_hold[KEY_ENTER] == 1) || key_hold[KEY_F11] == 1) {
        settings.screen = SwitchedScreenMode(settings.screen);
        ApplySettings();
        SaveSettings();
    }
}

bool FocusLossPauses(bool focus_lost) {
    return focus_lost && settings.focus_pause == 1 && func_state == STATE_PLAY;
}
