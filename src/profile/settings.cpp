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

PlayerSettings settings = DefaultSettings();

namespace {

constexpr const char* SETTINGS_FILE = "settings.ini";
constexpr std::size_t SETTINGS_MAX_BYTES = 64 * 1024;  // a real file is under 2 KiB

struct Word {
    const char* word;
    int value;
};
constexpr Word kScreenWords[] = {
    {"window", SCREEN_WINDOW}, {"window2x", SCREEN_WINDOW_X2}, {"fullscreen", SCREEN_FULL}};
constexpr Word kScalingWords[] = {
    {"sharp", SCALE_SHARP_FIT}, {"whole", SCALE_WHOLE}, {"smooth", SCALE_SMOOTH}};
constexpr Word kSyncWords[] = {{"pacing", SYNC_PACING}, {"vsync", SYNC_VSYNC}};
constexpr Word kOnOffWords[] = {{"off", 0}, {"on", 1}};
constexpr Word kBackgroundWords[] = {{"100", 100}, {"75", 75}, {"50", 50}};
constexpr Word kEffectWords[] = {{"100", 100}, {"60", 60}};

// The windowed mode Alt+Enter returns to from full screen.
int g_last_window_mode = SCREEN_WINDOW;
// The screen mode asked for that was last said not to fit the desktop; -1 none.
int g_screen_cut_logged = -1;
bool g_focus_pause_now = false;

// Buttons as the file moves them, resolved together once the file is read so
// that the order of the lines does not matter (shot to X and bomb to C work
// in either order). line 0: the file did not name that button.
struct PendingBindings {
    int keys[BIND_ACTIONS];
    int bits[BIND_ACTIONS];
    int key_line[BIND_ACTIONS];
    int bit_line[BIND_ACTIONS];
    char key_text[BIND_ACTIONS][24];
    char bit_text[BIND_ACTIONS][24];
};
PendingBindings g_pending;

template <int N>
const char* WordFor(const Word (&words)[N], int value) {
    for (const Word& w : words) {
        if (w.value == value) return w.word;
    }
    return words[0].word;
}

template <int N>
bool ValueFor(const Word (&words)[N], const char* word, int* value) {
    for (const Word& w : words) {
        if (std::strcmp(w.word, word) == 0) {
            *value = w.value;
            return true;
        }
    }
    return false;
}

bool ParseVolume(const char* text, int* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 100 || v % VOLUME_STEP != 0) return false;
    *value = static_cast<int>(v);
    return true;
}

char* Trim(char* s) {
    while (*s == ' ' || *s == '\t') ++s;
    char* end = s + std::strlen(s);
    while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    *end = '\0';
    return s;
}

// Applies one "key = value"; returns the reason it cannot, or nullptr.
const char* ApplyLine(const char* key, const char* value, int line_no) {
    if (std::strcmp(key, "version") == 0) {
        return std::strcmp(value, "1") == 0 ? nullptr : "a version this game does not know";
    }
    if (std::strcmp(key, "music_volume") == 0) {
        return ParseVolume(value, &settings.music_volume) ? nullptr : "not 0-100 in steps of 10";
    }
    if (std::strcmp(key, "effect_volume") == 0) {
        return ParseVolume(value, &settings.effect_volume) ? nullptr : "not 0-100 in steps of 10";
    }
    if (std::strcmp(key, "screen") == 0) {
        return ValueFor(kScreenWords, value, &settings.screen) ? nullptr : "not a screen mode";
    }
    if (std::strcmp(key, "scaling") == 0) {
        return ValueFor(kScalingWords, value, &settings.scaling) ? nullptr : "not a scaling";
    }
    if (std::strcmp(key, "frame_sync") == 0) {
        return ValueFor(kSyncWords, value, &settings.frame_sync) ? nullptr : "not a frame sync";
    }
    if (std::strcmp(key, "pause_on_focus_loss") == 0) {
        return ValueFor(kOnOffWords, value, &settings.focus_pause) ? nullptr : "not on or off";
    }
    if (std::strcmp(key, "ship_on_top") == 0) {
        return ValueFor(kOnOffWords, value, &settings.ship_on_top) ? nullptr : "not on or off";
    }
    if (std::strcmp(key, "background_brightness") == 0) {
        return ValueFor(kBackgroundWords, value, &settings.background_brightness)
                   ? nullptr
                   : "not 100, 75 or 50";
    }
    if (std::strcmp(key, "effect_brightness") == 0) {
        return ValueFor(kEffectWords, value, &settings.effect_brightness) ? nullptr
                                                                          : "not 100 or 60";
    }
    for (int action = 0; action < BIND_ACTIONS; ++action) {
        char name[32];
        std::snprintf(name, sizeof name, "key_%s", BindActionName(action));
        if (strcasecmp(key, name) == 0) {
            const int code = KeyCodeFromName(value);
            if (code < 0) return "not a key name";
            g_pending.keys[action] = code;
            g_pending.key_line[action] = line_no;
            std::snprintf(g_pending.key_text[action], sizeof g_pending.key_text[action], "%s",
                          value);
            return nullptr;
        }
        std::snprintf(name, sizeof name, "pad_%s", BindActionName(action));
        if (strcasecmp(key, name) == 0) {
            const int bit = PadBitFromName(value);
            if (bit < 0) return "not a pad button name";
            g_pending.bits[action] = bit;
            g_pending.bit_line[action] = line_no;
            std::snprintf(g_pending.bit_text[action], sizeof g_pending.bit_text[action], "%s",
                          value);
            return nullptr;
        }
    }
    return "an unknown key";
}

// While the set clashes, the latest line that takes part in a clash goes back
// to what was in force before the file, with one log line.
void ResolveBindings(int (*clashes_of)(const int*), int* wanted, int* lines, char (*texts)[24],
                     const int* before, const char* prefix) {
    for (int clashes = clashes_of(wanted); clashes != 0; clashes = clashes_of(wanted)) {
        int latest = -1;
        for (int a = 0; a < BIND_ACTIONS; ++a) {
            if ((clashes >> a & 1) && lines[a] > 0 && (latest < 0 || lines[a] > lines[latest]))
                latest = a;
        }
        if (latest < 0) {  // only buttons the file left alone clash: give up on the file's
            for (int a = 0; a < BIND_ACTIONS; ++a) wanted[a] = before[a];
            return;
        }
        WriteLog(
            "settings.ini line %d: \"%s_%s = %s\" is a key or button another one needs, "
            "skipped\n",
            lines[latest], prefix, BindActionName(latest), texts[latest]);
        wanted[latest] = before[latest];
        lines[latest] = 0;
    }
}

void ApplyPendingBindings() {
    int keys_before[BIND_ACTIONS], bits_before[BIND_ACTIONS];
    for (int a = 0; a < BIND_ACTIONS; ++a) {
        keys_before[a] = BoundKey(a);
        bits_before[a] = BoundPadBit(a);
    }
    ResolveBindings(KeyClashes, g_pending.keys, g_pending.key_line, g_pending.key_text, keys_before,
                    "key");
    ResolveBindings(PadClashes, g_pending.bits, g_pending.bit_line, g_pending.bit_text, bits_before,
                    "pad");
    SetBindings(g_pending.keys, g_pending.bits);
}

}  // namespace

PlayerSettings DefaultSettings() {
    return PlayerSettings{100, 100, SCREEN_WINDOW, SCALE_SHARP_FIT, SYNC_PACING, 1, 0, 100, 100};
}

std::string SettingsPath() {
    const std::string dir = UserDirPath(UserDir::Config);
    return dir.empty() ? std::string() : dir + SETTINGS_FILE;
}

void ParseSettings(const std::string& text) {
    for (int a = 0; a < BIND_ACTIONS; ++a) {
        g_pending.keys[a] = BoundKey(a);
        g_pending.bits[a] = BoundPadBit(a);
        g_pending.key_line[a] = g_pending.bit_line[a] = 0;
    }
    std::size_t start = 0;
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
            WriteLog("settings.ini line %d: \"%.40s = %.40s\" is %s, skipped\n", line_no, key,
                     value, why);
        }
    }
    ApplyPendingBindings();
}

std::string FormatSettings() {
    std::string out;
    char line[160];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        out += line;
    };
    add("# Quorvel settings. One \"key = value\" a line; '#' starts a comment.\n");
    add("# A line the game cannot use is skipped (and named in Log.txt).\n");
    add("version = %d\n\n", SETTINGS_VERSION);
    add("# Volumes in percent, 0-100 in steps of 10.\n");
    add("music_volume = %d\n", settings.music_volume);
    add("effect_volume = %d\n\n", settings.effect_volume);
    add("# window (640 x 480), window2x (1280 x 960, where the desktop has room) or\n");
    add("# fullscreen. Alt+Enter or F11 switch.\n");
    add("screen = %s\n", WordFor(kScreenWords, settings.screen));
    add("# sharp (fill the screen, crisp pixels), whole (whole multiples only) or smooth.\n");
    add("scaling = %s\n", WordFor(kScalingWords, settings.scaling));
    add("# pacing (the game's steady 60 frames a second) or vsync (on a 60 Hz display).\n");
    add("frame_sync = %s\n", WordFor(kSyncWords, settings.frame_sync));
    add("# on: a game in play pauses when the window loses the focus.\n");
    add("pause_on_focus_loss = %s\n\n", WordFor(kOnOffWords, settings.focus_pause));
    add("# Readability. on: the ship and its hitbox marker show over bullets and effects.\n");
    add("ship_on_top = %s\n", WordFor(kOnOffWords, settings.ship_on_top));
    add("# Scenery and boss backdrop brightness in percent: 100, 75 or 50.\n");
    add("background_brightness = %s\n", WordFor(kBackgroundWords, settings.background_brightness));
    add("# Explosions, the boss's aura and the bomb's glow in percent: 100 or 60.\n");
    add("effect_brightness = %s\n\n", WordFor(kEffectWords, settings.effect_brightness));
    add("# Keys by name: Z, X, SPACE, LSHIFT, ESCAPE, A ... Z, 0 ... 9, F1 ... F10, ...\n");
    for (int action = 0; action < BIND_ACTIONS; ++action) {
        char name[16];
        std::snprintf(name, sizeof name, "%s", BindActionName(action));
        for (char* c = name; *c; ++c) *c = static_cast<char>(*c - 'A' + 'a');
        add("key_%s = %s\n", name, KeyName(BoundKey(action)));
    }
    add("\n# Pad buttons: A, B, X, Y, LB, RB, START, BACK, LSTICK, RSTICK.\n");
    for (int action = 0; action < BIND_ACTIONS; ++action) {
        char name[16];
        std::snprintf(name, sizeof name, "%s", BindActionName(action));
        for (char* c = name; *c; ++c) *c = static_cast<char>(*c - 'A' + 'a');
        add("pad_%s = %s\n", name, PadBitName(BoundPadBit(action)));
    }
    return out;
}

namespace {

// A mode the desktop has no room for (WINDOW x2 on a small desktop) gives
// the largest that fits; the player's choice stays in the settings, and so
// in the file, until they change it. Said once a load and choice.
int FittedScreen() {
    const int fitting = FittingScreenMode(settings.screen);
    if (fitting != settings.screen && g_screen_cut_logged != settings.screen) {
        WriteLog("screen = %s does not fit the desktop; the window is %s instead\n",
                 WordFor(kScreenWords, settings.screen), WordFor(kScreenWords, fitting));
    }
    g_screen_cut_logged = fitting != settings.screen ? settings.screen : -1;
    return fitting;
}

}  // namespace

void ApplySettings() {
    SetGroupVolume(SOUND_GROUP_MUSIC, settings.music_volume);
    SetGroupVolume(SOUND_GROUP_EFFECTS, settings.effect_volume);
    const int screen = FittedScreen();
    if (GetScreenMode() != screen && SetScreenMode(screen) != 0) {
        WriteLog("the screen mode could not be changed; staying in the window\n");
        settings.screen = GetScreenMode();
    }
    if (settings.screen != SCREEN_FULL) g_last_window_mode = settings.screen;
    SetScaleMode(settings.scaling);
    SetFrameSync(settings.frame_sync);
}

void LoadSettings() {
    settings = DefaultSettings();
    g_screen_cut_logged = -1;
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
        settings.screen = settings.screen == SCREEN_FULL ? g_last_window_mode : SCREEN_FULL;
        ApplySettings();
        SaveSettings();
    }
    g_focus_pause_now = TakeFocusLoss() && settings.focus_pause == 1 && func_state == STATE_PLAY;
}

bool FocusPauseWanted() {
    return g_focus_pause_now;
}
